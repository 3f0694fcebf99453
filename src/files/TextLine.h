// Building the lines of a file: text and plain decimal numbers (leading "-", no grouping).
// A writer keeps one LineBuilder and reuses it, so a line costs no allocation once warm and
// each piece is an inline copy into the buffer.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen {

class LineBuilder {
 public:
  LineBuilder() { Grow(256); }

  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }

  LineBuilder& operator=(std::string_view text) {
    size_ = 0;
    return *this += text;
  }
  LineBuilder& operator+=(std::string_view text) {
    char* out = Room(text.size());
    std::memcpy(out, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  LineBuilder& operator+=(const char* text) { return *this += std::string_view(text); }
  LineBuilder& operator+=(const std::string& text) { return *this += std::string_view(text); }
  LineBuilder& operator+=(char c) {
    *Room(1) = c;
    ++size_;
    return *this;
  }
  void assign(const char* text, size_t length) { *this = std::string_view(text, length); }
  // Empties the line and returns its start, with room for bytes behind it.
  char* Reserve(size_t bytes) {
    size_ = 0;
    return Room(bytes);
  }

  void AppendInt(int64_t value) {
    char* out = Room(20);
    size_ = static_cast<size_t>(std::to_chars(out, out + 20, value).ptr - data_.get());
  }
  void AppendName(int32_t width, int32_t id) {
    char* out = Room(16);
    size_ += static_cast<size_t>(NodeNameTo(out, width, id));
  }

 private:
  char* Room(size_t n) {
    if (size_ + n > capacity_) Grow(size_ + n);
    return data_.get() + size_;
  }
  void Grow(size_t needed) {
    size_t capacity = capacity_ == 0 ? 256 : capacity_;
    while (capacity < needed) capacity *= 2;
    auto bigger = std::make_unique<char[]>(capacity);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

inline void AppendInt(LineBuilder& line, int64_t value) {
  line.AppendInt(value);
}
inline void AppendName(LineBuilder& line, int32_t width, int32_t id) {
  line.AppendName(width, id);
}

// The nodes a writer visits: those of the network on show, never beyond the store (a test
// store smaller than its network must not make a writer overrun).
inline int32_t NodesToWrite(const ModelState& state) {
  const int32_t n = state.N();
  return n < state.store.Capacity() ? n : state.store.Capacity();
}

inline void AppendBool(LineBuilder& line, bool value) {
  line += value ? "true" : "false";
}

// q hundredths as "q div 100" "." two digits: 305 -> 3.05, 7500 -> 75.00.
inline void AppendHundredths(LineBuilder& line, int64_t q) {
  if (q < 0) {
    line += '-';
    q = -q;
  }
  AppendInt(line, q / 100);
  const int64_t cents = q % 100;
  line += '.';
  line += static_cast<char>('0' + cents / 10);
  line += static_cast<char>('0' + cents % 10);
}

}  // namespace veskgen
