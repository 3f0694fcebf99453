#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "analysis/NetworkMeasures.h"
#include "base/Rounding.h"
#include "instance/CycleStructures.h"
#include "support/GeneratedRun.h"
#include "support/HandNetwork.h"

namespace veskgen {
namespace {

using testing::BuildHandNetwork;

// Nodes reachable from `from` in the network as it stands, by every relation.
std::vector<bool> Reach(const ModelState& s, int32_t from, bool forward) {
  const int32_t n = s.N();
  std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
  std::vector<int32_t> stack{from};
  seen[from] = true;
  while (!stack.empty()) {
    const int32_t x = stack.back();
    stack.pop_back();
    for (int32_t y = 1; y <= n; ++y) {
      const SuccessorEntry& e = s.store.Successors[forward ? x : y];
      const int32_t target = forward ? y : x;
      bool linked = false;
      for (int32_t k = 0; k < e.Count; ++k) linked |= std::abs(e.Slot[k]) == target;
      if (linked && !seen[y]) {
        seen[y] = true;
        stack.push_back(y);
      }
    }
  }
  return seen;
}

// One chain 1 -> 2 -> 3 -> 4 beside a longer way 1 -> 5 -> 4: nodes 2 and 3 are the only group
// that can be made (1 has no predecessor, 4 no successor, 5 no successor but the sink), and 3
// has a float of 20. Early = 0, 5, 12, 34, 30; Late = 0, 25, 32, 34, 30.
struct Chain {
  ModelState s{16};
  Chain() {
    BuildHandNetwork(s, 5, {{1, 2, 5}, {2, 3, 7}, {3, 4, 2}, {1, 5, 30}, {5, 4, 4}});
    ComputeTimePotentials(s);
  }
};

TEST(CycleStructures, ChainGetsTheLagOfItsTightness) {
  struct Case {
    double tightness;
    int32_t weight;  // -(gap 7 + RoundHalfEven((1 - tightness) x float 20))
    int64_t late2;   // Late(2) after: Late(3) - lag may bind it
  };
  for (const Case c :
       {Case{1, -7, 25}, Case{0, -27, 25}, Case{0.5, -17, 25}, Case{0.25, -22, 25}}) {
    Chain chain;
    ModelState& s = chain.s;
    const CycleStructuresMade made = AddCycleStructures(s, {1.0, 2, c.tightness}, 7);
    ASSERT_TRUE(made.drawn);
    ASSERT_EQ(made.groups.size(), 1u) << c.tightness;
    ASSERT_EQ(made.closings.size(), 1u);
    const CycleClosing& closing = made.closings[0];
    EXPECT_EQ(closing.head, 2);
    EXPECT_EQ(closing.tail, 3);
    EXPECT_EQ(closing.weight, c.weight);
    EXPECT_EQ(made.members, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(made.goal, 5);
    EXPECT_EQ(made.nodesPlaced, 2);
    // Appended to 3's slots as a maximum-type relation; counted as relation and bandit.
    const SuccessorEntry& three = s.store.Successors[3];
    ASSERT_EQ(three.Count, 2);
    EXPECT_EQ(three.Slot[1], -2);
    EXPECT_EQ(s.store.Weights[3].Weight[1], c.weight);
    EXPECT_EQ(s.store.SuccessorCount[3], 2);
    EXPECT_EQ(s.store.PredecessorCount[2], 2);
    EXPECT_EQ(s.E(), 6);
    EXPECT_EQ(s.result.BanditCount, 1);
    EXPECT_EQ(s.summary.edges, 6);
    EXPECT_EQ(s.summary.negativeEdges, 1);
    EXPECT_EQ(s.report.lines[1], "5 nodes; 6 edges ( 1 negative, 0 zero )");
    // Early and the project end stay; Late follows the new relation.
    const int64_t early[] = {0, 5, 12, 34, 30};
    for (int32_t x = 1; x <= 5; ++x) EXPECT_EQ(s.store.Potentials[x].Early, early[x - 1]);
    EXPECT_EQ(s.projectEnd(), 34);
    EXPECT_EQ(s.store.Potentials[2].Late, c.late2);
    EXPECT_EQ(s.store.Potentials[3].Late, std::min<int64_t>(32, c.late2 - c.weight));
  }
}

// A gap of 0 (a zero-weight path) still gets a lag of 1: a maximum-type relation of weight 0
// would be a minimum lag and close a cycle of the minimum-lag graph.
TEST(CycleStructures, ZeroGapGetsALagOfOne) {
  ModelState s{16};
  BuildHandNetwork(s, 4, {{1, 2, 3}, {2, 3, 0}, {3, 4, 1}});
  ComputeTimePotentials(s);
  const CycleStructuresMade made = AddCycleStructures(s, {1.0, 2, 1.0}, 1);
  ASSERT_EQ(made.groups.size(), 1u);
  ASSERT_EQ(made.closings.size(), 1u);
  EXPECT_EQ(made.closings[0].weight, -1);
}

// Nothing is drawn while off, out of range, or without a schedule (a positive loop).
TEST(CycleStructures, OffOrWithoutScheduleChangesNothing) {
  Chain chain;
  EXPECT_FALSE(AddCycleStructures(chain.s, {0.0, 5, 0.5}, 7).drawn);
  EXPECT_EQ(chain.s.E(), 5);
  for (const CycleSettings bad :
       {CycleSettings{1.5, 5, 0.5}, CycleSettings{0.5, 1, 0.5}, CycleSettings{0.5, 5, -0.1}})
    EXPECT_THROW(AddCycleStructures(chain.s, bad, 7), std::invalid_argument);

  ModelState loop{16};
  BuildHandNetwork(loop, 3, {{1, 2, 5}, {2, 3, 5}, {3, 2, -1, true}});
  loop.result.BanditCount = 1;
  ComputeTimePotentials(loop);
  ASSERT_EQ(loop.maxEarly(), 0);
  EXPECT_FALSE(AddCycleStructures(loop, {1.0, 2, 0.5}, 7).drawn);
  EXPECT_EQ(loop.E(), 3);
}

// 2 -> 5 -> 6 runs past 3 and the maximum-type relation 6 -> 3 of the run comes back: closing
// 3 -> 2 alone would join 5 and 6 as well. Whatever the draws, every group is a component of
// exactly its members.
TEST(CycleStructures, GroupsStayTheirOwnBesideARelationOfTheRunRunningBack) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    ModelState s{16};
    BuildHandNetwork(s, 7,
                     {{1, 2, 1},
                      {2, 3, 1},
                      {3, 4, 1},
                      {2, 5, 1},
                      {5, 6, 1},
                      {6, 3, -10, true},
                      {4, 7, 1},
                      {6, 7, 1}});
    s.result.BanditCount = 1;
    ComputeTimePotentials(s);
    ASSERT_GT(s.maxEarly(), 0);
    const CycleStructuresMade made = AddCycleStructures(s, {1.0, 2, 0.5}, seed);
    EXPECT_FALSE(made.groups.empty());
    for (const CycleGroup& g : made.groups) {
      const std::vector<int32_t> members(made.members.begin() + g.memberBegin,
                                         made.members.begin() + g.memberBegin + g.memberCount);
      const std::vector<bool> from = Reach(s, members[0], true);
      const std::vector<bool> to = Reach(s, members[0], false);
      std::vector<int32_t> component;
      for (int32_t x = 1; x <= 7; ++x) {
        if (from[x] && to[x]) component.push_back(x);
      }
      EXPECT_EQ(component, members) << "seed " << seed;
    }
  }
}

struct Shape {
  const char* name;
  int32_t nodes, edges;
  bool singleCriticalPath = true;
  bool gtm = false;
  int32_t noMix = 100;
  int32_t rateOfNegative = 100;
  double share = 0.45;
  int32_t size = 9;
};

// On generated networks: the Part's relations stay, every new relation closes exactly its
// drawn interval into a component of its own, the schedule and project end stay, and the
// network is time-feasible.
TEST(CycleStructures, GeneratedNetworksGetTheComponentsAsDrawn) {
  const Shape shapes[] = {
      {"sparse", 100, 150},
      {"dense", 200, 600, true, false, 100, 30, 0.8, 5},
      {"open ends", 200, 300, false},
      {"pairs", 200, 300, true, true, 100, 100, 0.9, 3},
      {"mixed ids", 300, 450, true, false, 0, 100, 0.6, 4},
      {"aims beyond reach", 400, 600, true, false, 100, 100, 0.45, 150},
  };
  // One drawer for every network, as a set uses it: what it keeps from one network to the next
  // must not change what it draws on the next.
  CycleDrawer drawer;
  for (const Shape& shape : shapes) {
    for (const int32_t seed : {1, 2, 3}) {
      SCOPED_TRACE(std::string(shape.name) + " seed " + std::to_string(seed));
      ModelState s{400};
      s.settings.SingleCriticalPath = shape.singleCriticalPath;
      s.settings.GTMSchemeFeatures = shape.gtm;
      s.settings.NoMix = shape.noMix;
      s.settings.RateOfNegative = shape.rateOfNegative;
      testing::MakeRun(s, shape.nodes, shape.edges, seed);
      const int32_t n = s.N();
      std::vector<SuccessorEntry> before(s.store.Successors.begin(),
                                         s.store.Successors.begin() + n + 1);
      std::vector<PotentialEntry> potentials(s.store.Potentials.begin(),
                                             s.store.Potentials.begin() + n + 1);
      const int64_t projectEnd = s.projectEnd();
      const int32_t bandits = s.result.BanditCount;
      MeasureOptions options;
      const NetworkMeasures measuredBefore = MeasureNetwork(s.store, n, options);

      const CycleStructuresMade made = drawer.Add(s, {shape.share, shape.size, 0.5}, seed);
      ASSERT_TRUE(made.drawn);
      // The run's own cycles count towards the share.
      EXPECT_EQ(made.groups.empty(), made.nodesBefore + 2 > made.goal)
          << made.nodesBefore << " of " << made.goal;
      EXPECT_EQ(made.goal, RoundHalfEven(shape.share * n));
      EXPECT_EQ(s.E(), static_cast<int32_t>(s.settings.NumberOfEdges + made.closings.size()));
      EXPECT_EQ(s.result.BanditCount, bandits + static_cast<int32_t>(made.closings.size()));

      // Every node's own relations first, as they were, then its new ones.
      std::vector<std::vector<int32_t>> added(static_cast<size_t>(n) + 1);
      for (const CycleClosing& c : made.closings) added[c.tail].push_back(-c.head);
      for (int32_t x = 1; x <= n; ++x) {
        const SuccessorEntry& e = s.store.Successors[x];
        ASSERT_EQ(e.Count, before[x].Count + static_cast<int32_t>(added[x].size()));
        for (int32_t k = 0; k < e.Count; ++k) {
          ASSERT_EQ(e.Slot[k],
                    k < before[x].Count ? before[x].Slot[k] : added[x][k - before[x].Count]);
        }
      }

      // The earliest-start schedule and the project end stay (with SingleCriticalPath off
      // the nodes without predecessors follow their late potentials, which may move).
      EXPECT_EQ(s.projectEnd(), projectEnd);
      if (shape.singleCriticalPath) {
        for (int32_t x = 1; x <= n; ++x) {
          ASSERT_EQ(s.store.Potentials[x].Early, potentials[x].Early) << x;
        }
      }
      for (int32_t x = 1; x <= n; ++x) {
        const SuccessorEntry& e = s.store.Successors[x];
        for (int32_t k = 0; k < e.Count; ++k) {
          const int32_t y = std::abs(e.Slot[k]);
          const int64_t w = s.store.Weights[x].Weight[k];
          ASSERT_GE(s.store.Potentials[y].Early, s.store.Potentials[x].Early + w);
          ASSERT_LE(s.store.Potentials[x].Late, s.store.Potentials[y].Late - w);
        }
      }

      // Each group is a component of its own, closed by lags of -1 or below that leave no
      // less room than the earliest-start gap between their ends.
      for (const CycleGroup& g : made.groups) {
        const std::vector<int32_t> members(made.members.begin() + g.memberBegin,
                                           made.members.begin() + g.memberBegin + g.memberCount);
        ASSERT_GE(members.size(), 2u);
        const std::vector<bool> from = Reach(s, members[0], true);
        const std::vector<bool> to = Reach(s, members[0], false);
        std::vector<int32_t> component;
        for (int32_t x = 1; x <= n; ++x) {
          if (from[x] && to[x]) component.push_back(x);
        }
        EXPECT_EQ(component, members);
        for (size_t i = g.closingBegin; i < g.closingBegin + g.closingCount; ++i) {
          const CycleClosing& c = made.closings[i];
          EXPECT_TRUE(std::binary_search(members.begin(), members.end(), c.head));
          EXPECT_TRUE(std::binary_search(members.begin(), members.end(), c.tail));
          EXPECT_LE(c.weight, -1);
          EXPECT_GT(s.store.OriginalId[c.tail], s.store.OriginalId[c.head]);
          if (shape.singleCriticalPath) {
            EXPECT_LE(c.weight, potentials[c.head].Early - potentials[c.tail].Early);
          }
        }
      }
      EXPECT_EQ(made.nodesPlaced, static_cast<int64_t>(made.members.size()));

      const NetworkMeasures after = MeasureNetwork(s.store, n, options);
      EXPECT_FALSE(after.positiveCycle);
      EXPECT_TRUE(after.minimumLagAcyclic);
      EXPECT_EQ(after.cycleComponents,
                measuredBefore.cycleComponents + static_cast<int32_t>(made.groups.size()));
      EXPECT_EQ(RoundHalfEven(after.nodesInCycles * n),
                RoundHalfEven(measuredBefore.nodesInCycles * n) + made.nodesPlaced);

      // The same seed draws the same structures, with a drawer of its own.
      ModelState again{400};
      again.settings = s.settings;
      testing::MakeRun(again, shape.nodes, shape.edges, seed);
      const CycleStructuresMade twice =
          AddCycleStructures(again, {shape.share, shape.size, 0.5}, seed);
      EXPECT_EQ(twice.members, made.members);
    }
  }
}

}  // namespace
}  // namespace veskgen

