/*
 * Checks the model's foundations: the linear congruential random source, half-to-even rounding,
 * the pacing index searches, letter node names and thousands grouping, the reset to defaults, and
 * how the network store tracks, clears and copies the nodes it has used. Each test calls one free
 * function or small type directly, with no generated network, so a failure points at that unit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "model/Pacing.h"
#include "model/RandomSource.h"
#include "base/Rounding.h"

namespace veskgen {
namespace {

// The seed steps as Seed * 134775813 + 1 before the draw, and NextInt scales the new seed: from 0
// the seed becomes 1, giving 0; then 134775814 / 2^32 x 100 = 3.14, truncated to 3.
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
  // A seed near the top of the 32-bit range checks that NextUnit still stays below 1.
  random.Seed = 0xFFFFFFFEu;
  const double u = random.NextUnit();
  EXPECT_GE(u, 0.0);
  EXPECT_LT(u, 1.0);
}

TEST(Rounding, HalvesGoToEven) {
  struct Case { double x; int64_t expected; };
  // The negative half -2.5 also goes to its even neighbour -2, not away from zero.
  for (auto [x, expected] : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {10.5, 10},
                             {-0.4, 0}, {2.6, 3}}) {
    EXPECT_EQ(RoundHalfEven(x), expected) << x;
  }
}

// PacingIndexOf gives 0 for a value not in the table (150) and the exact index otherwise (100 at
// 7); Above and Below are strict, so 100 gives 8 and 6, and both clamp to indices 1 to 22.
TEST(Pacing, IndexSearches) {
  EXPECT_EQ(PacingIndexOf(150), 0);
  EXPECT_EQ(PacingIndexOf(100), 7);
  for (auto [v, i] : {std::pair{0, 1}, {-5, 1}, {100, 8}, {150, 8}, {5'000'000, 22}, {9'000'000, 22}})
    EXPECT_EQ(PacingIndexAbove(v), i) << v;
  for (auto [v, i] : {std::pair{1, 1}, {0, 1}, {100, 6}, {150, 7}, {20'000'000, 22}})
    EXPECT_EQ(PacingIndexBelow(v), i) << v;
}

// NameWidthFor moves from 3 to 4 letters at n = 17,576 = 26^3 and to 5 at 26^4; width 9 still
// gives five letters, while ids past a width's range grow longer names and ids of 0 or below give
// all A's.
TEST(NodeNames, WidthsAndNames) {
  for (auto [n, w] : {std::pair{100, 3}, {17'575, 3}, {17'576, 4}, {456'975, 4}, {456'976, 5},
                      {2'000'000, 5}})
    EXPECT_EQ(NameWidthFor(n), w) << n;
  struct Case { int32_t width, id; const char* name; };
  for (auto c : {Case{3, 1, "AAA"}, {3, 2, "AAB"}, {3, 26, "AAZ"}, {3, 27, "ABA"}, {3, 17'576, "ZZZ"},
                 {3, 17'577, "BAAA"}, {4, 1, "AAAA"}, {4, 17'577, "BAAA"}, {3, 0, "AAA"},
                 {3, -7, "AAA"}, {0, 1, "A"}, {0, 27, "BA"}, {9, 1, "AAAAA"},
                 {5, 2'000'000, "EJUPB"}, {3, 2'147'483'647, "GYTISYW"}}) {
    EXPECT_EQ(NodeName(c.width, c.id), c.name) << c.width << " " << c.id;
    // Write and Count take their names from one rule.
    EXPECT_EQ(NodeNameLength(c.width, c.id), static_cast<int32_t>(std::strlen(c.name)))
        << c.width << " " << c.id;
  }
}

// Dots go every three digits from the right, with the minus sign left out of the count.
TEST(NodeNames, GroupThousands) {
  struct Case { const char* in; const char* out; };
  for (auto c : {Case{"1234567", "1.234.567"}, {"123", "123"}, {"-123", "-123"}, {"-1234", "-1.234"},
                 {"-123456", "-123.456"}, {"0", "0"}, {"1000", "1.000"}, {"-100", "-100"},
                 {"-1000", "-1.000"}, {"100000", "100.000"}, {"", ""}})
    EXPECT_EQ(GroupThousands(c.in), c.out) << c.in;
  // The smallest int64 has no positive counterpart, yet all its digits come out grouped.
  EXPECT_EQ(Grouped(-9'223'372'036'854'775'807LL - 1), "-9.223.372.036.854.775.808");
}

TEST(ModelState, ResetToDefaults) {
  ModelState state(200);
  state.store.UseNodes(200);
  state.store.Successors[5].Count = 3;
  state.store.Successors[200].Slot[15] = 7;
  state.settings.NumberOfNodes = 555;
  state.settings.ConnectedForSure = false;
  state.settings.SingleCriticalPath = false;
  state.settings.NoMix = 3;
  state.random.Seed = 4242;
  state.distribution.P1 = 7;
  bool viewsReset = false;
  state.resetViewState = [&] { viewsReset = true; };
  ResetToDefaults(state);
  EXPECT_EQ(state.store.Successors[5].Count, 0);
  EXPECT_EQ(state.store.Successors[200].Slot[15], 0);
  EXPECT_EQ(state.settings.NumberOfNodes, 100'000);
  EXPECT_TRUE(state.settings.ConnectedForSure);
  EXPECT_TRUE(state.settings.SingleCriticalPath);
  EXPECT_EQ(state.settings.NoMix, 100);
  // RandomSeed takes the current random.Seed rather than a default.
  EXPECT_EQ(state.settings.RandomSeed, 4242);
  EXPECT_EQ(state.distribution.P1, 7);  // the distribution is not the reset's
  EXPECT_TRUE(viewsReset);
}

TEST(NetworkStore, StartsZeroAndClearsWhatNetworksUsed) {
  NetworkStore store(5'000);
  EXPECT_EQ(store.UsedNodes(), 0);
  for (const int32_t v : {0, 1, 4'999, 5'000}) {
    EXPECT_EQ(store.Successors[v].Count, 0) << v;
    EXPECT_EQ(store.Weights[v].Weight[15], 0) << v;
    EXPECT_EQ(store.Potentials[v].Late, 0) << v;
    EXPECT_EQ(store.Layout[v].Row, 0) << v;
    EXPECT_EQ(store.SuccessorCount[v], 0) << v;
    EXPECT_EQ(store.Work[NetworkStore::kWorkLists - 1][v], 0) << v;
  }
  // A large network, then a small one: the clear still covers the large one's entries.
  store.UseNodes(3'000);
  store.UseNodes(40);
  EXPECT_EQ(store.UsedNodes(), 3'000);
  store.Successors[3'000] = {1, {7}};
  store.Successors[40].Slot[15] = -2;
  ClearSuccessors(store);
  EXPECT_EQ(store.Successors[3'000].Count, 0);
  EXPECT_EQ(store.Successors[3'000].Slot[0], 0);
  EXPECT_EQ(store.Successors[40].Slot[15], 0);
  store.UseNodes(9'999);  // kept within the capacity
  EXPECT_EQ(store.UsedNodes(), 5'000);
}

TEST(NetworkStore, CopySuccessorsToWeightsCoversEveryUsedEntry) {
  NetworkStore store(10);
  store.UseNodes(10);
  store.UseNodes(3);
  store.Successors[10] = {2, {-3, 4}};
  store.Successors[0].Count = 1;
  // The copy runs over entries 0 to the largest used count (10, not the last 3), moving Count into
  // Duration and the slots into Weight.
  CopySuccessorsToWeights(store);
  EXPECT_EQ(store.Weights[10].Duration, 2);
  EXPECT_EQ(store.Weights[10].Weight[0], -3);
  EXPECT_EQ(store.Weights[10].Weight[1], 4);
  EXPECT_EQ(store.Weights[0].Duration, 1);
}

}  // namespace
}  // namespace veskgen
