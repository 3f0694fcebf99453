#include <gtest/gtest.h>

#include "model/RandomSource.h"

namespace veskgen {
namespace {

TEST(RandomSource, FollowsTheCongruenceExactly) {
  RandomSource random;
  random.Seed = 0;
  EXPECT_EQ(random.NextInt(100), 0);
  EXPECT_EQ(random.Seed, 1u);
  EXPECT_EQ(random.NextInt(100), 3);
  EXPECT_EQ(random.Seed, 134775814u);
  // n = 0 still advances the state
  const uint32_t before = random.Seed;
  EXPECT_EQ(random.NextInt(0), 0);
  EXPECT_EQ(random.Seed, before * 134775813u + 1u);
  random.Seed = 0xFFFFFFFEu;
  const double u = random.NextUnit();
  EXPECT_GE(u, 0.0);
  EXPECT_LT(u, 1.0);
}

}  // namespace
}  // namespace veskgen
