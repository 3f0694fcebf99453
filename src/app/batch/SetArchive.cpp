/*
 * Writes a set's archive through libarchive into a temporary file beside the target, then renames
 * it over the target in Commit. The constructor takes a flock on a hidden lock file beside the
 * archive and then deletes temporary archives left by ended processes. Start runs on the first
 * Add, CopyPrevious or Commit: it opens the temporary file, registers it so a second stop signal
 * can remove it, and sets the format, filter and block sizes. AddOne writes each member and adds
 * it to the counters that the estimate line reports; CopyPrevious takes members back out of the
 * old archive through Previous. Every failure goes through Fail, which marks the object failed,
 * discards the temporary file and throws, so later calls refuse.
 */
#include "app/batch/SetArchive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/batch/ArchiveReader.h"
#include "app/batch/LibArchive.h"
#include "files/AtomicFile.h"
#include "files/FileError.h"
#include "files/TemporaryFiles.h"

namespace veskgen::batch {

namespace {

// The loop reopens the lock after finding the name replaced; once try 100 fails, that is 101 opens
// in all, Lock gives up.
constexpr int kLockTries = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

struct NameParts {
  std::string folder;  // with its "/", or empty
  std::string base;
};
// ".NAME." of the archive's name, where its lock and temporary files begin.
std::string HiddenPrefix(const std::string& base) {
  std::string prefix(1, '.');
  // At most 200 characters of the name are used, so the prefix is at most 202 characters before
  // "lock" or "PID.tmp" is added.
  prefix.append(base, 0, 200).push_back('.');
  return prefix;
}

// "out/set.tar" gives {"out/", "set.tar"}; "set.tar" gives {"", "set.tar"}.
NameParts PartsOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return {"", target};
  return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// libarchive's write callback. It loops until every byte is written and retries on EINTR. On any
// other error it stores errno through the Output, so AddOne and Commit can report the system's
// reason instead of libarchive's text, and it returns -1.
la_ssize_t WriteToFd(struct archive* a, void* data, const void* buffer, size_t length) {
  const auto* self = static_cast<const SetArchive::Output*>(data);
  const char* bytes = static_cast<const char*>(buffer);
  size_t left = length;
  while (left > 0) {
    const ssize_t n = ::write(self->fd, bytes, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      *self->error = errno;
      self->la->archive_set_error(a, errno, "%s", std::strerror(errno));
      return -1;
    }
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  return static_cast<la_ssize_t>(length);
}

}  // namespace

// The previous archive read forward, member by member, as the kept rows ask for them in the
// order of the set (which is the order it was written in).
class SetArchive::Previous {
 public:
  explicit Previous(const std::string& path) : path_(path) { Open(); }

  // The member's bytes, mtime and mode; throws FileError when it is not there.
  void Find(const std::string& name, std::string& bytes, int64_t& mtime, int& mode) {
    // The first pass goes on from where the last Find stopped, so a set copied in archive order
    // reads the file once; the second pass, from a fresh start, finds a name that lies earlier.
    for (int pass = 0; pass < 2; ++pass) {
      while (reader_->Next()) {
        if (!reader_->regular() || reader_->name() != name) continue;
        bytes = reader_->ReadAll();
        mtime = reader_->mtime();
        mode = reader_->mode();
        return;
      }
      Open();  // an archive in another order: once more from its start
    }
    throw FileError(path_, "its member " + Quoted(name) + " went missing");
  }

 private:
  void Open() { reader_ = std::make_unique<ArchiveReader>(path_, PackedKind::Archive); }

