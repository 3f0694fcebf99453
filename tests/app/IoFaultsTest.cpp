/*
 * Runs the network export commands and the settings retrieval against paths that cannot be written
 * or read: a full device, folders, missing parents, missing permissions, a size limit, and empty
 * or binary files. The IoFaults fixture generates a network once per test. Its StateOnShow
 * snapshot, taken before and after each failed export, shows that a failure leaves the network,
 * the report and the settings as they were. Permission cases go through AsUnprivileged, which
 * returns an integer code because expectations made in a forked child never reach the parent.
 * RetrievalFaults starts from the default settings and checks that a file that cannot be read ends
 * the command, and that unusable contents fall back to the defaults.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "../files/FilesFixture.h"
#include "app/Commands.h"
#include "app/RunDriver.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"

namespace veskgen {
namespace {

using testing::FileSizeLimit;
using testing::FolderEntries;
using testing::ReadBytes;
using testing::WithoutTimeLine;
using testing::WriteBytes;

// Runs check as the unprivileged user "nobody" in a child process when the tests run as root,
// who may read and write anything; else runs it here. check returns 0 when all went as
// expected, and gtest expectations do not cross the fork, so the code carries the outcome.
int AsUnprivileged(const std::function<int()>& check) {
  // A non-root user is already bound by file permissions, so check runs in this process and its
  // expectations count directly.
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child == 0) {
    // setgroups must come before setuid, because an unprivileged process may no longer change its
    // groups. Exit code 100 means the child could not drop its privileges.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(check());
  }
  // 101 means the wait failed and 102 means the child ended by a signal. Codes from 100 up
  // therefore tell a broken child apart from the small codes check returns.
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 101;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// 0 when call throws FileError on path for errorNumber.
int RefusedWith(const std::function<void()>& call, const std::string& path, int errorNumber) {
  // The result is 1 when call does not throw and 2 when it throws a FileError for another file or
  // reason. Exceptions of any other type pass through to the caller.
  try {
    call();
  } catch (const FileError& e) {
    return e.fileName() == path && e.reason() == std::strerror(errorNumber) ? 0 : 2;
  }
  return 1;
}

// A generated network on show, exported through the commands as the desktop program does.
class IoFaults : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // Defaults first, then a fixed node count, edge count and kept seed, so every test starts from
    // the same generated network.
    ResetToDefaults(model);
    InitWeightDistribution(model.distribution);
    model.settings.NumberOfNodes = 150;
    model.settings.NumberOfEdges = 300;
    model.settings.KeepRandomSeed = true;
    model.settings.RandomSeed = 4711;
    GenerateRun(run);
    // An ASSERT in SetUp stops the test, so no test runs without a table to export.
    ASSERT_TRUE(model.TableAvailable());
  }

  CommandContext Context() { return {model, dictionary, views, status, boxes, {}}; }

  // Everything the failed export must leave alone: the network, the report, the settings.
  std::string StateOnShow() {
    CommandContext context = Context();
    // Writing the snapshot changes SettingsFileName. Restoring it keeps the snapshot from altering
    // the very state it records.
    const std::string name = model.constants.SettingsFileName;
    EXPECT_EQ(ExportToFile(context, Path("state.VeskTXT"), 3), ExportOutcome::Written);
    model.constants.SettingsFileName = name;
    // The time line is removed so that two snapshots of unchanged state compare equal.
    return WithoutTimeLine(ReadBytes(Path("state.VeskTXT")));
  }

  // Every export kind to path fails with the system's reason for errorNumber, naming path.
  void ExpectEveryExportFails(const std::string& path, int errorNumber) {
    // Filters are numbered 1 to kExportFilterCount inclusive, so kExportFilters is read from index
    // 1.
    for (int32_t filter = 1; filter <= kExportFilterCount; ++filter) {
      SCOPED_TRACE(kExportFilters[filter].extension);
      // The snapshot is taken again for each kind, so a change made by one failed export cannot
      // hide behind the next.
      const std::string before = StateOnShow();
      CommandContext context = Context();
      try {
        const ExportOutcome outcome = ExportToFile(context, path, filter);
        ADD_FAILURE() << "reported as " << static_cast<int>(outcome);
      } catch (const FileError& e) {
        EXPECT_EQ(e.fileName(), path);
        EXPECT_EQ(e.reason(), std::strerror(errorNumber));
        // The message itself must also name the path, not only the fileName field.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      }
      EXPECT_EQ(StateOnShow(), before);
      EXPECT_TRUE(model.TableAvailable());
    }
  }

  ModelState model{1000};
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  RunContext run{model, views, status, boxes, {}};
};

TEST_F(IoFaults, ExportsToAFullDeviceFailAtTheLatestOnClose) {
  ExpectEveryExportFails("/dev/full", ENOSPC);
  struct stat info {};
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  // The export failed, yet /dev/full must still be a character device: a failed export may not
  // delete or replace the output it was given.
  EXPECT_TRUE(S_ISCHR(info.st_mode));  // a device named as output is never removed
}

TEST_F(IoFaults, ExportsToPlacesThatCannotHoldAFile) {
  std::filesystem::create_directory(Path("folder"));
  WriteBytes(Path("plain.txt"), "a regular file");
  // The three paths fail in three ways: the target is a folder (EISDIR), its parent is a regular
  // file (ENOTDIR), or its parent does not exist (ENOENT).
  ExpectEveryExportFails(Path("folder"), EISDIR);
  ExpectEveryExportFails(Path("plain.txt/out.Vesk"), ENOTDIR);
  ExpectEveryExportFails(Path("missing/out.Vesk"), ENOENT);
  // No export leaves a partial or temporary file behind, and the regular file keeps its bytes.
  EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
  EXPECT_EQ(ReadBytes(Path("plain.txt")), "a regular file");
}

TEST_F(IoFaults, ExportIntoAFolderWithoutWritePermission) {
  // The scratch folder becomes 0755 so that the unprivileged child can reach into it, and locked
  // becomes 0555 so that nothing can be created there.
  std::filesystem::create_directory(Path("locked"));
  ::chmod(folder_.c_str(), 0755);
  ::chmod(Path("locked").c_str(), 0555);
  const std::string path = Path("locked/out.Vesk");
  // The child returns the number of the first export kind that was not refused with EACCES, or 0
  // when all of them were.
  const int outcome = AsUnprivileged([&] {
    for (int32_t filter = 1; filter <= kExportFilterCount; ++filter) {
      CommandContext context = Context();
      if (RefusedWith([&] { ExportToFile(context, path, filter); }, path, EACCES) != 0)
        return static_cast<int>(filter);
    }
    return 0;
  });
  EXPECT_EQ(outcome, 0) << "the export kind that went through, or the failure of the child";
  EXPECT_TRUE(std::filesystem::is_empty(Path("locked")));
}

// The dictionary file is given mode 0, and the folder is opened to everyone, so the refusal can
// only come from the dictionary file itself.
TEST_F(IoFaults, DictionaryFilesThatCannotBeReadOrWritten) {
  // An MPPTXT export reads the dictionary first: an unreadable one ends the export unwritten.
  WriteBytes(kDictionaryFileName, "Dict.day=nap\r\n");
  ::chmod(kDictionaryFileName, 0);
  ::chmod(folder_.c_str(), 0777);
  const std::string path = Path("net.MPPTXT");
  const int outcome = AsUnprivileged([&] {
    CommandContext context = Context();
    // The error must name the dictionary file, not the export path. A readable-but-written outcome
    // returns 3.
    const int refused =
        RefusedWith([&] { ExportCommand(context, path, 4); }, kDictionaryFileName, EACCES);
    return refused != 0 ? refused : std::filesystem::exists(path) ? 3 : 0;
  });
  EXPECT_EQ(outcome, 0) << "1: exported, 2: another error, 3: file written, 100+: child";
  WriteBytes(Path("plain.txt"), "x");
  // A path whose parent is a regular file cannot be created. Writing the Hungarian dictionary
  // there must throw ENOTDIR for that path.
  const std::string hungarian = Path("plain.txt/MPP_Dictionary_HU.txt");
  EXPECT_EQ(RefusedWith([&] { WriteHungarianDictionary(20210503, hungarian); }, hungarian, ENOTDIR),
            0);
}

TEST_F(IoFaults, ExportsThatFailPartWayKeepThePreviousFile) {
  // Each kind runs out of room part way (the file size limit stands in for a full disk).
  for (int32_t filter = 1; filter <= kExportFilterCount; ++filter) {
    SCOPED_TRACE(kExportFilters[filter].extension);
    // Each kind writes to its own extension over an existing file. That file must still hold its
    // old bytes after the write fails.
    const std::string path = Path(std::string("net") + kExportFilters[filter].extension);
    WriteBytes(path, "the previous file");
    const std::string before = StateOnShow();
    CommandContext context = Context();
    {
      // The limit only applies inside this block, so the snapshots before and after are written
      // without it.
      const FileSizeLimit limit(512);
      EXPECT_THROW(ExportCommand(context, path, filter), FileError);
    }
    EXPECT_EQ(ReadBytes(path), "the previous file");
    // Only the target and the snapshot remain, so no partial or temporary file is left beside
    // them. substr drops the folder and its separator.
    EXPECT_EQ(FolderEntries(folder_),
              (std::vector<std::string>{path.substr(folder_.size() + 1), "state.VeskTXT"}));
    // Removing the target keeps the next kind's folder check down to its own two entries.
    std::filesystem::remove(path);
    EXPECT_EQ(StateOnShow(), before);
  }
}

TEST_F(IoFaults, TheDictionaryNeverChangesTheSettingsAndTheEstimateMeasuresIt) {
  // The last dictionary line looks like a settings block. An export that reads the dictionary must
  // not apply NumberOfNodes or DistributionType from it.
  WriteBytes(kDictionaryFileName,
             "Dict.day=Arbeitstage\r\nDict.Successors=Nachfolger\r\n"
             "NumberOfNodes=777; DistributionType=Beta; Dict.SS=AA\r\n");
  // The ID entry is changed before the export. The ID label found in the output then shows that
  // the dictionary was reloaded from its defaults.
  dictionary.entries[static_cast<int32_t>(DictKey::ID)] = "from a settings block";
  CommandContext context = Context();
  EstimateFileSizes(context);
  ASSERT_EQ(ExportCommand(context, Path("net.MPPTXT"), 4), ExportOutcome::Written);
  ASSERT_EQ(ExportCommand(context, Path("net.VeskS"), 6), ExportOutcome::Written);
  int64_t reportLines = 0;
  for (int k = 1; k <= 4; ++k)
    reportLines += static_cast<int64_t>(model.report.lines[k].size()) + 2;
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(Path("net.MPPTXT"))),
            model.countTotals.MPPTXT + reportLines);
  const std::string mpp = ReadBytes(Path("net.MPPTXT"));
  EXPECT_NE(mpp.find("\tNachfolger\r\n"), std::string::npos);
  EXPECT_NE(mpp.find("\r\nID\t"), std::string::npos);  // the reload started from the defaults
  EXPECT_NE(ReadBytes(Path("net.VeskS")).find("NumberOfNodes=150; "), std::string::npos);
  // The node count from SetUp and the constant distribution survive, despite 777 and Beta in the
  // dictionary file.
  EXPECT_EQ(model.settings.NumberOfNodes, 150);
  EXPECT_EQ(model.distribution.Kind, DistributionKind::Constant);
}

// Retrieve resets the settings first; a file it cannot read then ends the command with the
// file and the reason, and no retrieval message.
class RetrievalFaults : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ResetToDefaults(model);
    InitWeightDistribution(model.distribution);
  }
  CommandContext Context() { return {model, dictionary, views, status, boxes, {}}; }

  void ExpectUnreadable(const std::string& path, int errorNumber) {
    SCOPED_TRACE(path);
    // CutUp is set to a non-default value. Finding it at 0 afterwards shows the reset happened
    // before the read failed.
    model.settings.CutUp = 7;
    CommandContext context = Context();
    try {
      RetrieveCommand(context, path, 3);
      ADD_FAILURE() << "retrieval of an unreadable file went through";
    } catch (const FileError& e) {
      EXPECT_EQ(e.fileName(), path);
      EXPECT_EQ(e.reason(), std::strerror(errorNumber));
    }
    EXPECT_EQ(model.settings.CutUp, 0);
    EXPECT_EQ(model.constants.SettingsFileName, path);
    EXPECT_NE(status[1], kRetrievalFailedText);
    // rfind with position 0 only matches at the start, so this checks that the status line does
    // not begin with the retrieved text.
    EXPECT_EQ(status[1].rfind(kRetrievedText, 0), std::string::npos);
  }

  // Here the file is readable but its contents are unusable. The command returns normally with the
  // failure status lines, and the settings stay at their defaults.
  void ExpectFailedRetrieval(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE(name);
    WriteBytes(Path(name), bytes);
    CommandContext context = Context();
    RetrieveCommand(context, Path(name), 3);
    EXPECT_EQ(status[1], kRetrievalFailedText);
    EXPECT_EQ(status[2], kCheckSettingsText);
    EXPECT_EQ(model.settings.NumberOfNodes, GeneratorSettings{}.NumberOfNodes);
    EXPECT_EQ(model.settings.CutUp, GeneratorSettings{}.CutUp);
  }

  ModelState model{100};
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
};

TEST_F(RetrievalFaults, MissingFilesAndFolders) {
  ExpectUnreadable(Path("none.VeskS"), ENOENT);
  std::filesystem::create_directory(Path("folder.VeskS"));
  ExpectUnreadable(Path("folder.VeskS"), EISDIR);
  WriteBytes(Path("plain.txt"), "x");
  ExpectUnreadable(Path("plain.txt/a.VeskS"), ENOTDIR);
}

TEST_F(RetrievalFaults, FileWithoutReadPermission) {
  WriteBytes(Path("secret.VeskS"), "{ Test Settings }\r\nCutUp=5\r\n");
  ::chmod(folder_.c_str(), 0755);
  ::chmod(Path("secret.VeskS").c_str(), 0);
  const std::string path = Path("secret.VeskS");
  const int outcome = AsUnprivileged([&] {
    CommandContext context = Context();
    const int refused = RefusedWith([&] { RetrieveCommand(context, path, 3); }, path, EACCES);
    // 3 means the read was refused but CutUp kept its value, so the reset did not happen first.
    return refused != 0 ? refused : model.settings.CutUp == 0 ? 0 : 3;
  });
  EXPECT_EQ(outcome, 0) << "1: read, 2: another error, 3: settings not reset, 100+: child";
}

TEST_F(RetrievalFaults, EmptyAndBinaryFilesAreFailedRetrievals) {
  ExpectFailedRetrieval("empty.VeskS", "");
  std::string noise(70'000, '\0');
  // 70,000 bytes from a fixed arithmetic pattern give the same binary content on every run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  ExpectFailedRetrieval("noise.VeskS", noise);
  // A block of binary lines: every line is refused, none applied in part.
  std::string block = "{ Test Settings }\r\nNumberOfNodes=5";
  // The NUL inside the NumberOfNodes line and the 0xff byte after CutUp=9 make both lines
  // unusable, so neither 5 nor 9 may be applied.
  block += '\0';
  block += "00\r\n" + noise.substr(0, 5000) + "\r\nCutUp=9\xff\r\n";
  ExpectFailedRetrieval("block.VeskS", block);
}

}  // namespace
}  // namespace veskgen
