// The one exception type of file input and output: the file's name and the system's reason.
// Raised by every reader and writer of this folder; caught where the command began.
#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace veskgen
