#include "app/batch/Manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/AtomicFile.h"
#include "files/FileError.h"
#include "files/FileStop.h"
#include "files/TemporaryFiles.h"

namespace veskgen::batch {

namespace {

// Tries to lock a name whose file other processes keep replacing, before giving up.
constexpr int kLockTries = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ReadAll(int fd, const std::string& path) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError::FromErrno(path, errno);
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The temporary files of a manifest are FOLDER/.NAME.PID-mN.tmp.
struct TemporaryName {
  std::string folder;  // with its "/", or empty
  std::string prefix;  // ".NAME."
};
TemporaryName TemporaryNameOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  TemporaryName name;
  name.folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  name.prefix = "." + target.substr(name.folder.size(), 200) + ".";
  return name;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether an entry of the folder is a temporary file of this manifest (of any process).
bool IsTemporaryOf(std::string_view entry, const TemporaryName& name) {
  if (!entry.starts_with(name.prefix) || !entry.ends_with(".tmp")) return false;
  entry.remove_prefix(name.prefix.size());
  entry.remove_suffix(4);
  const size_t mark = entry.find("-m");
  return mark != std::string_view::npos && AllDigits(entry.substr(0, mark)) &&
         AllDigits(entry.substr(mark + 2));
}

}  // namespace

Manifest::Manifest(std::string path, bool force) : path_(std::move(path)) {
  if (WrittenInPlace(path_, &fd_)) {
    // A device, a pipe or standard output: nothing to keep or to lock, so the rows go straight
    // to it, after whatever is there.
    while (fd_ < 0) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0 && errno != EINTR) throw FileError::FromErrno(path_, errno);
      if (fd_ < 0 && FileStopRequested()) throw FileInterrupted(path_);
    }
    committed_ = true;
    inPlace_ = true;
    // At once: a device that takes nothing (a full one) is found before the set is made.
    Write(CsvRow(ManifestHeader()));
    return;
  }
  target_ = WriteTarget(path_);
  Lock();
  RemoveLeftovers();
  if (!created_) ReadPrevious(force);
}

// Opens the file the name leads to (made empty when there is none) and locks it: one process
// per manifest.
void Manifest::Lock() {
  for (int tries = 0;; ++tries) {
    lockFd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    created_ = false;
    if (lockFd_ < 0 && errno == ENOENT) {
      // The name must exist to be locked; this empty file goes again unless the set replaces it.
      lockFd_ = ::open(target_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      created_ = lockFd_ >= 0;
      if (lockFd_ < 0 && errno == EEXIST) continue;
    }
    if (lockFd_ < 0) throw FileError::FromErrno(path_, errno);
    struct stat locked {};
    const int statError = ::fstat(lockFd_, &locked) != 0 ? errno
                          : S_ISDIR(locked.st_mode)      ? EISDIR
                          : !S_ISREG(locked.st_mode)     ? EINVAL
                                                         : 0;
    if (statError != 0) {
      ::close(lockFd_);
      lockFd_ = -1;
      if (statError == EINVAL) throw FileError(path_, "not a regular file");
      throw FileError::FromErrno(path_, statError);
    }
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(lockFd_);
      lockFd_ = -1;
      if (error == EWOULDBLOCK)
        throw ManifestRefused("manifest " + Quoted(path_) +
                              " is in use by another process (give each shard a manifest of "
                              "its own)");
      throw FileError::FromErrno(path_, error);
    }
    // Locked; but the name may lead to another file by now, put there by the process that held
    // the lock until a moment ago.
    struct stat named {};
    if (::stat(target_.c_str(), &named) == 0 && SameFile(named, locked)) {
      mode_ = static_cast<int>(locked.st_mode & 07777);
      break;
    }
    ::close(lockFd_);
    lockFd_ = -1;
    if (tries == kLockTries)
      throw ManifestRefused("manifest " + Quoted(path_) +
                            " keeps being replaced by another process");
  }
}

