/*
 * Checks that RoundHalfEven sends exact halves to the even neighbour on both signs (2.5 and -2.5
 * to 2 and -2) and other values to the nearest integer.
 */
#include <gtest/gtest.h>

#include "base/Rounding.h"

namespace veskgen {
namespace {

TEST(Rounding, HalvesGoToEven) {
  struct Case {
    double x;
    int64_t expected;
  };
  for (auto [x, expected] :
       {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {10.5, 10}, {-0.4, 0}, {2.6, 3}}) {
    EXPECT_EQ(RoundHalfEven(x), expected) << x;
  }
}

}  // namespace
}  // namespace veskgen
