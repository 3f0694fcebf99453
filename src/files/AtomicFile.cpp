#include "files/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "files/FileError.h"
#include "files/FileStop.h"
#include "files/TemporaryFiles.h"

namespace veskgen {

namespace {

constexpr int kMaxLinks = 40;
// Room left in a file name for the temporary name's dot, process id, counter and suffix.
constexpr size_t kMaxBaseInTemporaryName = 200;

std::atomic<uint64_t> temporaryCounter{0};

// The folder part of a path with its last "/", or empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string WriteTarget(const std::string& fileName, struct stat& info, bool& exists) {
  std::string current = fileName;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    exists = ::lstat(current.c_str(), &info) == 0;
    if (!exists) {
      if (errno == ENOENT) return current;
      throw FileError::FromErrno(fileName, errno);
    }
    if (!S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
    if (n < 0) throw FileError::FromErrno(fileName, errno);
    if (static_cast<size_t>(n) >= sizeof link || n == 0)
      throw FileError::FromErrno(fileName, ENAMETOOLONG);
    const std::string to(link, static_cast<size_t>(n));
    current = to[0] == '/' ? to : FolderOf(current) + to;
  }
  throw FileError::FromErrno(fileName, ELOOP);
}

bool WrittenInPlace(const std::string& fileName, int* sharedFd) {
  if (sharedFd != nullptr) *sharedFd = -1;
  struct stat named {};
  if (::stat(fileName.c_str(), &named) != 0 || S_ISDIR(named.st_mode)) return false;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(stream, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
      if (sharedFd == nullptr) return true;
      *sharedFd = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
      if (*sharedFd >= 0) return true;
      throw FileError::FromErrno(fileName, errno);
    }
  }
  return !S_ISREG(named.st_mode);
}

std::string WriteTarget(const std::string& fileName) {
  struct stat info {};
  bool exists = false;
  return WriteTarget(fileName, info, exists);
}

AtomicFile::AtomicFile(std::string fileName, Existing existing)
    : fileName_(std::move(fileName)), existing_(existing) {}

AtomicFile::~AtomicFile() {
  Discard();
}

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
}

void AtomicFile::Fail(int errorNumber) {
  Discard();
  throw FileError::FromErrno(fileName_, errorNumber);
}

void AtomicFile::Interrupt() {
  Discard();
  throw FileInterrupted(fileName_);
}

void AtomicFile::Open() {
  if (FileStopRequested()) Interrupt();
  if (WrittenInPlace(fileName_, &fd_)) {
    // Opened by the name given: a link of /proc or /dev/fd leads nowhere when read as a path.
    target_ = fileName_;
    if (fd_ < 0) OpenInPlace();
    inPlace_ = true;
    return;
  }
  struct stat info {};
  bool exists = false;
  target_ = WriteTarget(fileName_, info, exists);
  if (exists && S_ISDIR(info.st_mode)) Fail(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) return OpenInPlace();
  // Renaming would replace a file its owner made read-only; refuse it as writing in place would.
  if (exists && existing_ == Existing::Replace &&
      ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
    Fail(errno);

  const std::string folder = FolderOf(target_);
  if (!exists && OpenUnnamed(folder)) return;
  MakeTemporary(folder, [&](const char* path) {
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd_ >= 0;
  });
  if (exists) {
    // The new file takes the place of the old one, so it takes its permissions and, where
    // the system allows, its owner.
    ::fchmod(fd_, info.st_mode & 07777);
    if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
      if (::fchown(fd_, info.st_uid, info.st_gid) != 0) {
        // Not ours to give away: the file stays with its writer.
      }
    }
  }
}

