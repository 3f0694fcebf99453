// Replacing a file whole or not at all. The bytes go to a temporary file beside the target
// (same folder, so the rename cannot cross file systems), which is created at the first
// write, closed and renamed over the target by Commit. On any failure, on a stop request
// (FileStop.h) and when the object dies uncommitted, the temporary file is removed and the
// previous file stays exactly as it was. The temporary file is registered (TemporaryFiles.h)
// while it exists, so a signal handler can remove it too. A target that does not exist yet is
// written, where the file system allows, as a file without a name that takes the target's
// name whole at Commit: nothing shows in the folder before, and nothing stays after a kill.
// Symbolic links are followed: the file they lead to is replaced, the link stays. A target
// that exists and is no regular file (a device, a pipe) is written in place, since there is
// nothing to keep, and so is the file standard output or standard error leads to (see
// WrittenInPlace). A replaced file keeps its permissions; one the caller may not write is
// refused as before. Thread-safe across objects; one object belongs to one thread.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace veskgen {

class AtomicFile {
 public:
  // What Commit does when the target exists: replace it, or keep it and write nothing.
  enum class Existing { Replace, Keep };

  // Opens nothing yet.
  explicit AtomicFile(std::string fileName, Existing existing = Existing::Replace);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Appends bytes; the first call creates the temporary file. Throws FileError naming the
  // target with the system's reason, or FileInterrupted on a stop request.
  void Write(const char* data, size_t size);
  // Puts the written bytes in place of the target. False only for Existing::Keep when the
  // target exists (nothing is written then). Throws as Write does.
  bool Commit();

  const std::string& fileName() const { return fileName_; }

 private:
  void Open();
  bool OpenUnnamed(const std::string& folder);
  void OpenInPlace();
  template <typename Make>
  void MakeTemporary(const std::string& folder, Make make);
  bool CommitUnnamed();
  void Discard() noexcept;
  [[noreturn]] void Fail(int errorNumber);
  [[noreturn]] void Interrupt();

  std::string fileName_;  // as the caller named it, for messages
  Existing existing_;
  std::string target_;     // fileName_ with its links followed
  std::string temporary_;  // while it exists
  int slot_ = -1;          // its registration
  int fd_ = -1;
  bool inPlace_ = false;
  bool unnamed_ = false;  // fd_ is a file without a name yet
  bool committed_ = false;
};

// Whether fileName is written in place rather than replaced: a device, a pipe or a socket
// (links followed, those of /proc and /dev/fd included), or the file that standard output or
// standard error leads to. For the last, *sharedFd (when asked for) is a new descriptor of that
// stream, so the bytes go after what the program wrote there and never over it; otherwise it is
// -1 and the name is opened. A regular file of its own, a folder or a missing name: false.
bool WrittenInPlace(const std::string& fileName, int* sharedFd = nullptr);

// The file a write to fileName replaces: fileName with its symbolic links followed (the
// last name may not exist). Throws FileError for a loop or an unreadable path.
std::string WriteTarget(const std::string& fileName);
// The same, with what the target is: info filled and true when it exists, false when not.
std::string WriteTarget(const std::string& fileName, struct stat& info, bool& exists);

}  // namespace veskgen
