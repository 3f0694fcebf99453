/*
 * Runs LineSink and LineReader on files in a scratch folder. The sink ends every line with CR LF
 * and counts its bytes even without a file. Failures come out as FileError naming the file, and a
 * sink dropped without Close leaves nothing new behind. The reader takes CR, LF or CR LF as line
 * ends and cuts lines past a limit. It refuses devices that are neither file nor pipe, and it
 * throws FileInterrupted after a stop request.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/FileStop.h"
#include "files/LineReader.h"
#include "files/LineSink.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class LineIo : public testing::ScratchFolder {};

// Calls Next until it returns false. When cuts is given, each entry is cut() read right after its
// line.
std::vector<std::string> ReadLines(const std::string& path, size_t limit = 1 << 20,
                                   std::vector<bool>* cuts = nullptr) {
  LineReader reader(path, limit);
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) {
    lines.push_back(line);
    if (cuts) cuts->push_back(reader.cut());
  }
  return lines;
}

TEST_F(LineIo, WriteModeWritesCrLfAndCountsWhatItWrote) {
  LineSink sink(Path("out.txt"), OnFailure::KeepWritten);
  sink.EmitLine("abc");
  sink.EmitLine("");
  const std::string big(3 << 20, 'x');  // larger than the buffer
  sink.EmitLine(big);
  sink.EmitLine("z");
  sink.Close();
  const std::string bytes = ReadBytes(Path("out.txt"));
  EXPECT_EQ(bytes, "abc\r\n\r\n" + big + "\r\nz\r\n");
  EXPECT_EQ(sink.CountedSize(), static_cast<int64_t>(bytes.size()));

  // With no path the sink only counts: 5 bytes for "abc" and CR LF, plus 2 for the empty line,
  // give 7.
  LineSink counter;
  counter.EmitLine("abc");
  counter.EmitLine("");
  EXPECT_EQ(counter.CountedSize(), 7);
}

TEST_F(LineIo, OpenAndWriteFailuresNameTheFile) {
  // Nothing is created until the first flush; the failure then names the file.
  try {
    // The folder "missing" does not exist, so the error carries this full path and the ENOENT
    // text.
    LineSink sink(Path("missing/out.txt"));
    sink.EmitLine("data");
    sink.Close();
    FAIL() << "wrote a file in a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(e.fileName(), Path("missing/out.txt"));
    EXPECT_EQ(e.reason(), std::strerror(ENOENT));
  }
  // A full device: the failure shows at the latest when the sink closes.
  EXPECT_THROW(
      {
        LineSink sink("/dev/full");
        sink.EmitLine("data");
        sink.Close();
      },
      FileError);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));  // devices are never replaced
}

// Neither sink is closed, so neither may publish. new.txt never appears, and kept.txt keeps
// "previous" even after megabytes were written for it.
TEST_F(LineIo, AnUnfinishedFileLeavesThePreviousOneAlone) {
  WriteBytes(Path("kept.txt"), "previous");
  {
    LineSink sink(Path("new.txt"), OnFailure::KeepWritten);
    sink.EmitLine("half");
    LineSink other(Path("kept.txt"), OnFailure::KeepWritten);
    other.EmitLine(std::string(3 << 20, 'x'));  // beyond the buffer: on disk already
  }
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt")));
  EXPECT_EQ(ReadBytes(Path("kept.txt")), "previous");
  EXPECT_EQ(testing::FolderEntries(folder_), (std::vector<std::string>{"kept.txt"}));
}

TEST_F(LineIo, ReaderTakesEveryLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Each CR, LF or CR LF ends one line, so "a\r\rb" holds an empty line. Unended bytes still form
  // a last line, an empty file gives none, and NUL stays in the line.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("in.txt"), c.bytes);
    EXPECT_EQ(ReadLines(Path("in.txt")), c.lines) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(LineIo, ReaderJoinsLinesAcrossChunksAndCutsEndlessOnes) {
  // A CR LF split over the reader's 64 KiB chunks stays one line end.
  const std::string first(65535, 'a');
  // The CR lands on offset 65535, the last byte of the first 64 KiB chunk, and the LF on the next
  // chunk's first byte. Reading them as two ends would add an empty line.
  WriteBytes(Path("in.txt"), first + "\r\nb");
  EXPECT_EQ(ReadLines(Path("in.txt")), (std::vector<std::string>{first, "b"}));

  std::vector<bool> cuts;
  WriteBytes(Path("long.txt"), std::string(200'000, 'q') + "\nshort");
  // At limit 1000 the first line returns its first 1000 bytes, marked cut. The remaining 199,000
  // bytes give no further lines.
  const auto lines = ReadLines(Path("long.txt"), 1000, &cuts);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(1000, 'q'));
  EXPECT_EQ(cuts, (std::vector<bool>{true, false}));
  EXPECT_EQ(lines[1], "short");
}

TEST_F(LineIo, ReaderRefusesDevicesAndStopsReadingAPipe) {
  for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
    try {
      LineReader reader(device);
      ADD_FAILURE() << "opened " << device;
    } catch (const FileError& e) {
      EXPECT_EQ(e.reason(), LineReader::kNotFileOrPipe) << device;
    }
  }
  // A pipe that would go on: a stop request ends its reading.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const int writer = ::open(Path("fifo").c_str(), O_RDWR);  // a writer that never closes
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "a\nb\n", 4), 4);
  LineReader reader(Path("fifo"));
  std::string line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "a");
  RequestFileStop();
  ASSERT_EQ(::write(writer, "c\n", 2), 2);
  EXPECT_TRUE(reader.Next(line));  // what was read already still counts
  // The "c" line written after the stop is never returned.
  EXPECT_THROW(reader.Next(line), FileInterrupted);
  ClearFileStop();
  ::close(writer);
}

TEST_F(LineIo, ReaderReportsMissingFilesAndFolders) {
  EXPECT_THROW(LineReader reader(Path("nothing.txt")), FileError);
  std::filesystem::create_directory(Path("folder"));
  EXPECT_THROW(
      {
        LineReader reader(Path("folder"));
        std::string line;
        reader.Next(line);
      },
      FileError);
}

}  // namespace
}  // namespace veskgen
