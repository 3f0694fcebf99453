#include "files/LineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/FileError.h"

namespace veskgen {

namespace {
constexpr size_t kChunk = size_t{1} << 16;
}

LineReader::LineReader(const std::string& fileName, size_t lineLimit)
    : fileName_(fileName), lineLimit_(lineLimit) {
  fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FileError::FromErrno(fileName, errno);
  buffer_ = std::make_unique<char[]>(kChunk);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError::FromErrno(fileName_, errno);
    }
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    if (n == 0) atEnd_ = true;
    return n > 0;
  }
}

bool LineReader::Next(std::string& line) {
  line.clear();
  cut_ = false;
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) return any;
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[begin_] == '\n') {
        ++begin_;
        continue;
      }
    }
    any = true;
    const char* start = buffer_.get() + begin_;
    const size_t available = end_ - begin_;
    size_t k = 0;
    while (k < available && start[k] != '\r' && start[k] != '\n') ++k;
    const size_t room = lineLimit_ - line.size();
    if (k > room) cut_ = true;
    line.append(start, k < room ? k : room);
    begin_ += k;
    if (k < available) {
      skipLf_ = start[k] == '\r';
      ++begin_;
      return true;
    }
  }
}

}  // namespace veskgen
