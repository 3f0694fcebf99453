/*
 * Linear searches over indices 1..22 of PacingSteps, e.g. PacingIndexAbove(7) returns 4 (value 10)
 * and PacingIndexBelow(7) returns 3 (value 5).
 */
#include "model/Pacing.h"

namespace veskgen {

int32_t PacingIndexOf(int64_t value) {
  for (int32_t i = 1; i <= 22; ++i)
    if (PacingSteps[i] == value) return i;
  return 0;
}

int32_t PacingIndexAbove(int64_t value) {
  for (int32_t i = 1; i <= 21; ++i)
    if (PacingSteps[i] > value) return i;
  return 22;
}

int32_t PacingIndexBelow(int64_t value) {
  for (int32_t i = 22; i >= 2; --i)
    if (PacingSteps[i] < value) return i;
  return 1;
}

}  // namespace veskgen
