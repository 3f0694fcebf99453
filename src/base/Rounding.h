// Every rounding of a real to an integer goes through here: halves go to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>

namespace veskgen {

inline int64_t RoundHalfEven(double x) {
  // nearbyint follows the current rounding mode, which the program never changes from
  // round-to-nearest-even.
  return static_cast<int64_t>(std::nearbyint(x));
}

}  // namespace veskgen
