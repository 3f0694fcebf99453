/*
 * Checks that weight assignment takes each duration and relation weight from a fixed draw of the
 * random source, by replaying that source independently. BuildMixedNetwork makes a renumbered
 * network with ordinary, maximum-type and backward relations. States records the raw states of the
 * source, and IntFrom or ShapedFrom turn one state into a weight as the constant or a shaped
 * distribution would. ExpectReplayedWeights predicts every duration, slot weight and bandit from
 * those draws and compares them with the store. Further tests cover reseeding versus continuing,
 * helper threads, message pumping, the int32 limit on bandits, paired activities, the early-out
 * guard and DrawWeight's spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

#include "base/Rounding.h"
#include "model/ModelState.h"
#include "model/WeightAssignment.h"
#include "support/HandNetwork.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::AddRelation;
using testing::StartNetwork;

// The replay reserves 17 draws per node, so one full assignment of this network takes 17 * kNodes
// draws.
constexpr int32_t kNodes = 24;

// A renumbered network with every kind of slot: ordinary and maximum-type relations running
// forward and backward in generation order, a full node and nodes without relations.
void BuildMixedNetwork(ModelState& s) {
  StartNetwork(s, kNodes);
  // A separate source with its own seed shapes the network, so settings.RandomSeed is not consumed
  // by building.
  RandomSource shape;
  shape.Seed = 99;
  std::vector<int32_t> original(kNodes + 1);
  std::iota(original.begin(), original.end(), 0);
  // Shuffles ids 1..kNodes from the last position down; the swapped index is at least 1, so entry
  // 0 keeps original id 0 and only real nodes are renumbered.
  for (int32_t i = kNodes; i > 1; --i) std::swap(original[i], original[shape.NextInt(i) + 1]);
  for (int32_t i = 1; i <= kNodes; ++i) {
    s.store.OriginalId[i] = original[i];
    s.store.Layout[i].Level = shape.NextInt(6);
    s.store.Potentials[i].Early = 1'000'000 + i;  // not the levels: they must come from Layout
  }
  // Fills node 5 up to MaxSuccessors and skips a self-relation; every third target is
  // maximum-type, so the full node holds both kinds of slot.
  for (int32_t t = 1; s.store.Successors[5].Count < MaxSuccessors; ++t) {
    if (t != 5) AddRelation(s, 5, t, 0, t % 3 == 0);
  }
  // Forty attempts at random relations. An attempt is dropped for a self-relation, for the full
  // node 5, for a node already at MaxSuccessors, and for nodes 7 and 11, which keep no successors
  // of their own. Every fourth attempt, dropped ones included in the count, is maximum-type.
  for (int32_t i = 0; i < 40; ++i) {
    const int32_t a = shape.NextInt(kNodes) + 1;
    const int32_t b = shape.NextInt(kNodes) + 1;
    if (a == b || a == 5 || s.store.Successors[a].Count >= MaxSuccessors || a == 7 || a == 11) {
      continue;
    }
    AddRelation(s, a, b, 0, i % 4 == 0);
  }
  // The seed that reseeding assignments start from; the replays are called with this same number.
  s.settings.RandomSeed = 12'345;
}

// The raw states of the random source after each step, from a seed: draw i is states[i].
std::vector<uint32_t> States(uint32_t seed, int32_t count) {
  // Entry 0 stays 0 instead of holding the seed, so states[i] is the state after the i-th step and
  // indices match draw numbers.
  RandomSource r;
  r.Seed = seed;
  std::vector<uint32_t> states(count + 1);
  for (int32_t i = 1; i <= count; ++i) {
    r.NextUnit();
    states[i] = r.Seed;
  }
  return states;
}

// Scales a 32-bit state to 0..range by keeping the top 32 bits of state * (range + 1), so each
// value covers an equal share of states. State 2^31 with range 100 gives 101 * 2^31 >> 32 = 50.
int32_t IntFrom(uint32_t state, int32_t range) {
  return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(range + 1)) >>
                              32);
}

// Dividing by 2^32 gives a unit value in [0, 1); DrawUnit maps it through the distribution, and
// the scaled result is rounded half to even, so 2.5 becomes 2.
int32_t ShapedFrom(const WeightDistribution& d, uint32_t state, int32_t range) {
  return static_cast<int32_t>(RoundHalfEven(DrawUnit(d, state / 4294967296.0) * range));
}

// Replays one assignment from seed. Draws 1..n are the durations in original-id order. Node p then
// owns 16 draws starting at n + 16 * (p - 1) + 1, one per slot, whether or not the slots are used.
void ExpectReplayedWeights(const ModelState& s, uint32_t seed) {
  const int32_t n = s.settings.NumberOfNodes;
  const int32_t range = s.settings.RangeOfWeight;
  const int32_t x = TighteningAllowance(s.settings);
  const std::vector<uint32_t> draws = States(seed, n + 16 * n);
  const bool constant = s.distribution.Kind == DistributionKind::Constant;
  auto draw = [&](int32_t i, int32_t r) {
    return constant ? IntFrom(draws[i], r) : ShapedFrom(s.distribution, draws[i], r);
  };
  std::vector<int32_t> current(n + 1);
  // Inverts the renumbering: current maps an original id to the node's index in the store, so p
  // walks the nodes in generation order.
  for (int32_t i = 1; i <= n; ++i) current[s.store.OriginalId[i]] = i;
  int32_t bandits = 0;
  for (int32_t p = 1; p <= n; ++p) {
    const int32_t q = current[p];
    EXPECT_EQ(s.store.Weights[q].Duration, draw(p, range)) << "duration of " << q;
    const SuccessorEntry& e = s.store.Successors[q];
    for (int32_t k = 1; k <= e.Count; ++k) {
      const int32_t slot = e.Slot[k - 1];
      const int32_t w = draw(n + 16 * (p - 1) + k, range);
      // An ordinary slot takes the drawn weight, and a maximum-type slot (stored negative) takes
      // it negated.
      int32_t expected = slot > 0 ? w : -w;
      // A maximum-type relation from a later-generated node to an earlier one is a bandit. Its
      // weight is pushed below -range by range + 1 plus x per level between the two nodes. With
      // range 1000, x 70, a draw of 400 and 2 levels, that is -(400 + 1001 + 140) = -1541.
      if (slot < 0 && s.store.OriginalId[q] > s.store.OriginalId[-slot]) {
        const int32_t d = std::abs(s.store.Layout[q].Level - s.store.Layout[-slot].Level);
        expected = -(w + range + 1 + x * d);
        ++bandits;
      }
      EXPECT_EQ(s.store.Weights[q].Weight[k - 1], expected) << q << " slot " << k;
    }
  }
  // The result must count exactly these bandits, and there must be at least one, so the bandit
  // formula is really exercised.
  EXPECT_EQ(s.result.BanditCount, bandits);
  EXPECT_GT(bandits, 0);
}

// Drawn here alone, and in two halves, the later one on a helper thread.
TEST(AssignWeights, SlotKOfNodePTakesItsFixedDraw) {
  // Each pass builds a fresh state, so the helper pass shows that splitting the work leaves every
  // draw in its place.
  for (const bool helper : {false, true}) {
    SCOPED_TRACE(helper ? "with a helper" : "alone");
    // Held in an optional so the guard exists only in the helper pass and restores the rule when
    // the loop body ends.
    std::optional<testing::HelperThreadsForced> forced;
    if (helper) forced.emplace();
    ModelState s(64);
    BuildMixedNetwork(s);
    InitWeightDistribution(s.distribution);
    s.random.Seed = 777;  // the reseed must replace it
    AssignWeights(s, true);
    ExpectReplayedWeights(s, 12'345);
    // A reseeding assignment leaves the source after all 17 * kNodes reserved draws, including
    // those of unused slots.
    EXPECT_EQ(s.random.Seed, States(12'345, 17 * kNodes).back());
    const uint32_t continued = s.random.Seed;
    // false keeps the source where it stands, so this redraw replays from the state the first
    // assignment left.
    AssignWeights(s, false);
    ExpectReplayedWeights(s, continued);
  }
}

// A large network is drawn in pieces with a message pump between them, so that a key is seen
// while the weights are drawn; the pieces take the same draws as one pass would.
TEST(AssignWeights, LargeNetworksPumpAndDrawTheSameWeights) {
  constexpr int32_t kLarge = 140'000;
  for (const bool helper : {false, true}) {
    SCOPED_TRACE(helper ? "with a helper" : "alone");
    std::optional<testing::HelperThreadsForced> forced;
    if (helper) forced.emplace();
    ModelState s(kLarge);
    StartNetwork(s, kLarge);
    // With identity ids, each back relation i + 1 -> i is backward and maximum-type, so it is a
    // bandit. All levels are 0, so each bandit adds only range + 1.
    for (int32_t i = 1; i < kLarge; ++i) {
      AddRelation(s, i, i + 1, 0, i % 5 == 0);
      if (i % 3 == 0) AddRelation(s, i + 1, i, 0, true);
    }
    s.settings.RandomSeed = 4'242;
    InitWeightDistribution(s.distribution);
    int32_t pumps = 0;
    // The pump only counts its calls; two or more show that the drawing was split into pieces.
    s.PumpMessages.Install([&] { ++pumps; });
    AssignWeights(s, true);
    EXPECT_GE(pumps, 2);
    ExpectReplayedWeights(s, 4'242);
  }
}

TEST(AssignWeights, ShapedKindsDrawThroughTheQuantiles) {
  ModelState s(64);
  BuildMixedNetwork(s);
  InitWeightDistribution(s.distribution);
  // Makes the kind Beta instead of Constant, so the replay goes through ShapedFrom.
  SetModel(s.distribution, static_cast<int32_t>(DistributionKind::Beta), 100, 0, 0, 100, 100, 20,
           10);
  ShapeBeta(s.distribution);
  s.settings.RangeOfWeight = 1'000;
  // A larger range and another tightening change x, and with it the offset of every bandit.
  s.settings.Tightening = 7;
  AssignWeights(s, true);
  ExpectReplayedWeights(s, 12'345);
}

TEST(AssignWeights, RedrawContinuesTheRandomSource) {
  ModelState s(64);
  BuildMixedNetwork(s);
  InitWeightDistribution(s.distribution);
  AssignWeights(s, true);
  // The seed after one assignment; the redraw must continue from it instead of returning to
  // 12,345.
  const uint32_t continued = s.random.Seed;
  AssignWeights(s, false);
  ExpectReplayedWeights(s, continued);
}

TEST(AssignWeights, BanditSpanningThreeLevels) {
  // RangeOfWeight 100, Tightening 50: x = 50; drawn 30 gives -(30 + 101 + 150).
  ModelState s(8);
  StartNetwork(s, 2);
  // Ids are the identity, so 2 -> 1 runs backward and, being maximum-type, is a bandit; levels 5
  // and 2 give d = 3.
  AddRelation(s, 2, 1, 0, true);
  s.store.Layout[2].Level = 5;
  s.store.Layout[1].Level = 2;
  InitWeightDistribution(s.distribution);
  uint32_t seed = 0;
  while (IntFrom(States(seed, 2 + 17).back(), 100) != 30) ++seed;  // slot 1 of node 2: draw 19
  s.settings.RandomSeed = static_cast<int32_t>(seed);
  AssignWeights(s, true);
  EXPECT_EQ(s.store.Weights[2].Weight[0], -281);
  EXPECT_EQ(s.result.BanditCount, 1);
}

TEST(AssignWeights, BanditWeightIsLimitedToTheInt32Range) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 3, 1, 0, true);  // 30,000 levels: x * d alone is 3,000,000,000
  AddRelation(s, 3, 2, 0, true);  // 21,000 levels: just inside the range
  s.store.Layout[3].Level = 30'000;
  s.store.Layout[2].Level = 9'000;
  s.settings.RangeOfWeight = 10'000;
  s.settings.Tightening = 1'000;
  EXPECT_EQ(TighteningAllowance(s.settings), 100'000);
  InitWeightDistribution(s.distribution);
  AssignWeights(s, true);
  // x * d alone passes the int32 limit, so the weight is held at -2,147,483,647 instead of
  // wrapping.
  EXPECT_EQ(s.store.Weights[3].Weight[0], -2'147'483'647);
  // 21,000 levels give 2,100,000,000. Even a top draw of 10,000 plus 10,001 stays under
  // 2,147,483,647, so the exact formula holds. This slot is draw 3 + 16 * 2 + 2 = 37.
  const int32_t drawn = IntFrom(States(s.settings.RandomSeed, 3 + 16 * 2 + 2).back(), 10'000);
  EXPECT_EQ(s.store.Weights[3].Weight[1], -(drawn + 10'001 + 2'100'000'000));
  EXPECT_EQ(s.result.BanditCount, 2);
}

TEST(AssignWeights, PairedActivitiesCarryTheirDurations) {
  ModelState s(16);
  StartNetwork(s, 8);
  // Four activities, each a pair odd, odd + 1 on one level, with an ordinary relation forward and
  // a maximum-type one back.
  for (int32_t odd = 1; odd < 8; odd += 2) {
    AddRelation(s, odd, odd + 1);
    AddRelation(s, odd + 1, odd, 0, true);
  }
  AddRelation(s, 1, 3);  // between activities: 0..x
  AddRelation(s, 2, 3);  // an even node's relation to q + 1 is no pair relation
  AddRelation(s, 4, 7);
  for (int32_t i = 1; i <= 8; ++i) s.store.Layout[i].Level = (i + 1) / 2;
  // Under these features durations are cleared and take no draws, which is why the preset 55 must
  // become 0 and the replay below has no n offset.
  s.settings.GTMSchemeFeatures = true;
  s.settings.RangeOfWeight = 100;
  s.settings.Tightening = 10;  // x = 10
  s.settings.RandomSeed = 4'242;
  InitWeightDistribution(s.distribution);
  for (int32_t i = 1; i <= 8; ++i) s.store.Weights[i].Duration = 55;
  AssignWeights(s, true);

  const std::vector<uint32_t> draws = States(4'242, 16 * 8);
  auto slotDraw = [&](int32_t p, int32_t k, int32_t range) {
    // Slot k of node p under this scheme: 16 draws per node from draw 1, with no duration draws
    // before them.
    return IntFrom(draws[16 * (p - 1) + k], range);
  };
  for (int32_t i = 1; i <= 8; ++i) EXPECT_EQ(s.store.Weights[i].Duration, 0);
  for (int32_t odd = 1; odd < 8; odd += 2) {
    EXPECT_EQ(s.store.Weights[odd].Weight[0], slotDraw(odd, 1, 100)) << odd;
    // The backward half of each pair is a bandit with d = 0, as both nodes share a level; these
    // are the four bandits counted below.
    EXPECT_EQ(s.store.Weights[odd + 1].Weight[0], -(slotDraw(odd + 1, 1, 100) + 101 + 0)) << odd;
  }
  // Relations between different activities are drawn over 0..x instead of 0..range.
  EXPECT_EQ(s.store.Weights[1].Weight[1], slotDraw(1, 2, 10));
  EXPECT_EQ(s.store.Weights[2].Weight[1], slotDraw(2, 2, 10));
  EXPECT_EQ(s.store.Weights[4].Weight[1], slotDraw(4, 2, 10));
  EXPECT_EQ(s.result.BanditCount, 4);

  // RangeOfWeight 1, Tightening 1: x = 0, so every relation between activities weighs 0.
  s.settings.RangeOfWeight = 1;
  s.settings.Tightening = 1;
  // Twenty seeds show that the zero does not depend on the draw.
  for (uint32_t seed = 0; seed < 20; ++seed) {
    s.settings.RandomSeed = static_cast<int32_t>(seed);
    AssignWeights(s, true);
    EXPECT_EQ(s.store.Weights[1].Weight[1], 0);
    EXPECT_EQ(s.store.Weights[2].Weight[1], 0);
    EXPECT_EQ(s.store.Weights[4].Weight[1], 0);
  }
}

TEST(AssignWeights, GuardLeavesWeightsAlone) {
  struct Case {
    const char* name;
    void (*spoil)(ModelState&);
  };
  // Each case breaks one precondition: no trial, a single node, no relations, or a requested
  // abort.
  const Case cases[] = {
      {"no network", [](ModelState& s) { s.result.TrialCount = 0; }},
      {"one node", [](ModelState& s) { s.result.NodeCount = 1; }},
      {"no relations", [](ModelState& s) { s.result.RelationCount = 0; }},
      {"abort", [](ModelState& s) { s.flags.abortRequested = true; }},
  };
  for (const Case& c : cases) {
    ModelState s(8);
    StartNetwork(s, 3);
    AddRelation(s, 1, 2, 17);
    AddRelation(s, 3, 1, -9, true);
    s.store.Weights[2].Duration = 23;
    s.result.BanditCount = 5;
    InitWeightDistribution(s.distribution);
    c.spoil(s);
    // A known seed; finding it unchanged means the guard returned before reseeding or drawing.
    s.random.Seed = 31;
    AssignWeights(s, true);
    // BanditCount is cleared from the preset 5 even though nothing else is touched.
    EXPECT_EQ(s.result.BanditCount, 0) << c.name;
    EXPECT_EQ(s.store.Weights[1].Weight[0], 17) << c.name;
    EXPECT_EQ(s.store.Weights[3].Weight[0], -9) << c.name;
    EXPECT_EQ(s.store.Weights[2].Duration, 23) << c.name;
    EXPECT_EQ(s.random.Seed, 31u) << c.name;
  }
}

TEST(DrawWeight, ConstantIsUniformOverTheWholeRange) {
  ModelState s(4);
  InitWeightDistribution(s.distribution);
  s.random.Seed = 1;
  std::vector<int32_t> seen(101, 0);
  // The bound 120 is well under the expected count, so it fails only when some value, such as the
  // end points 0 and 100, is drawn far too rarely.
  for (int32_t i = 0; i < 20'000; ++i) {
    const uint32_t before = s.random.Seed;
    const int32_t w = DrawWeight(s, 100);
    ASSERT_GE(w, 0);
    ASSERT_LE(w, 100);
    // Each draw advances the source by exactly one linear congruential step modulo 2^32.
    ASSERT_EQ(s.random.Seed, before * 134775813u + 1u);
    ++seen[w];
  }
  for (int32_t w = 0; w <= 100; ++w) EXPECT_GT(seen[w], 120) << w;  // about 198 each
}

}  // namespace
}  // namespace veskgen
