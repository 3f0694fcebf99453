#include "files/LineSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileError.h"

namespace veskgen {

LineSink::LineSink() : mode_(OutputMode::Count) {}

LineSink::LineSink(const std::string& fileName, OnFailure onFailure)
    : mode_(OutputMode::Write), fileName_(fileName), onFailure_(onFailure) {
  fd_ = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FileError::FromErrno(fileName, errno);
  // Only a regular file is ours to delete; a device or a pipe named as output stays.
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) onFailure_ = OnFailure::KeepWritten;
  // Left uninitialised: a small file then touches only the pages it fills.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

LineSink::~LineSink() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (onFailure_ == OnFailure::Remove) ::unlink(fileName_.c_str());
}

void LineSink::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void LineSink::Flush() {
  if (used_ == 0) return;
  const size_t size = used_;
  used_ = 0;
  WriteAll(buffer_.get(), size);
}

void LineSink::Fail(int errorNumber) {
  throw FileError::FromErrno(fileName_, errorNumber);
}

void LineSink::Close() {
  if (mode_ == OutputMode::Count || fd_ < 0) return;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    if (onFailure_ == OnFailure::Remove) ::unlink(fileName_.c_str());
    Fail(error);
  }
}

}  // namespace veskgen
