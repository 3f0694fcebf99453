// Wheel movement in whole notches (120 units each): wheels and touch pads that report finer
// steps move the views at the rate of a notched wheel. A turn the other way starts afresh.
#pragma once

#include <cstdint>

namespace veskgen {

class WheelNotches {
 public:
  // The whole notches that delta completes; positive away from the user.
  int32_t Take(int32_t delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    rest_ += delta;
    const int32_t notches = rest_ / kNotch;
    rest_ -= notches * kNotch;
    return notches;
  }

 private:
  static constexpr int32_t kNotch = 120;
  int32_t rest_ = 0;
};

}  // namespace veskgen
