/*
 * Picks the name width for a node count, wraps NodeNameTo into strings, and inserts dots between
 * groups of three digits.
 */
#include "model/NodeNames.h"

#include <algorithm>
#include <charconv>

namespace veskgen {

// The limits are one below 26^3 and 26^4; any larger n gets width 5.
int32_t NameWidthFor(int32_t n) {
  if (n <= 17'575) return 3;
  if (n <= 456'975) return 4;
  return 5;
}

std::string NodeName(int32_t width, int32_t id) {
  char buffer[16];
  return std::string(buffer, NodeNameTo(buffer, width, id));
}

// Copies from the right and adds a dot after every third digit unless that group reached the front
// or the minus sign, e.g. "-123456" becomes "-123.456".
std::string GroupThousands(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 3);
  int copied = 0;
  const bool negative = !text.empty() && text.front() == '-';
  for (size_t i = text.size(); i-- > 0;) {
    result.push_back(text[i]);
    if (++copied == 3) {
      copied = 0;
      const bool first = i == 0;
      const bool firstDigit = negative && i == 1;
      if (!first && !firstDigit) result.push_back('.');
    }
  }
  std::reverse(result.begin(), result.end());
  return result;
}

std::string Grouped(int64_t value) {
  // Room for the 20 characters of the most negative int64.
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return GroupThousands(std::string_view(buffer, end - buffer));
}

}  // namespace veskgen
