// How the levels of the layout sit against the widest level: the generator lays a network out
// with it, and the graph view rewrites the rows by the same rule when the alignment changes.
#pragma once

#include <cstdint>

namespace veskgen {

enum class LevelAlignment : int8_t { Top, Centre, Bottom };

// The rows a level of the layout moves down, given the rows it leaves free beside the widest.
constexpr int64_t AlignmentOffset(LevelAlignment alignment, int64_t spare) {
  switch (alignment) {
    case LevelAlignment::Top:
      return 0;
    case LevelAlignment::Centre:
      return spare / 2;
    case LevelAlignment::Bottom:
      return spare;
  }
  return 0;
}

}  // namespace veskgen
