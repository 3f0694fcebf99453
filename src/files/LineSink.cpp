/*
 * The constructors choose the mode, and only a Write sink gets a buffer. Flush hands the buffered
 * bytes to memory or to the AtomicFile, and Close flushes before it commits.
 */
#include "files/LineSink.h"

namespace veskgen {

LineSink::LineSink() : mode_(OutputMode::Count) {}

LineSink::LineSink(const std::string& fileName, AtomicFile::Existing existing)
    : mode_(OutputMode::Write), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  file_.emplace(fileName, existing);
}

LineSink::LineSink(std::string& memory)
    : mode_(OutputMode::Write),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      memory_(&memory) {}

LineSink::~LineSink() = default;

void LineSink::Flush() {
  if (used_ == 0) return;
  const size_t size = used_;
  // Zeroed before the write, so the buffer counts as empty even if WriteAll throws.
  used_ = 0;
  WriteAll(buffer_.get(), size);
}

bool LineSink::Close() {
  if (mode_ == OutputMode::Count) return true;
  Flush();
  // A memory sink has nothing to commit; a file sink returns Commit's answer.
  return memory_ != nullptr || file_->Commit();
}

}  // namespace veskgen