// The rows of the manifest there before: a file that is none is refused unless forced.
void Manifest::ReadPrevious(bool force) {
  std::vector<ManifestRecord> records = ParseCsvRecords(ReadAll(lockFd_, path_));
  const bool empty = records.empty() && ::lseek(lockFd_, 0, SEEK_END) == 0;
  if (empty) return;
  if (records.empty() || records.front().fields != ManifestHeader()) {
    if (force) return;
    ::close(lockFd_);
    lockFd_ = -1;
    throw ManifestRefused(Quoted(path_) +
                          " is not a manifest of veskgen-batch (its first row is not the "
                          "manifest's header); give --force to replace it");
  }
  records.erase(records.begin());
  previous_ = std::move(records);
}

std::vector<ManifestRecord> ReadManifestRows(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError::FromErrno(path, errno);
  std::string text;
  try {
    text = ReadAll(fd, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  std::vector<ManifestRecord> records = ParseCsvRecords(text);
  if (records.empty() || records.front().fields != ManifestHeader())
    throw ManifestRefused(Quoted(path) +
                          " is not a manifest of veskgen-batch (its first row is not the "
                          "manifest's header)");
  records.erase(records.begin());
  return records;
}

void Manifest::RemoveLeftovers() {
  const TemporaryName name = TemporaryNameOf(target_);
  DIR* folder = ::opendir(name.folder.empty() ? "." : name.folder.c_str());
  if (folder == nullptr) return;  // the set finds out soon enough, when it writes
  const std::string own = name.prefix + std::to_string(::getpid()) + "-m";
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view entryName = entry->d_name;
    if (!IsTemporaryOf(entryName, name) || entryName.starts_with(own)) continue;
    const std::string path = name.folder + std::string(entryName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Its writer holds it locked for as long as it lives; only one that ended lets go.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        SameFile(named, opened) && ::unlink(path.c_str()) == 0)
      removedLeftovers_.push_back(path);
    ::close(fd);
  }
  ::closedir(folder);
}

Manifest::~Manifest() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    UnregisterTemporaryFile(slot_);
    struct stat named {};
    struct stat locked {};
    if (created_ && ::stat(target_.c_str(), &named) == 0 && ::fstat(lockFd_, &locked) == 0 &&
        SameFile(named, locked))
      ::unlink(target_.c_str());
  }
  // Closing the first file ends the lock last, once the name leads to the complete manifest.
  if (lockFd_ >= 0) ::close(lockFd_);
}

void Manifest::StartTemporary() {
  const TemporaryName name = TemporaryNameOf(target_);
  for (int n = 1;; ++n) {
    temporary_ =
        name.folder + name.prefix + std::to_string(::getpid()) + "-m" + std::to_string(n) + ".tmp";
    slot_ = RegisterTemporaryFile(temporary_);
    if (slot_ < 0) {
      temporary_.clear();
      throw FileError(path_, "its temporary file cannot be registered");
    }
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    UnregisterTemporaryFile(slot_);
    slot_ = -1;
    temporary_.clear();
    if (error != EEXIST) throw FileError::FromErrno(path_, error);
  }
  if (!created_ && mode_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode_));
  // Taken before the file gets the name, so the name is never unlocked.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) throw FileError::FromErrno(path_, errno);
  }
  Write(CsvRow(ManifestHeader()));
}

void Manifest::Write(const std::string& text) {
  if (fd_ < 0) StartTemporary();
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // What went out of this row comes back out, so no reader ever meets half a row; should
      // that fail too, the write's error is the one to report. Written in place, the file may
      // hold more than the manifest (the report lines), and nothing can be taken back.
      if (!inPlace_ && ::ftruncate(fd_, size_) != 0) {
      }
      throw FileError::FromErrno(path_, error);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  size_ += static_cast<int64_t>(text.size());
}

void Manifest::Commit() {
  if (committed_) return;
  if (fd_ < 0) StartTemporary();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw FileError::FromErrno(path_, errno);
  committed_ = true;
  temporary_.clear();
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
}

void Manifest::Append(const std::vector<std::string>& fields) {
  Write(CsvRow(fields));
  if (!deferred_) Commit();
}

void Manifest::Carry(const ManifestRecord& record) {
  Write(record.text);
}

void Manifest::Finish() {
  Commit();
}

}  // namespace veskgen::batch