// Names a new temporary file beside the target and registers it: make(path) creates it there,
// true when it did, false with errno set (EEXIST: another name is tried).
template <typename Make>
void AtomicFile::MakeTemporary(const std::string& folder, Make make) {
  const std::string base = target_.substr(folder.size(), kMaxBaseInTemporaryName);
  const std::string prefix = folder + "." + base + "." + std::to_string(::getpid()) + "-";
  for (;;) {
    temporary_ = prefix + std::to_string(temporaryCounter.fetch_add(1) + 1) + ".tmp";
    slot_ = RegisterTemporaryFile(temporary_);
    if (slot_ < 0) {
      const bool tooLong = temporary_.size() + 1 > kTemporaryPathRoom;
      temporary_.clear();
      if (tooLong) Fail(ENAMETOOLONG);
      throw FileError(fileName_, "too many files written at once");
    }
    if (make(temporary_.c_str())) return;
    const int error = errno;
    temporary_.clear();
    UnregisterTemporaryFile(slot_);
    slot_ = -1;
    if (error == EEXIST) continue;
    if (error == EINTR && !FileStopRequested()) continue;
    if (error == EINTR) Interrupt();
    Fail(error);
  }
}

// A file without a name in the target's folder (O_TMPFILE), linked in at Commit through its
// /proc entry. False where that cannot be had (a file system without such files, no /proc):
// the named temporary file then reports what is wrong, as before.
bool AtomicFile::OpenUnnamed(const std::string& folder) {
  static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
  if (!procFds) return false;
  // Registered without a path: it counts as a file being written, and there is nothing to
  // remove.
  slot_ = RegisterTemporaryFile("");
  if (slot_ < 0) throw FileError(fileName_, "too many files written at once");
  for (;;) {
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      unnamed_ = true;
      return true;
    }
    if (errno != EINTR) break;
    if (FileStopRequested()) Interrupt();
  }
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
  return false;
}

void AtomicFile::OpenInPlace() {
  inPlace_ = true;
  for (;;) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) return;
    if (errno != EINTR) Fail(errno);
    if (FileStopRequested()) Interrupt();
  }
}

void AtomicFile::Write(const char* data, size_t size) {
  if (FileStopRequested()) Interrupt();
  if (fd_ < 0) Open();
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno != EINTR) Fail(errno);
      if (FileStopRequested()) Interrupt();
      continue;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

bool AtomicFile::Commit() {
  if (committed_) return true;
  if (fd_ < 0) Open();
  if (FileStopRequested()) Interrupt();
  if (unnamed_) return CommitUnnamed();
  // No fdatasync: the rename comes only after every write and the close succeeded, so a
  // failure or a kill never shows a partial file, and syncing each file would cost a set of
  // small networks many times what making them costs.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (inPlace_) {
    committed_ = true;
    return true;
  }
  if (FileStopRequested()) Interrupt();
  bool written = true;
  if (existing_ == Existing::Replace) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    temporary_.clear();  // it is the target now
  } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                         RENAME_NOREPLACE) == 0) {
    temporary_.clear();
  } else if (errno == EEXIST) {
    written = false;
  } else if (errno != EINVAL && errno != ENOSYS) {
    Fail(errno);
  } else if (::link(temporary_.c_str(), target_.c_str()) != 0) {
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (errno != EEXIST) Fail(errno);
    written = false;
  }
  Discard();
  committed_ = true;
  return written;
}

// The name appears with the whole file. One that appeared since Open is kept, or replaced
// through a named temporary file as a replacement always is.
bool AtomicFile::CommitUnnamed() {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
  const auto close = [this] {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  };
  if (::linkat(AT_FDCWD, self, AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    if (!close()) {
      const int error = errno;
      ::unlink(target_.c_str());  // the name was free: it is only this file
      Fail(error);
    }
    Discard();
    committed_ = true;
    return true;
  }
  if (errno != EEXIST) Fail(errno);
  if (existing_ == Existing::Keep) {
    Discard();
    committed_ = true;
    return false;
  }
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
  MakeTemporary(FolderOf(target_), [&](const char* path) {
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
  });
  if (!close()) Fail(errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  temporary_.clear();  // it is the target now
  Discard();
  committed_ = true;
  return true;
}

}  // namespace veskgen
