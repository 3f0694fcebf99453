#include <gtest/gtest.h>

#include <filesystem>

#include "FilesFixture.h"
#include "files/FileError.h"
#include "files/LineReader.h"
#include "files/LineSink.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class LineIo : public testing::ScratchFolder {};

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

  LineSink counter;
  counter.EmitLine("abc");
  counter.EmitLine("");
  EXPECT_EQ(counter.CountedSize(), 7);
}

TEST_F(LineIo, OpenAndWriteFailuresNameTheFile) {
  try {
    LineSink sink(Path("missing/out.txt"), OnFailure::KeepWritten);
    FAIL() << "opened a file in a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(e.fileName(), Path("missing/out.txt"));
    EXPECT_FALSE(e.reason().empty());
  }
  // A full device: the failure shows at the latest when the sink closes.
  EXPECT_THROW(
      {
        LineSink sink("/dev/full", OnFailure::Remove);
        sink.EmitLine("data");
        sink.Close();
      },
      FileError);
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));  // devices are never removed
}

TEST_F(LineIo, AnUnfinishedFileIsRemovedOrKeptAsThePolicySays) {
  {
    LineSink sink(Path("removed.txt"), OnFailure::Remove);
    sink.EmitLine("half");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("removed.txt")));
  {
    LineSink sink(Path("kept.txt"), OnFailure::KeepWritten);
    sink.EmitLine("half");
  }
  EXPECT_TRUE(std::filesystem::exists(Path("kept.txt")));
}

TEST_F(LineIo, ReaderTakesEveryLineEnd) {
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

TEST_F(LineIo, ReaderJoinsLinesAcrossChunksAndCutsEndlessOnes) {
  // A CR LF split over the reader's 64 KiB chunks stays one line end.
  const std::string first(65535, 'a');
  WriteBytes(Path("in.txt"), first + "\r\nb");
  EXPECT_EQ(ReadLines(Path("in.txt")), (std::vector<std::string>{first, "b"}));

  std::vector<bool> cuts;
  WriteBytes(Path("long.txt"), std::string(200'000, 'q') + "\nshort");
  const auto lines = ReadLines(Path("long.txt"), 1000, &cuts);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(1000, 'q'));
  EXPECT_EQ(cuts, (std::vector<bool>{true, false}));
  EXPECT_EQ(lines[1], "short");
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
