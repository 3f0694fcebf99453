#include "model/NodeNames.h"

#include <algorithm>
#include <charconv>

namespace veskgen {

int32_t NameWidthFor(int32_t n) {
  if (n <= 17'575) return 3;
  if (n <= 456'975) return 4;
  return 5;
}

int NodeNameTo(char* out, int32_t width, int32_t id) {
  if (width > 5) width = 5;
  uint32_t m = id < 1 ? 0u : static_cast<uint32_t>(id) - 1u;
  char digits[8];
  int n = 0;
  do {
    digits[n++] = NameLetters[m % 26];
    m /= 26;
  } while (m > 0);
  int len = 0;
  for (int pad = width - n; pad > 0; --pad) out[len++] = 'A';
  while (n > 0) out[len++] = digits[--n];
  return len;
}

std::string NodeName(int32_t width, int32_t id) {
  char buffer[16];
  return std::string(buffer, NodeNameTo(buffer, width, id));
}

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
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return GroupThousands(std::string_view(buffer, end - buffer));
}

}  // namespace veskgen
