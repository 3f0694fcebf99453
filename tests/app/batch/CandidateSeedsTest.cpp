/*
 * Checks the seed ApplyCandidateSeed writes for each candidate of a batch. With a given seed it is
 * seed + (instance - 1) + candidate × instances, wrapped to 32 bits, and KeepRandomSeed is
 * switched on. Without one, a kept RandomSeed steps by the given count: 50 + 1 + 2 × 3. A clock
 * seed stays a clock seed. Distinct results across the set keep one instance's rejected draws from
 * becoming another's.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/batch/CandidateSeeds.h"
#include "model/GeneratorSettings.h"

namespace veskgen::batch {
namespace {

TEST(CandidateSeeds, SetSeedPlusInstancePlusCandidateTimesSetSize) {
  const struct {
    int32_t seed;
    int64_t instance, instances;
    int32_t candidate;
    int32_t expected;
  } cases[] = {
      {100, 1, 12, 0, 100},
      {100, 7, 12, 0, 106},
      {100, 7, 12, 1, 118},
      {100, 7, 12, 3, 142},
      {2147483647, 2, 10, 0, -2147483648},  // wraps in 32 bits
      {-5, 1, 2147483647, 2, -7},           // 2 x (2^31 - 1) wraps
      {0, 1, 2000000000, 999999, static_cast<int32_t>(uint32_t(uint64_t{2000000000} * 999999))},
  };
  // Seed 100, instance 7, candidate 3 of 12 gives 100 + 6 + 36 = 142. 2147483647 + 1 wraps to
  // -2147483648.
  for (const auto& c : cases) {
    GeneratorSettings settings;
    settings.KeepRandomSeed = false;
    const InstancePlace place = {c.instance, c.instance, 1};
    ApplyCandidateSeed(settings, c.seed, place, c.instances, 1, c.candidate);
    EXPECT_TRUE(settings.KeepRandomSeed);
    EXPECT_EQ(settings.RandomSeed, c.expected) << c.seed << " " << c.instance << " " << c.candidate;
  }
}

TEST(CandidateSeeds, KeptRandomSeedStepsByTheCountAndClockSeedsStayClockSeeds) {
  GeneratorSettings settings;
  settings.KeepRandomSeed = true;
  settings.RandomSeed = 50;
  ApplyCandidateSeed(settings, std::nullopt, {8, 3, 2}, 12, 3, 2);
  EXPECT_EQ(settings.RandomSeed, 50 + 1 + 2 * 3);
  GeneratorSettings clock;
  clock.KeepRandomSeed = false;
  clock.RandomSeed = 50;
  ApplyCandidateSeed(clock, std::nullopt, {8, 3, 2}, 12, 3, 2);
  EXPECT_FALSE(clock.KeepRandomSeed);
}

// Every candidate of every instance a seed of its own: a rejected draw of one instance is never
// what another instance keeps.
TEST(CandidateSeeds, DistinctAcrossTheSet) {
  const int64_t instances = 12;
  const int32_t tries = 5;
  std::set<int32_t> seen;
  for (int64_t i = 1; i <= instances; ++i) {
    for (int32_t c = 0; c < tries; ++c) {
      GeneratorSettings settings;
      ApplyCandidateSeed(settings, 1000, {i, i, 1}, instances, 1, c);
      seen.insert(settings.RandomSeed);
    }
  }
  // The seeds are 1000 + (i - 1) + 12c for i = 1..12 and c = 0..4, which covers 1000 to 1059 once
  // each, so all 60 differ.
  EXPECT_EQ(seen.size(), static_cast<size_t>(instances * tries));
}

}  // namespace
}  // namespace veskgen::batch
