// Appending pieces of a file line: text and plain decimal numbers (leading "-", no grouping).
// A writer keeps one line buffer and reuses it, so a line costs no allocation once warm.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen {

inline void AppendInt(std::string& line, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
}

inline void AppendName(std::string& line, int32_t width, int32_t id) {
  char name[16];
  line.append(name, NodeNameTo(name, width, id));
}

// The nodes a writer visits: NumberOfNodes, never beyond the store (settings edited after a
// generation, or a test store smaller than the settings, must not make a writer overrun).
inline int32_t NodesToWrite(const ModelState& state) {
  const int32_t n = state.settings.NumberOfNodes;
  return n < state.store.Capacity() ? n : state.store.Capacity();
}

inline void AppendBool(std::string& line, bool value) {
  line += value ? "true" : "false";
}

// q hundredths as "q div 100" "." two digits: 305 -> 3.05, 7500 -> 75.00.
inline void AppendHundredths(std::string& line, int64_t q) {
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
