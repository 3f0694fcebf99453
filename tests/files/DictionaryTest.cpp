/*
 * Checks how the project dictionary is built: defaults when no dictionary file exists, a Hungarian
 * file written on request, Dict items read from a file, reloading from the defaults, and the
 * refusal of folders and devices. The dictionary holds the words the MPP report uses for its
 * headings, link types and day unit. MppText reloads the dictionary as an export does and returns
 * the report from its MPP heading on, so each test sees the words as written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/LineReader.h"
#include "files/LineSink.h"
#include "files/ProjectDictionary.h"
#include "files/ReportFile.h"
#include "files/TabSeparatedExport.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;
using testing::WriteBytes;

class Dictionary : public testing::ScratchFolder {
 protected:
  // As the export does it: the dictionary reloaded, then the report written.
  std::string MppText() {
    ReloadProjectDictionary(dictionary);
    s.constants.SettingsFileName = Path("net.MPPTXT");
    EXPECT_TRUE(WriteReportFile(s, dictionary, ReportKind::MPPTXT, {"u", "c", "t"}));
    const std::string text = ReadBytes(Path("net.MPPTXT"));
    return text.substr(text.find("{ MPP data }"));
  }
  ModelState s{100};
  ProjectDictionary dictionary;
};

TEST_F(Dictionary, DefaultsWithoutAFile) {
  testing::BuildThreeNodes(s);
  // The reload inside MppText discards this change, so the heading and the ID entry come out as
  // defaults.
  dictionary.entries[0] = "changed by a settings block";
  const std::string text = MppText();
  // Cutting at the first data row leaves only the heading line.
  EXPECT_EQ(text.substr(0, text.find("\r\n1\t")),
            "{ MPP data }\r\nID\tName\tDuration\tTPmin\tTPmax\tSlack\tSuccessors");
  EXPECT_EQ(dictionary[DictKey::ID], "ID");
}

TEST_F(Dictionary, HungarianFileIsWrittenOnceAndReadsBack) {
  EXPECT_TRUE(WriteHungarianDictionary(20210503));
  EXPECT_EQ(ReadBytes(kHungarianDictionaryFileName), ReadBytes(DataFile("MPP_Dictionary_HU.txt")));
  WriteBytes(kHungarianDictionaryFileName, "edited");
  // A second write finds the file present, returns false and keeps the edited contents; once the
  // file is removed, the write succeeds again.
  EXPECT_FALSE(WriteHungarianDictionary(20210503));
  EXPECT_EQ(ReadBytes(kHungarianDictionaryFileName), "edited");
  std::filesystem::remove(kHungarianDictionaryFileName);
  EXPECT_TRUE(WriteHungarianDictionary(20210503));

  // Copied to the dictionary file name, the Hungarian file supplies the heading words and the link
  // and day words of the report.
  std::filesystem::copy_file(kHungarianDictionaryFileName, kDictionaryFileName);
  testing::BuildThreeNodes(s);
  const std::string text = MppText();
  EXPECT_EQ(text.substr(0, text.find("\r\n1\t")),
            "{ MPP data }\r\nSsz\tN\xE9v\tId\xF5tartam\tTPmin\tTPmax\tSlack\tK\xF6vet\xF5k");
  EXPECT_NE(text.find("\t2BK+2 nap;3BB+1 nap\r\n"), std::string::npos);
}

TEST_F(Dictionary, FileSetsOnlyDictionaryItems) {
  // The file mixes a braced heading, several Dict items on one line split by semicolons, an empty
  // value, an unknown key, generator settings, and values holding a TAB or a semicolon.
  WriteBytes(kDictionaryFileName,
             "{ heading without equals }\r\nDict.day=days\r\nDict.ID=Nr; Dict.Name=Task\r\n"
             "Dict.FS=\r\nDict.Bogus=1\r\nNumberOfNodes=500; DistributionType=Beta\r\n"
             "Dict.SS=K\tK\r\nDict.FF=a;b; Dict.SF=ok\r\n");
  const GeneratorSettings settings = s.settings;
  const DistributionKind kind = s.distribution.Kind;
  LoadProjectDictionary(dictionary);
  EXPECT_EQ(dictionary[DictKey::day], "days");
  EXPECT_EQ(dictionary[DictKey::ID], "Nr");
  EXPECT_EQ(dictionary[DictKey::Name], "Task");
  EXPECT_EQ(dictionary[DictKey::FS], "FS");  // an empty entry is ignored
  // A TAB or a ";" would split the table's columns or its list of links.
  EXPECT_EQ(dictionary[DictKey::SS], "SS");
  EXPECT_EQ(dictionary[DictKey::FF], "FF");
  // SF is still taken after the rejected FF on the same line.
  EXPECT_EQ(dictionary[DictKey::SF], "ok");
  // Settings keys in the dictionary change nothing: an export never changes the settings.
  EXPECT_EQ(s.settings.NumberOfNodes, settings.NumberOfNodes);
  EXPECT_EQ(s.distribution.Kind, kind);

  testing::BuildThreeNodes(s);
  EXPECT_NE(MppText().find("2FS+2 days;3FF+1 days"), std::string::npos);
}

TEST_F(Dictionary, ReloadStartsFromTheDefaults) {
  WriteBytes(kDictionaryFileName, "Dict.day=nap\r\n");
  dictionary.entries[static_cast<int32_t>(DictKey::ID)] = "from a settings block";
  // A reload resets every entry to its default before reading the file.
  ReloadProjectDictionary(dictionary);
  EXPECT_EQ(dictionary[DictKey::ID], "ID");
  EXPECT_EQ(dictionary[DictKey::day], "nap");
  std::filesystem::remove(kDictionaryFileName);
  ReloadProjectDictionary(dictionary);
  EXPECT_EQ(dictionary.entries, ProjectDictionary().entries);
}

TEST_F(Dictionary, BinaryFolderOrDeviceFiles) {
  // Eleven bytes of binary data, stray CRs and lines without a usable key set nothing and raise no
  // error.
  WriteBytes(kDictionaryFileName, std::string("\0\xff\r\r\n=\n\x80=\x81", 11));
  LoadProjectDictionary(dictionary);
  EXPECT_EQ(dictionary.entries, ProjectDictionary().entries);
  std::filesystem::remove(kDictionaryFileName);
  std::filesystem::create_directory(kDictionaryFileName);
  // A folder under the dictionary name is an error, not a missing file.
  EXPECT_THROW(LoadProjectDictionary(dictionary), FileError);
  std::filesystem::remove(kDictionaryFileName);
  // A device never ends: it is refused before it is read.
  std::filesystem::create_symlink("/dev/zero", kDictionaryFileName);
  try {
    LoadProjectDictionary(dictionary);
    ADD_FAILURE() << "read a device";
  } catch (const FileError& e) {
    EXPECT_EQ(e.fileName(), kDictionaryFileName);
    EXPECT_EQ(e.reason(), LineReader::kNotFileOrPipe);
  }
}

}  // namespace
}  // namespace veskgen