  std::string path_;
  std::unique_ptr<ArchiveReader> reader_;
};

SetArchive::SetArchive(std::string path) : la_(LoadLibArchive()), path_(std::move(path)) {
  // A name whose ending gives no kind is written as plain tar.
  kind_ = ArchiveKindOf(path_).value_or(ArchiveKind::Tar);
  // A member's mode is that of a new loose file under this process's umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  memberMode_ = static_cast<int>(0666 & ~mask);
  // The lock and temporary names are built from target_, so they sit in the same folder as the
  // file that Commit's rename replaces.
  target_ = WriteTarget(path_);
  const NameParts parts = PartsOf(target_);
  lockName_ = parts.folder + HiddenPrefix(parts.base) + "lock";
  // The lock is taken first because only a holder of the lock may treat a matching temporary file
  // as left by an ended process.
  Lock();
  RemoveLeftovers();
}

// The lock file beside the archive is the set's: it exists while a process writes the archive
// and goes with it, and one that locks a file the name no longer leads to tries again.
void SetArchive::Lock() {
  for (int tries = 0;; ++tries) {
    // O_NOFOLLOW refuses a symbolic link at the lock's name; O_CREAT makes the file when none is
    // there.
    lockFd_ = ::open(lockName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (lockFd_ < 0) throw FileError::FromErrno(path_, errno);
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, which becomes ArchiveRefused
    // instead of a wait.
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(lockFd_);
      lockFd_ = -1;
      if (error == EWOULDBLOCK)
        throw ArchiveRefused("archive " + Quoted(path_) +
                             " is being written by another process (give each shard an "
                             "archive of its own, with {shard} in its name)");
      throw FileError::FromErrno(path_, error);
    }
    struct stat locked {};
    struct stat named {};
    // A holder that finishes unlinks the lock file before closing it, so a process that was
    // waiting on that file may hold a lock the name no longer leads to. Comparing device and inode
    // of the descriptor with those of the name catches this, and the loop tries the name again.
    if (::fstat(lockFd_, &locked) == 0 && ::lstat(lockName_.c_str(), &named) == 0 &&
        SameFile(named, locked))
      return;
    ::close(lockFd_);
    lockFd_ = -1;
    // Reached only after the name kept changing on every one of the 101 tries.
    if (tries == kLockTries)
      throw ArchiveRefused("archive " + Quoted(path_) + " keeps being taken by other processes");
  }
}

// Under the lock every temporary archive of this name is a dead process's: ".NAME.PID.tmp".
void SetArchive::RemoveLeftovers() {
  const NameParts parts = PartsOf(target_);
  const std::string prefix = HiddenPrefix(parts.base);
  DIR* folder = ::opendir(parts.folder.empty() ? "." : parts.folder.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    // The part between the prefix and ".tmp" must be all digits: ".set.tar.4711.tmp" is removed,
    // but ".set.tar.lock" and ".set.tar.x.tmp" are not.
    if (!AllDigits(name.substr(prefix.size(), name.size() - prefix.size() - 4))) continue;
    const std::string path = parts.folder + std::string(name);
    struct stat info {};
    // lstat limits removal to regular files, so a symbolic link of that shape is left; each
    // removed path is kept for removedLeftovers.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
      removedLeftovers_.push_back(path);
  }
  ::closedir(folder);
}

SetArchive::~SetArchive() {
  Discard();
  // Unlinking while still holding the lock makes a process blocked on this file find it no longer
  // named, and it retries the name.
  if (lockFd_ >= 0) {
    ::unlink(lockName_.c_str());
    ::close(lockFd_);
  }
}

void SetArchive::Discard() noexcept {
  if (writer_ != nullptr) {
    la_.archive_write_free(writer_);  // closes it too; its errors no longer matter
    writer_ = nullptr;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  // Nothing reaches the target before Commit's rename, so removing the temporary file leaves the
  // previous archive as it was.
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
}

std::unordered_set<std::string> SetArchive::PreviousMembers() const {
  std::unordered_set<std::string> names;
  struct stat info {};
  // A missing or zero-length archive gives no names and opens no reader.
  if (::stat(target_.c_str(), &info) != 0 || info.st_size == 0) return names;
  ArchiveReader reader(path_, PackedKind::Archive);
  while (reader.Next())
    if (reader.regular()) names.insert(reader.name());
  return names;
}

void SetArchive::Fail(const std::string& reason) {
  failed_ = true;
  Discard();
  throw FileError(path_, reason);
}

void SetArchive::Start() {
  const NameParts parts = PartsOf(target_);
  // The process ID in the name matches the pattern that RemoveLeftovers deletes when a later
  // process takes the lock.
  temporary_ = parts.folder + HiddenPrefix(parts.base) + std::to_string(::getpid()) + ".tmp";
  // The file is registered before it is created, so a second stop signal can remove it from its
  // first byte on.
  slot_ = RegisterTemporaryFile(temporary_);
  if (slot_ < 0) {
    // Cleared first, so that Fail's Discard does not unlink a path this call never created.
    temporary_.clear();
    Fail("its temporary file cannot be registered");
  }
  fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) {
    const int error = errno;
    // The open failed, so nothing was created: the slot and the name are dropped before Fail.
    UnregisterTemporaryFile(slot_);
    slot_ = -1;
    temporary_.clear();
    Fail(std::strerror(error));
  }
  struct statvfs system {};
  // The filesystem's fragment size replaces the 4096-byte default for the loose-file estimate,
  // unless fstatvfs fails or reports 0.
  if (::fstatvfs(fd_, &system) == 0 && system.f_frsize > 0)
    blockSize_ = static_cast<int64_t>(system.f_frsize);
  // A replaced archive keeps its permissions, as every replaced file does.
  struct stat info {};
  // Without a previous archive, the new one keeps the 0666 mode given at open, reduced by the
  // umask.
  if (::stat(target_.c_str(), &info) == 0) ::fchmod(fd_, info.st_mode & 07777);
  writer_ = la_.archive_write_new();
  if (writer_ == nullptr) Fail("no memory to write it");
  // A zip archive, or a restricted pax tar with the filter chosen by kind_.
  int result = kind_ == ArchiveKind::Zip ? la_.archive_write_set_format_zip(writer_)
                                         : la_.archive_write_set_format_pax_restricted(writer_);
  if (result == ARCHIVE_OK) {
    switch (kind_) {
      case ArchiveKind::TarGzip:
        result = la_.archive_write_add_filter_gzip(writer_);
        break;
      case ArchiveKind::TarXz:
        result = la_.archive_write_add_filter_xz(writer_);
        break;
      case ArchiveKind::TarZstd:
        result = la_.archive_write_add_filter_zstd(writer_);
        break;
      case ArchiveKind::Tar:
      case ArchiveKind::Zip:
        result = la_.archive_write_add_filter_none(writer_);
        break;
    }
  }
  // zstd's fastest level: on instance files it compresses within 1 % of the default level at
  // a third of its time (measured on 10,000 .sch files of 100 nodes).
  if (result == ARCHIVE_OK && kind_ == ArchiveKind::TarZstd)
    result = la_.archive_write_set_filter_option(writer_, "zstd", "compression-level", "1");
  // Large writes, few system calls; the archive ends where its last member does, not padded to
  // a tape record.
  if (result == ARCHIVE_OK) result = la_.archive_write_set_bytes_per_block(writer_, 1 << 20);
  if (result == ARCHIVE_OK) result = la_.archive_write_set_bytes_in_last_block(writer_, 1);
  if (result != ARCHIVE_OK) Fail(la_.archive_error_string(writer_));
  // output_ is a member, so the pointer libarchive keeps stays valid as long as the writer does;
  // WriteToFd fills writeError_ through it.
  output_ = {fd_, &writeError_, &la_};
  if (la_.archive_write_open2(writer_, &output_, nullptr, WriteToFd, nullptr, nullptr) !=
      ARCHIVE_OK)
    Fail(la_.archive_error_string(writer_));
}

void SetArchive::AddOne(const std::string& name, std::string_view bytes, int64_t mtime, int mode) {
  struct archive_entry* entry = la_.archive_entry_new();
  if (entry == nullptr) Fail("no memory to write it");
  la_.archive_entry_set_pathname(entry, name.c_str());
  la_.archive_entry_set_filetype(entry, AE_IFREG);
  la_.archive_entry_set_perm(entry, static_cast<mode_t>(mode));
  la_.archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  la_.archive_entry_set_mtime(entry, static_cast<time_t>(mtime), 0);
  int result = la_.archive_write_header(writer_, entry);
  la_.archive_entry_free(entry);
  size_t done = 0;
  // ARCHIVE_WARN or better counts as success. A data write that returns 0 or less is taken as
  // fatal, so the loop cannot spin on it.
  while (result >= ARCHIVE_WARN && done < bytes.size()) {
    const la_ssize_t n = la_.archive_write_data(writer_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      result = ARCHIVE_FATAL;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (result >= ARCHIVE_WARN) result = la_.archive_write_finish_entry(writer_);
  // errno from WriteToFd is preferred when set, since it names the system's reason for the failed
  // write.
  if (result < ARCHIVE_WARN)
    Fail(writeError_ != 0 ? std::strerror(writeError_) : la_.archive_error_string(writer_));
  // The counters grow only for members whose entry finished.
  ++members_;
  const auto size = static_cast<int64_t>(bytes.size());
  memberBytes_ += size;
  // A 5000-byte member with 4096-byte blocks counts as (5000 + 4095) / 4096 = 2 blocks, 8192
  // bytes; an empty member counts 0.
  looseBlockBytes_ += (size + blockSize_ - 1) / blockSize_ * blockSize_;
}

void SetArchive::Add(const std::vector<ArchiveMember>& members) {
  if (failed_) throw FileError(path_, "not written after an earlier failure");
  const auto start = std::chrono::steady_clock::now();
  if (writer_ == nullptr) Start();
  // All members of one call share the current time as mtime, and the umask-derived mode.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (const ArchiveMember& member : members) AddOne(member.name, member.bytes, now, memberMode_);
  // seconds_ covers Add and Commit only; time spent in CopyPrevious is not counted.
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetArchive::CopyPrevious(const std::vector<std::string>& names) {
  if (failed_) throw FileError(path_, "not written after an earlier failure");
  if (writer_ == nullptr) Start();
  // One reader is kept across calls, so copying goes forward through the old archive.
  if (!previous_) previous_ = std::make_unique<Previous>(path_);
  std::string bytes;
  for (const std::string& name : names) {
    int64_t mtime = 0;
    // These defaults stand only until Find fills them.
    int mode = 0644;
    try {
      previous_->Find(name, bytes, mtime, mode);
    } catch (const FileError& e) {
      failed_ = true;
      Discard();
      throw;
    }
    AddOne(name, bytes, mtime, mode);
  }
}

void SetArchive::Commit() {
  // A second Commit does nothing.
  if (committed_) return;
  if (failed_) throw FileError(path_, "not written after an earlier failure");
  const auto start = std::chrono::steady_clock::now();
  // A Commit with nothing added still starts, so an empty archive replaces the previous one.
  if (writer_ == nullptr) Start();
  // The reader of the old archive is closed before the rename replaces the file it reads.
  previous_.reset();
  if (la_.archive_write_close(writer_) != ARCHIVE_OK)
    Fail(writeError_ != 0 ? std::strerror(writeError_) : la_.archive_error_string(writer_));
  la_.archive_write_free(writer_);
  writer_ = nullptr;
  struct stat info {};
  // The final size is read before the descriptor closes; it becomes size_ only once the rename
  // succeeds.
  if (::fstat(fd_, &info) != 0) Fail(std::strerror(errno));
  if (::close(fd_) != 0) {
    // fd_ is reset before Fail, so Discard does not close the descriptor a second time.
    fd_ = -1;
    Fail(std::strerror(errno));
  }
  fd_ = -1;
  // The rename happens within one folder; if it fails, Fail removes the temporary file and the
  // previous archive stays.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
  // With the name and slot cleared, neither Discard in the destructor nor a stop signal touches
  // the path that has just been renamed away.
  temporary_.clear();
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
  committed_ = true;
  size_ = info.st_size;
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ArchiveEstimateLine(const SetArchive& archive) {
  // A 250-byte archive of 1000 member bytes gives "25.0 %"; with no member bytes, "0.0 %".
  const auto percent = [](int64_t part, int64_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%",
                  whole > 0 ? 100.0 * double(part) / double(whole) : 0.0);
    return std::string(text);
  };
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", archive.seconds());
  return "( archive " + Quoted(archive.path()) + ": " + std::to_string(archive.members()) +
         " members of " + std::to_string(archive.memberBytes()) + " bytes, as loose files " +
         std::to_string(archive.looseBlockBytes()) + " bytes on disk; the archive " +
         std::to_string(archive.size()) + " bytes, " +
         percent(archive.size(), archive.memberBytes()) + " of the members' bytes; " + seconds +
         " s writing it )";
}

}  // namespace veskgen::batch
