/*
 * Tests AtomicFile and LineSink, which write into a temporary file and put it in place of the
 * target only on a successful Commit or Close. The temporary file is unnamed where the file system
 * allows, otherwise named beside the target. A size limit, an exception, a stop request or a path
 * that takes no file leaves the previous file byte for byte. Each temporary file is registered so
 * RemoveTemporaryFiles can delete them all, and none may stay registered after a test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "files/AtomicFile.h"
#include "files/FileError.h"
#include "files/FileStop.h"
#include "files/LineSink.h"
#include "files/TemporaryFiles.h"

namespace veskgen {
namespace {

using testing::FileSizeLimit;
using testing::FolderEntries;
using testing::ReadBytes;
using testing::WriteBytes;

// LineSink ends each line with CR LF, so the previous file does too.
const std::string kPrevious = "the previous file\r\n";

// Whether files without a name can be made in folder (not on every file system); where not, a
// new file is written through a named temporary file like a replacement.
bool TakesUnnamedFiles(const std::string& folder) {
  // O_TMPFILE on a folder makes a file with no name in it.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class AtomicWrites : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    WriteBytes(Path("out.txt"), kPrevious);
  }
  void TearDown() override {
    // A stop requested by one test must not reach the next.
    ClearFileStop();
    EXPECT_EQ(RegisteredTemporaryFiles(), 0);
    ScratchFolder::TearDown();
  }

  // 8 MiB of lines through a sink on out.txt; between goes after the first 4 MiB.
  void WriteLines(const std::function<void()>& between = {}) {
    LineSink sink(Path("out.txt"));
    const std::string line(1023, 'x');
    for (int k = 0; k < 8192; ++k) {
      // Runs after the first half is written, so the writer fails with data already in the
      // temporary file.
      if (k == 4096 && between) between();
      sink.EmitLine(line);
    }
    sink.Close();
  }

  // The failure left out.txt byte for byte as it was and no temporary file beside it.
  void ExpectPreviousFileAlone() {
    EXPECT_EQ(ReadBytes(Path("out.txt")), kPrevious);
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"out.txt"}));
  }
};

TEST_F(AtomicWrites, AFailedWriteLeavesThePreviousFile) {
  {
    // The 1 MiB limit stops the 8 MiB write with EFBIG, reported as a FileError naming the target.
    const FileSizeLimit limit(1 << 20);
    try {
      WriteLines();
      ADD_FAILURE() << "wrote past the file size limit";
    } catch (const FileError& e) {
      EXPECT_EQ(e.fileName(), Path("out.txt"));
      EXPECT_EQ(e.reason(), std::strerror(EFBIG));
    }
  }
  ExpectPreviousFileAlone();
}

TEST_F(AtomicWrites, AnExceptionOrAStopInTheWriterLeavesThePreviousFile) {
  EXPECT_THROW(WriteLines([] { throw std::bad_alloc(); }), std::bad_alloc);
  ExpectPreviousFileAlone();
  // A stop request surfaces as FileInterrupted, and the caller's exception passes through
  // unchanged; both drop the temporary file.
  EXPECT_THROW(WriteLines([] { RequestFileStop(); }), FileInterrupted);
  ExpectPreviousFileAlone();
}

TEST_F(AtomicWrites, ACompleteWriteReplacesTheFileAndKeepsItsPermissions) {
  ::chmod(Path("out.txt").c_str(), 0640);
  // Writing through a link resolves it: the link stays a link, and the file it leads to gets the
  // new data and keeps its mode 0640.
  std::filesystem::create_symlink("out.txt", Path("link.txt"));
  {
    LineSink sink(Path("link.txt"));
    sink.EmitLine("new");
    sink.Close();
  }
  EXPECT_EQ(ReadBytes(Path("out.txt")), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));  // the link leads to the new file
  struct stat info {};
  ASSERT_EQ(::stat(Path("out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"link.txt", "out.txt"}));
  EXPECT_EQ(WriteTarget(Path("link.txt")), Path("out.txt"));
}

TEST_F(AtomicWrites, KeepLeavesAFileThatAppearedMeanwhile) {
  LineSink sink(Path("new.txt"), AtomicFile::Existing::Keep);
  sink.EmitLine(std::string(2 << 20, 'n'));  // the file being written exists now
  WriteBytes(Path("new.txt"), "came first");
  // With Existing::Keep, a name that appeared during the write wins: Close returns false and the
  // temporary file is removed.
  EXPECT_FALSE(sink.Close());
  EXPECT_EQ(ReadBytes(Path("new.txt")), "came first");
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"new.txt", "out.txt"}));
}

TEST_F(AtomicWrites, WritersOnThreadsAndTheSignalPathSeeEveryTemporaryFile) {
  // Replacements of existing files, with a named temporary file each, and new files, which
  // are written without a name.
  constexpr int kWriters = 8;
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (int k = 0; k < kWriters; ++k) {
    const std::string name = (k % 2 == 0 ? "old" : "new") + std::to_string(k);
    if (k % 2 == 0) WriteBytes(Path(name), kPrevious);
    files.push_back(std::make_unique<AtomicFile>(Path(name)));
  }
  std::vector<std::thread> threads;
  // Each writer writes one byte on its own thread, so the registrations happen concurrently.
  for (auto& file : files) threads.emplace_back([&file] { file->Write("x", 1); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(RegisteredTemporaryFiles(), kWriters);
  const std::vector<std::string> before = {"old0", "old2", "old4", "old6", "out.txt"};
  // Unnamed temporary files do not show in the folder, so where they are supported only the four
  // replacements add an entry; otherwise all eight do.
  const size_t named = TakesUnnamedFiles(folder_) ? kWriters / 2 : kWriters;
  EXPECT_EQ(FolderEntries(folder_).size(), before.size() + named);
  // What a second signal does before the process ends.
  RemoveTemporaryFiles();
  EXPECT_EQ(FolderEntries(folder_), before);
  // Destroying the writers after the removal unregisters them and brings back no file; old0 keeps
  // its previous content because nothing was committed.
  files.clear();
  EXPECT_EQ(RegisteredTemporaryFiles(), 0);
  EXPECT_EQ(FolderEntries(folder_), before);
  EXPECT_EQ(ReadBytes(Path("old0")), kPrevious);
}

TEST_F(AtomicWrites, ANewFileShowsOnlyWhole) {
  const std::string data(1 << 20, 'd');
  const size_t whileWritten = TakesUnnamedFiles(folder_) ? 1 : 2;
  {
    AtomicFile file(Path("new.txt"));
    file.Write(data.data(), data.size());
    const std::vector<std::string> entries = FolderEntries(folder_);
    EXPECT_EQ(entries.size(), whileWritten);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "new.txt"), 0);
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(ReadBytes(Path("new.txt")), data);
  struct stat info {};
  ASSERT_EQ(::stat(Path("new.txt").c_str(), &info), 0);
  // The umask can only be read by setting it, so it is set back at once; a new file gets 0666 less
  // the mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
  {
    // Dropped without Commit, this file never appears, as the final listing shows.
    AtomicFile dropped(Path("dropped.txt"));
    dropped.Write("x", 1);
  }
  // A name that appeared while the file was written is replaced, as an existing one is.
  {
    AtomicFile file(Path("raced.txt"));
    file.Write("ours", 4);
    WriteBytes(Path("raced.txt"), "came first");
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(ReadBytes(Path("raced.txt")), "ours");
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"new.txt", "out.txt", "raced.txt"}));
}

// Each path fails at Write or at Commit with a FileError naming the path and giving the system's
// reason.
TEST_F(AtomicWrites, PlacesThatTakeNoFile) {
  struct Case {
    std::string path;
    int error;
  };
  std::filesystem::create_directory(Path("folder"));
  std::filesystem::create_symlink("loop", Path("loop"));
  const Case cases[] = {
      {Path("folder"), EISDIR}, {Path("out.txt/x"), ENOTDIR}, {Path("missing/x"), ENOENT},
      {Path("loop"), ELOOP},    {"/dev/full", ENOSPC},
  };
  for (const Case& c : cases) {
    AtomicFile file(c.path);
    try {
      file.Write("data", 4);
      file.Commit();
      ADD_FAILURE() << c.path;
    } catch (const FileError& e) {
      EXPECT_EQ(e.fileName(), c.path);
      EXPECT_EQ(e.reason(), std::strerror(c.error)) << c.path;
    }
  }
  // None of the failures leaves anything in the folder or touches out.txt.
  EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
  EXPECT_EQ(ReadBytes(Path("out.txt")), kPrevious);
}

}  // namespace
}  // namespace veskgen
