/*
 * Checks that RandomSource advances its 32-bit Seed as Seed * 134775813 + 1, wrapping modulo 2^32,
 * on every draw. It also checks that the bulk paths match single steps: NextStates returns the
 * next kBlock states and leaves Seed after the last of them, and Skip(n) lands where n calls of
 * NextState would.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/RandomSource.h"

namespace veskgen {
namespace {

TEST(RandomSource, FollowsTheCongruenceExactly) {
  RandomSource random;
  random.Seed = 0;
  // From seed 0 the first step gives state 1, and the second gives 1 * 134775813 + 1 = 134775814.
  EXPECT_EQ(random.NextInt(100), 0);
  EXPECT_EQ(random.Seed, 1u);
  EXPECT_EQ(random.NextInt(100), 3);
  EXPECT_EQ(random.Seed, 134775814u);
  // n = 0 still advances the state
  const uint32_t before = random.Seed;
  EXPECT_EQ(random.NextInt(0), 0);
  EXPECT_EQ(random.Seed, before * 134775813u + 1u);
  // A seed just below 2^32 checks that NextUnit still stays within [0, 1).
  random.Seed = 0xFFFFFFFEu;
  const double u = random.NextUnit();
  EXPECT_GE(u, 0.0);
  EXPECT_LT(u, 1.0);
}

// A block of states is the states of single steps, from seeds whose products wrap.
TEST(RandomSource, ABlockOfStatesIsTheSingleSteps) {
  for (const uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x9E3779B9u}) {
    RandomSource block, single;
    block.Seed = single.Seed = seed;
    std::array<uint32_t, RandomSource::kBlock> states;
    // Three rounds per seed show that Seed after a block continues exactly where the next block
    // must start.
    for (int32_t round = 0; round < 3; ++round) {
      block.NextStates(states);
      for (const uint32_t state : states) ASSERT_EQ(state, single.NextState()) << seed;
      ASSERT_EQ(block.Seed, single.Seed);
    }
  }
}

TEST(RandomSource, SkipIsThatManySingleSteps) {
  for (const uint64_t steps : {0ull, 1ull, 2ull, 3ull, 16ull, 17ull, 1'000ull, 65'537ull}) {
    RandomSource skipped, single;
    skipped.Seed = single.Seed = 0x9E3779B9u;
    skipped.Skip(steps);
    for (uint64_t i = 0; i < steps; ++i) single.NextState();
    EXPECT_EQ(skipped.Seed, single.Seed) << steps;
  }
}

}  // namespace
}  // namespace veskgen
