// Letter names of nodes (AAA is node 1) and dot-grouped number text for the screen. The name
// rule lives here once: the screen, the report and every file writer (and the writers' byte
// counts) take their names from NodeNameTo and NodeNameLength.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace veskgen {

inline constexpr char NameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// "AA", "AB", ... "ZZ": the names' letters two at a time.
inline constexpr std::array<char, 2 * 26 * 26> kLetterPairs = [] {
  std::array<char, 2 * 26 * 26> pairs{};
  for (int32_t i = 0; i < 26 * 26; ++i) {
    pairs[static_cast<size_t>(2 * i)] = NameLetters[i / 26];
    pairs[static_cast<size_t>(2 * i + 1)] = NameLetters[i % 26];
  }
  return pairs;
}();

int32_t NameWidthFor(int32_t n);

// Letters of the name of node id at width (at most 5): the width, or more for an id beyond it.
inline int32_t NodeNameLength(int32_t width, int32_t id) {
  if (width > 5) width = 5;
  const uint32_t m = id < 1 ? 0u : static_cast<uint32_t>(id) - 1u;
  const int32_t letters = 1 + (m >= 26u) + (m >= 676u) + (m >= 17'576u) + (m >= 456'976u) +
                          (m >= 11'881'376u) + (m >= 308'915'776u);
  return letters > width ? letters : width;
}

// Writes the name of node id into out (at least 8 bytes) and returns its length; for hot
// loops. Name letters are base-26 digits of id - 1 with "A" as zero, so padding to the width
// is leading zeros; they are written two at a time from the right.
inline int NodeNameTo(char* out, int32_t width, int32_t id) {
  const int32_t length = NodeNameLength(width, id);
  int32_t left = length;
  uint32_t m = id < 1 ? 0u : static_cast<uint32_t>(id) - 1u;
  char* p = out + length;
  for (; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, &kLetterPairs[2 * (m % 676)], 2);
    m /= 676;
  }
  if (left == 1) p[-1] = NameLetters[m % 26];
  return length;
}

std::string NodeName(int32_t width, int32_t id);
std::string GroupThousands(std::string_view text);
// The decimal text of value passed through GroupThousands.
std::string Grouped(int64_t value);

}  // namespace veskgen
