// Letter names of nodes (AAA is node 1) and dot-grouped number text for the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veskgen {

inline constexpr char NameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int32_t NameWidthFor(int32_t n);
std::string NodeName(int32_t width, int32_t id);
// Writes the name into out (at least 8 bytes) and returns its length; for hot loops.
int NodeNameTo(char* out, int32_t width, int32_t id);
std::string GroupThousands(std::string_view text);
// The decimal text of value passed through GroupThousands.
std::string Grouped(int64_t value);

}  // namespace veskgen
