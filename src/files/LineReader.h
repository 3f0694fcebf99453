// Reads a text file line by line, whatever it holds: CR LF, LF and a lone CR end a line, a
// last line without an end counts, and bytes are taken as they are. A line longer than the
// limit is cut there and flagged, so a file of one endless line cannot exhaust memory.
// Only regular files and pipes are read: a device (/dev/zero, a terminal) is refused before
// it is opened, since it may never end. A pipe may wait for its writer or never end; a stop
// request (FileStop.h) ends its reading with FileInterrupted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace veskgen {

class LineReader {
 public:
  static constexpr size_t kDefaultLineLimit = size_t{16} << 20;
  static constexpr const char* kNotFileOrPipe = "not a regular file or pipe";

  // Fills room with up to size bytes and returns how many; 0 at the end. Throws FileError.
  using Source = std::function<size_t(char* room, size_t size)>;

  // Opens fileName for reading; throws FileError when it cannot be opened or is neither a
  // regular file nor a pipe (kNotFileOrPipe).
  explicit LineReader(const std::string& fileName, size_t lineLimit = kDefaultLineLimit);
  // Reads what source gives (an archive's member, say); name is for messages.
  LineReader(std::string name, Source source, size_t lineLimit = kDefaultLineLimit);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  // The next line without its end; false at the end of the file. Throws FileError on a
  // read error (a folder, a device that fails).
  bool Next(std::string& line);
  // The last line returned was longer than the limit and was cut.
  bool cut() const { return cut_; }
  // The last line returned ended with the file, without a line end.
  bool unended() const { return unended_; }

 private:
  bool Fill();

  std::string fileName_;
  size_t lineLimit_;
  int fd_ = -1;
  Source source_;  // instead of fd_
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool pipe_ = false;
  bool atEnd_ = false;
  bool skipLf_ = false;  // the previous line ended with CR; an LF right after it belongs to it
  bool cut_ = false;
  bool unended_ = false;
};

}  // namespace veskgen
