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
#include "files/LineSink.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class LineSinkTest : public testing::ScratchFolder {};

TEST_F(LineSinkTest, WriteModeWritesCrLfAndCountsWhatItWrote) {
  LineSink sink(Path("out.txt"));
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

TEST_F(LineSinkTest, OpenAndWriteFailuresNameTheFile) {
  // Nothing is created until the first flush; the failure then names the file.
  try {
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

TEST_F(LineSinkTest, AnUnfinishedFileLeavesThePreviousOneAlone) {
  WriteBytes(Path("kept.txt"), "previous");
  {
    LineSink sink(Path("new.txt"));
    sink.EmitLine("half");
    LineSink other(Path("kept.txt"));
    other.EmitLine(std::string(3 << 20, 'x'));  // beyond the buffer: on disk already
  }
  EXPECT_FALSE(std::filesystem::exists(Path("new.txt")));
  EXPECT_EQ(ReadBytes(Path("kept.txt")), "previous");
  EXPECT_EQ(testing::FolderEntries(folder_), (std::vector<std::string>{"kept.txt"}));
}

}  // namespace
}  // namespace veskgen
