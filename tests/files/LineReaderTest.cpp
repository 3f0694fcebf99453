/*
 * Checks LineReader both on paths and on a source callback that fills a buffer on request. A
 * source's bytes must split into exactly the lines the same bytes give from a file, whatever sizes
 * the source hands them in. The source's errors pass out of Next. Other tests cover the same
 * line-end, chunk, cut, device, pipe-stop and missing-path rules.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/FileStop.h"
#include "files/LineReader.h"

namespace veskgen {
namespace {

using testing::WriteBytes;

class LineReaderTest : public testing::ScratchFolder {};

// Reads a whole file into lines, with an optional per-line cut flag.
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

TEST_F(LineReaderTest, ReaderTakesEveryLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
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

// Bytes given by a source (an archive's member) read as the same bytes in a file, whatever
// pieces the source gives them in; a failure of the source comes out of Next.
TEST_F(LineReaderTest, SourceReadsAsTheFile) {
  // The 70,000 x bytes make one line longer than a 64 KiB chunk. The mixed CR, LF and CR LF ends
  // sit among them.
  const std::string bytes = "a\r\nb\rc\n\r\n" + std::string(70'000, 'x') + "\r\nend";
  WriteBytes(Path("in.txt"), bytes);
  // Pieces of 1, 3 and 65536 bytes split line ends and the long line at every possible point.
  for (const size_t piece : {size_t{1}, size_t{3}, size_t{1} << 16}) {
    SCOPED_TRACE(piece);
    size_t at = 0;
    LineReader reader("member", [&](char* room, size_t size) {
      // The source never gives more than the reader's room or what is left. Once at reaches the
      // end it returns 0, which ends the lines.
      const size_t n = std::min({piece, size, bytes.size() - at});
      bytes.copy(room, n, at);
      at += n;
      return n;
    });
    std::vector<std::string> lines;
    for (std::string line; reader.Next(line);) lines.push_back(line);
    EXPECT_EQ(lines, ReadLines(Path("in.txt")));
  }
  // A source that throws on its first call: Next passes the FileError on.
  LineReader failing("set.zip:x.sch",
                     [](char*, size_t) -> size_t { throw FileError("set.zip:x.sch", "damaged"); });
  std::string line;
  EXPECT_THROW(failing.Next(line), FileError);
}

TEST_F(LineReaderTest, ReaderJoinsLinesAcrossChunksAndCutsEndlessOnes) {
  // A CR LF split over the reader's 64 KiB chunks stays one line end.
  const std::string first(65535, 'a');
  // A CR LF straddling two chunks must still end one line, not two.
  WriteBytes(Path("in.txt"), first + "\r\nb");
  EXPECT_EQ(ReadLines(Path("in.txt")), (std::vector<std::string>{first, "b"}));

  std::vector<bool> cuts;
  WriteBytes(Path("long.txt"), std::string(200'000, 'q') + "\nshort");
  // With limit 1000 the long line is cut to 1000 bytes and its rest is dropped, so "short" comes
  // second with cut() false.
  const auto lines = ReadLines(Path("long.txt"), 1000, &cuts);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(1000, 'q'));
  EXPECT_EQ(cuts, (std::vector<bool>{true, false}));
  EXPECT_EQ(lines[1], "short");
}

TEST_F(LineReaderTest, ReaderRefusesDevicesAndStopsReadingAPipe) {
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
  // Opening the FIFO read-write keeps a writer attached without blocking, so the reader never
  // reaches end of file.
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
  EXPECT_THROW(reader.Next(line), FileInterrupted);
  ClearFileStop();
  ::close(writer);
}

TEST_F(LineReaderTest, ReaderReportsMissingFilesAndFolders) {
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
