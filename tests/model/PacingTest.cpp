/*
 * Checks lookups in the pacing table: PacingIndexOf gives an exact match's index or 0, and
 * PacingIndexAbove and PacingIndexBelow give the nearest strictly larger or smaller entry, clamped
 * to indices 1 to 22.
 */
#include <gtest/gtest.h>

#include "model/Pacing.h"

namespace veskgen {
namespace {

TEST(Pacing, IndexSearches) {
  EXPECT_EQ(PacingIndexOf(150), 0);
  EXPECT_EQ(PacingIndexOf(100), 7);
  for (auto [v, i] :
       {std::pair{0, 1}, {-5, 1}, {100, 8}, {150, 8}, {5'000'000, 22}, {9'000'000, 22}})
    EXPECT_EQ(PacingIndexAbove(v), i) << v;
  for (auto [v, i] : {std::pair{1, 1}, {0, 1}, {100, 6}, {150, 7}, {20'000'000, 22}})
    EXPECT_EQ(PacingIndexBelow(v), i) << v;
}

}  // namespace
}  // namespace veskgen
