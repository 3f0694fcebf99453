// One description of a line layout serves both modes of a writer: a layout is written once as
// a template over its output, and runs either with LineText (the bytes of the lines, to the
// sink) or with LineLength (only their sizes, added up from digit counts and name widths
// without building any text). Count and Write therefore cannot disagree on a byte.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/LineSink.h"
#include "files/TextLine.h"
#include "model/NodeNames.h"

namespace veskgen {

// Characters of the decimal text of value, "-" included.
inline int32_t DecimalLength(int64_t value) {
  static constexpr uint64_t kPowers[] = {1ull,
                                         10ull,
                                         100ull,
                                         1000ull,
                                         10000ull,
                                         100000ull,
                                         1000000ull,
                                         10000000ull,
                                         100000000ull,
                                         1000000000ull,
                                         10000000000ull,
                                         100000000000ull,
                                         1000000000000ull,
                                         10000000000000ull,
                                         100000000000000ull,
                                         1000000000000000ull,
                                         10000000000000000ull,
                                         100000000000000000ull,
                                         1000000000000000000ull,
                                         10000000000000000000ull};
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  const uint64_t u = magnitude | 1;
  const int32_t t = (static_cast<int32_t>(std::bit_width(u)) * 1233) >> 12;
  return t + (u >= kPowers[t] ? 1 : 0) + (value < 0 ? 1 : 0);
}

// Letters of the name of node id at width: the width, or more for an id beyond it.
inline int32_t NameLength(int32_t width, int32_t id) {
  if (width > 5) width = 5;
  const uint32_t m = id < 1 ? 0u : static_cast<uint32_t>(id) - 1u;
  const int32_t letters = 1 + (m >= 26u) + (m >= 676u) + (m >= 17'576u) + (m >= 456'976u) +
                          (m >= 11'881'376u) + (m >= 308'915'776u);
  return letters > width ? letters : width;
}

// A piece of text repeated on many lines (a dictionary word): one of up to 16 bytes is copied
// as one fixed 16-byte move, which the layouts' Room leaves space for.
class TextPiece {
 public:
  explicit TextPiece(std::string_view text) : text_(text) {
    if (text.size() <= bytes_.size()) text.copy(bytes_.data(), text.size());
  }
  std::string_view text() const { return text_; }
  bool IsShort() const { return text_.size() <= bytes_.size(); }
  const char* bytes() const { return bytes_.data(); }

 private:
  std::string_view text_;
  std::array<char, 16> bytes_{};
};

// "AA", "AB", ... "ZZ": the names' letters two at a time.
inline constexpr std::array<char, 2 * 26 * 26> kLetterPairs = [] {
  std::array<char, 2 * 26 * 26> pairs{};
  for (int32_t i = 0; i < 26 * 26; ++i) {
    pairs[static_cast<size_t>(2 * i)] = NameLetters[i / 26];
    pairs[static_cast<size_t>(2 * i + 1)] = NameLetters[i % 26];
  }
  return pairs;
}();

// The lines as text, built in place in the sink's buffer (or, for a line too long for it, in
// the scratch line): pieces are copied without bounds checks, so the layout first declares,
// through Room, the most one of its lines can take.
class LineText {
 public:
  LineText(LineSink& sink, LineBuilder& line) : sink_(sink), line_(line) {}

  void Room(size_t bytes) {
    room_ = bytes;
    inPlace_ = LineSink::FitsBuffer(bytes);
    Start();
  }
  void Text(std::string_view text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
  }
  void Text(const TextPiece& piece) {
    if (piece.IsShort()) {
      std::memcpy(out_, piece.bytes(), 16);
      out_ += piece.text().size();
    } else {
      Text(piece.text());
    }
  }
  void Char(char c) { *out_++ = c; }
  void Int(int32_t value) { out_ = std::to_chars(out_, out_ + 11, value).ptr; }
  void Int(int64_t value) { out_ = std::to_chars(out_, out_ + 20, value).ptr; }
  // A weight as the Vesk data show it: "+7", "-3", nothing for 0.
  void SignedWeight(int32_t value) {
    if (value > 0) *out_++ = '+';
    if (value != 0) Int(value);
  }
  // Name letters are base-26 digits with "A" as zero, so padding is leading zeros; they are
  // written two at a time from the right.
  void Name(int32_t width, int32_t id) {
    int32_t left = NameLength(width, id);
    uint32_t m = id < 1 ? 0u : static_cast<uint32_t>(id) - 1u;
    out_ += left;
    char* p = out_;
    for (; left >= 2; left -= 2) {
      p -= 2;
      std::memcpy(p, &kLetterPairs[2 * (m % 676)], 2);
      m /= 676;
    }
    if (left == 1) p[-1] = NameLetters[m % 26];
  }
  void EndLine() {
    if (inPlace_) {
      sink_.EndLineAt(out_);
    } else {
      sink_.EmitLine(std::string_view(begin_, static_cast<size_t>(out_ - begin_)));
    }
    Start();
  }

 private:
  void Start() { begin_ = out_ = inPlace_ ? sink_.LineRoom(room_) : line_.Reserve(room_); }

  LineSink& sink_;
  LineBuilder& line_;
  size_t room_ = 0;
  bool inPlace_ = false;
  char* begin_ = nullptr;
  char* out_ = nullptr;
};

// The sizes of the lines, line ends included.
class LineLength {
 public:
  explicit LineLength(int32_t lineEndSize = 2) : lineEndSize_(lineEndSize) {}
  void Room(size_t) {}
  void Text(std::string_view text) { bytes_ += static_cast<int64_t>(text.size()); }
  void Text(const TextPiece& piece) { Text(piece.text()); }
  void Char(char) { ++bytes_; }
  void Int(int64_t value) { bytes_ += DecimalLength(value); }
  // Without branches: weight signs are random, so branches would mispredict.
  void SignedWeight(int32_t value) {
    bytes_ += (value > 0 ? 1 : 0) + (value != 0 ? DecimalLength(value) : 0);
  }
  void Name(int32_t width, int32_t id) { bytes_ += NameLength(width, id); }
  void EndLine() { bytes_ += lineEndSize_; }
  int64_t bytes() const { return bytes_; }

 private:
  int64_t bytes_ = 0;
  int32_t lineEndSize_;
};

// Runs layout(out) with the output of the sink's mode.
template <typename Layout>
void EmitLayout(LineSink& sink, LineBuilder& line, Layout&& layout) {
  if (sink.mode() == OutputMode::Count) {
    LineLength length(sink.LineEndSize());
    layout(length);
    sink.AddCounted(length.bytes());
  } else {
    LineText text(sink, line);
    layout(text);
  }
}

}  // namespace veskgen
