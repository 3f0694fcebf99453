// The one line sink of every export writer. In Write mode each line goes to the output file
// with CR LF (or LF, for formats read elsewhere) through a large buffer; in Count mode nothing
// is written and CountedSize adds up the bytes the file would hold (text is bytes, so the
// count is exact).
// Every file goes through an AtomicFile (or, for an archive's member, into memory): the buffer is
// allocated first, the temporary file is created at the first flush (after a writer's own set-up),
// and Close puts it in place of the target. A failed write or close raises FileError, a stop
// request FileInterrupted; a sink destroyed before Close (an exception unwound it) leaves the
// previous file untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/AtomicFile.h"

namespace veskgen {

enum class OutputMode { Write, Count };

class LineSink {
 public:
  // A Count sink.
  LineSink();
  // A Write sink that replaces fileName (or, with Existing::Keep, creates it only where no
  // file of that name exists). Throws std::bad_alloc; file errors come at the first flush.
  explicit LineSink(const std::string& fileName,
                    AtomicFile::Existing existing = AtomicFile::Existing::Replace);
  // A Write sink whose bytes are appended to memory instead of a file (which must outlive it).
  explicit LineSink(std::string& memory);
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;
  ~LineSink();

  OutputMode mode() const { return mode_; }
  // Ends every line with LF alone from here on, in either mode.
  void UseLfLineEnds() {
    lineEnd_ = '\n';
    lineEndSize_ = 1;
  }
  int32_t LineEndSize() const { return lineEndSize_; }
  // Bytes emitted so far, line ends included, in either mode.
  int64_t CountedSize() const { return countedSize_; }

  void EmitLine(std::string_view text) {
    countedSize_ += static_cast<int64_t>(text.size()) + lineEndSize_;
    if (mode_ == OutputMode::Count) return;
    if (text.size() + 2 > kBufferSize - used_) {
      Flush();
      if (text.size() + 2 > kBufferSize) {
        WriteAll(text.data(), text.size());
        WriteAll("\r\n" + (2 - lineEndSize_), static_cast<size_t>(lineEndSize_));
        return;
      }
    }
    char* out = buffer_.get() + used_;
    text.copy(out, text.size());
    out[text.size()] = lineEnd_;
    out[text.size() + 1] = '\n';
    used_ += text.size() + static_cast<size_t>(lineEndSize_);
  }

  // Write mode, for a line built in place: whether a line of maxLength bytes fits the buffer,
  // where to build it (room for maxLength bytes), and its end once built.
  static bool FitsBuffer(size_t maxLength) { return maxLength + 2 <= kBufferSize; }
  char* LineRoom(size_t maxLength) {
    if (maxLength + 2 > kBufferSize - used_) Flush();
    return buffer_.get() + used_;
  }
  void EndLineAt(char* end) {
    const size_t size = static_cast<size_t>(end - (buffer_.get() + used_));
    end[0] = lineEnd_;
    end[1] = '\n';
    used_ += size + static_cast<size_t>(lineEndSize_);
    countedSize_ += static_cast<int64_t>(size) + lineEndSize_;
  }

  // Count mode: adds bytes of lines measured without being emitted.
  void AddCounted(int64_t bytes) { countedSize_ += bytes; }

  // Writes what is buffered and puts the file in place; throws FileError if anything fails.
  // False only when Existing::Keep found the file there (then nothing was written).
  bool Close();

 private:
  static constexpr size_t kBufferSize = size_t{1} << 20;

  void Flush();
  void WriteAll(const char* data, size_t size) {
    if (memory_ != nullptr)
      memory_->append(data, size);
    else
      file_->Write(data, size);
  }

  OutputMode mode_;
  int64_t countedSize_ = 0;
  // The first byte of the line end and its length: "\r" and 2 for CR LF, "\n" and 1 for LF.
  // Both bytes are stored either way, so the line end costs no branch; only lineEndSize_ count.
  char lineEnd_ = '\r';
  int32_t lineEndSize_ = 2;
  std::unique_ptr<char[]> buffer_;
  std::optional<AtomicFile> file_;
  std::string* memory_ = nullptr;
  size_t used_ = 0;
};

}  // namespace veskgen
