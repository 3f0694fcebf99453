// The colours of relation classes and bandits, shared by the relation table, its colour key and
// the graph view, and the other named colours of the table.
#pragma once

#include <cstdint>

#include "views/Canvas.h"

namespace veskgen {

inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kMediumGrey{160, 160, 164};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb BanditColour{255, 204, 0};

// Black for any code that is not a relation class.
constexpr Rgb ClassColour(int32_t relationClass) {
  switch (relationClass) {
    case 0:
      return kAqua;
    case 1:
      return kMediumGrey;
    case 2:
      return kGreen;
    case 4:
      return kNavy;
    case 6:
      return kTeal;
    case 8:
      return kRed;
    default:
      return kBlack;
  }
}

// Codes that ClassColour maps to a class colour; other codes leave a cell's colour unchanged.
constexpr bool IsClassCode(int32_t code) {
  return code == 0 || code == 1 || code == 2 || code == 4 || code == 6 || code == 8;
}

}  // namespace veskgen
