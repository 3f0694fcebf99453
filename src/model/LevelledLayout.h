// How the levels of the layout sit against the widest level: the generator lays a network out
// by AlignmentOffset, and RealignLevels rewrites the rows by the same rule when the user
// changes the alignment in the graph view.
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;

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

// Rewrites every node's row so that each level starts at row 1 and is aligned by alignMode
// within the largest level: on a layout the generator made, the layout it would have made
// with that alignment. Levels and entry 0 of Layout stay as they are. A user command, not a
// drawing loop: it allocates its two tables of the levels.
void RealignLevels(ModelState& s);

}  // namespace veskgen
