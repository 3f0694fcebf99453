// Comparisons of ASCII text that every layer may need (file extensions, keys).
#pragma once

#include <string_view>

namespace veskgen {

// Equal when only the case of the letters A-Z differs.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace veskgen
