// The one file a set writes its instances' files into with --archive: a tar (plain, gzip, xz,
// zstd) or zip archive through libarchive, chosen by the name. Locked for the whole set (a
// second process naming it is refused), written under a temporary name beside it and renamed
// over the name only by Commit, so every reader meets the previous archive or a complete one;
// uncommitted (a failed write, a full disk, a second stop signal), the previous archive stays
// exactly as it was. Members go in whole, in the order added; one object belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

struct archive;

#include "app/batch/ArchiveNames.h"

namespace veskgen::batch {

struct LibArchive;

// An archive that may not be written now: another process writes it.
struct ArchiveRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One file of an instance as it goes into the archive.
struct ArchiveMember {
  std::string name;
  std::string bytes;
};

class SetArchive {
 public:
  // Locks the name and removes the temporary archives of processes that ended; nothing is
  // written yet. Throws ArchiveRefused or FileError.
  explicit SetArchive(std::string path);
  SetArchive(const SetArchive&) = delete;
  SetArchive& operator=(const SetArchive&) = delete;
  ~SetArchive();

  const std::string& path() const { return path_; }
  const std::vector<std::string>& removedLeftovers() const { return removedLeftovers_; }

  // The member names of the archive there now (none when there is none, or it is empty).
  // Throws FileError when it cannot be read whole.
  std::unordered_set<std::string> PreviousMembers() const;

  // Appends members, each with the bytes given; the first call starts the temporary archive.
  // Throws FileError naming the archive; after one, the archive takes nothing more.
  void Add(const std::vector<ArchiveMember>& members);
  // Appends members of the previous archive as they stand there, in the order named.
  void CopyPrevious(const std::vector<std::string>& names);

  // Closes the temporary archive and puts it in place of the name. Throws FileError (then the
  // previous archive stays).
  void Commit();

  bool failed() const { return failed_; }
  // Where the archive's bytes go, for libarchive's write callback.
  struct Output {
    int fd = -1;
    int* error = nullptr;  // the system's reason of a failed write
    const LibArchive* la = nullptr;
  };
  // What went in: members, their bytes (those the loose files would hold), and the seconds
  // spent putting them in.
  int64_t members() const { return members_; }
  int64_t memberBytes() const { return memberBytes_; }
  double seconds() const { return seconds_; }
  // What the members would take on disk as loose files, each rounded up to the blocks of the
  // archive's file system.
  int64_t looseBlockBytes() const { return looseBlockBytes_; }
  // The size of the committed archive.
  int64_t size() const { return size_; }

 private:
  class Previous;
  void Lock();
  void RemoveLeftovers();
  void Start();
  void AddOne(const std::string& name, std::string_view bytes, int64_t mtime, int mode);
  [[noreturn]] void Fail(const std::string& reason);
  void Discard() noexcept;

  const LibArchive& la_;
  std::string path_;      // as given, for messages
  std::string target_;    // its links followed
  std::string lockName_;  // ".NAME.lock" beside it
  int lockFd_ = -1;
  ArchiveKind kind_;
  int memberMode_ = 0644;
  std::string temporary_;
  int slot_ = -1;
  int fd_ = -1;
  struct archive* writer_ = nullptr;
  int writeError_ = 0;  // the system's reason of a failed write
  Output output_;
  std::unique_ptr<Previous> previous_;
  bool failed_ = false;
  bool committed_ = false;
  int64_t members_ = 0;
  int64_t memberBytes_ = 0;
  double seconds_ = 0;
  int64_t size_ = 0;
  int64_t blockSize_ = 4096;
  int64_t looseBlockBytes_ = 0;
  std::vector<std::string> removedLeftovers_;
};

// The --estimate line of a committed archive: the members' bytes as loose files beside its size
// and the time spent writing it.
std::string ArchiveEstimateLine(const SetArchive& archive);

}  // namespace veskgen::batch
