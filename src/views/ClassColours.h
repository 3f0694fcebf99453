// The colours of the relation classes and of the bandit mark, shared by the relation table
// and the graph view so that both windows colour a relation alike.
#pragma once

#include <cstdint>

#include "views/Canvas.h"

namespace veskgen {

inline constexpr Rgb ClassColour(int32_t relationClass) {
  switch (relationClass) {
    case 0:
      return Rgb{0, 255, 255};  // can be determinant: aqua
    case 1:
      return Rgb{160, 160, 164};  // effectless: medium grey
    case 2:
      return Rgb{0, 128, 0};  // determinant late: green
    case 4:
      return Rgb{0, 0, 128};  // determinant early: navy
    case 6:
      return Rgb{0, 128, 128};  // determinant early and late: teal
    case 8:
      return Rgb{255, 0, 0};  // critical: red
    default:
      return Rgb{0, 0, 0};
  }
}

inline constexpr Rgb BanditColour() {
  return Rgb{255, 204, 0};
}

}  // namespace veskgen
