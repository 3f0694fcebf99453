// The one exception type of file input and output: the file's name and the system's reason.
// Raised by every reader and writer of this folder; caught where the command began.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace veskgen {

class FileError : public std::runtime_error {
 public:
  FileError(std::string fileName, std::string reason);
  // Builds the reason from an errno value.
  static FileError FromErrno(std::string fileName, int errorNumber);

  const std::string& fileName() const { return fileName_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string fileName_;
  std::string reason_;
};

// Work on a file given up because a stop was requested (FileStop.h); nothing of it was kept.
class FileInterrupted : public FileError {
 public:
  explicit FileInterrupted(std::string fileName) : FileError(std::move(fileName), "interrupted") {}
};

}  // namespace veskgen