namespace veskgen {
namespace {

// Maximum lags within the components: the network reaches the number asked for, each new one
// lies inside one component made, runs from the later member to the earlier with a lag that
// keeps the earliest-start schedule, and the groups are those drawn without them.
TEST(CycleStructures, MaximumLagsWithinComponentsKeepTheSchedule) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    ModelState plain{400};
    plain.settings.RateOfNegative = 10'000'000;
    testing::MakeRun(plain, 200, 300, static_cast<int32_t>(seed));
    ModelState s{400};
    s.settings.RateOfNegative = 10'000'000;
    testing::MakeRun(s, 200, 300, static_cast<int32_t>(seed));
    std::vector<int64_t> early(201);
    for (int32_t x = 1; x <= 200; ++x) early[x] = s.store.Potentials[x].Early;

    const CycleStructuresMade without = AddCycleStructures(plain, {0.6, 6, 0.5}, seed);
    CycleSettings settings{0.6, 6, 0.5};
    settings.maxLags = 0.5;
    const CycleStructuresMade made = AddCycleStructures(s, settings, seed);
    EXPECT_EQ(made.members, without.members);
    ASSERT_FALSE(made.maxLags.empty());
    int64_t maximumType = 0;
    for (int32_t x = 1; x <= 200; ++x) {
      const SuccessorEntry& e = s.store.Successors[x];
      for (int32_t k = 0; k < e.Count; ++k) maximumType += e.Slot[k] < 0 ? 1 : 0;
    }
    EXPECT_EQ(maximumType, 100);
    std::vector<size_t> groupOf(201, SIZE_MAX);
    for (size_t g = 0; g < made.groups.size(); ++g)
      for (size_t i = 0; i < made.groups[g].memberCount; ++i)
        groupOf[made.members[made.groups[g].memberBegin + i]] = g;
    for (const CycleClosing& c : made.maxLags) {
      EXPECT_NE(groupOf[c.head], SIZE_MAX);
      EXPECT_EQ(groupOf[c.head], groupOf[c.tail]);
      EXPECT_LE(early[c.head], early[c.tail]);
      EXPECT_LE(early[c.tail] - early[c.head], -static_cast<int64_t>(c.weight));
    }
    for (int32_t x = 1; x <= 200; ++x) ASSERT_EQ(s.store.Potentials[x].Early, early[x]) << x;
    EXPECT_EQ(s.E(), static_cast<int32_t>(s.settings.NumberOfEdges + made.closings.size() +
                                          made.maxLags.size()));
  }
  ModelState none{16};
  EXPECT_THROW(AddCycleStructures(none, {0.5, 5, 0.5, 17}, 1), std::invalid_argument);
}

}  // namespace
}  // namespace veskgen
