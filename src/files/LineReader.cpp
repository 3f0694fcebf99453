#include "files/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/FileError.h"
#include "files/FileStop.h"

namespace veskgen {

namespace {
constexpr size_t kChunk = size_t{1} << 16;

// A folder shows as the system's own refusal; anything else that is no file or pipe is
// refused by name.
void RequireFileOrPipe(const std::string& fileName, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw FileError::FromErrno(fileName, EISDIR);
  if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
    throw FileError(fileName, LineReader::kNotFileOrPipe);
}

}  // namespace

LineReader::LineReader(const std::string& fileName, size_t lineLimit)
    : fileName_(fileName), lineLimit_(lineLimit) {
  buffer_ = std::make_unique<char[]>(kChunk);
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) throw FileError::FromErrno(fileName, errno);
  RequireFileOrPipe(fileName, info);
  // A named pipe without a writer blocks here until one comes or a signal arrives; a stop
  // requested before would not interrupt the wait.
  if (S_ISFIFO(info.st_mode) && FileStopRequested()) throw FileInterrupted(fileName);
  for (;;) {
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) break;
    if (errno != EINTR) throw FileError::FromErrno(fileName, errno);
    if (FileStopRequested()) throw FileInterrupted(fileName);
  }
  // The name may have been given to something else between the two looks. A constructor
  // that throws runs no destructor, so the descriptor is closed here.
  try {
    if (::fstat(fd_, &info) != 0) throw FileError::FromErrno(fileName, errno);
    RequireFileOrPipe(fileName, info);
    pipe_ = S_ISFIFO(info.st_mode);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

LineReader::LineReader(std::string name, Source source, size_t lineLimit)
    : fileName_(std::move(name)), lineLimit_(lineLimit), source_(std::move(source)) {
  buffer_ = std::make_unique<char[]>(kChunk);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (source_) {
    begin_ = 0;
    end_ = source_(buffer_.get(), kChunk);
    atEnd_ = end_ == 0;
    return end_ > 0;
  }
  for (;;) {
    // A regular file ends; a pipe may not, so a stop ends its reading between chunks.
    if (pipe_ && FileStopRequested()) throw FileInterrupted(fileName_);
    const ssize_t n = ::read(fd_, buffer_.get(), kChunk);
    if (n < 0) {
      if (errno != EINTR) throw FileError::FromErrno(fileName_, errno);
      if (FileStopRequested()) throw FileInterrupted(fileName_);
      continue;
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
  unended_ = false;
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      unended_ = any;
      return any;
    }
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
