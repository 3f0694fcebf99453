#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "analysis/MeasureNetworks.h"
#include "analysis/NetworkMeasures.h"
#include "analysis/RelationGraph.h"
#include "model/ModelState.h"
#include "model/RandomSource.h"
#include "support/GeneratedRun.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::Arc;

struct HandCase {
  std::string name;
  int32_t n;
  std::vector<Arc> arcs;
  int32_t levels;
  double cnc, os, nc, i2, i3, i4, i5, i6;
  int32_t cycleComponents = 0, largest = 0;
  double nodesInCycles = 0;
  bool positiveCycle = false;
};

// The checked example: widths 3, 3, 2, 2 (nodes 1-3, 4-6, 7-8, 9-10).
const std::vector<Arc> kExample = {{1, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {7, 9}, {7, 10}};

std::vector<Arc> With(std::vector<Arc> arcs, const std::vector<Arc>& more) {
  arcs.insert(arcs.end(), more.begin(), more.end());
  return arcs;
}

const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases = {
      {"CheckedExample", 10, kExample, 4, 0.7, 13.0 / 45, 0.7, 3.0 / 9, 2.0 / 9, 0, 1, 7.0 / 18},
      // 2 -> 4 a second short arc, 1 -> 7 a long one that is redundant (1 -> 4 -> 7)
      {"ShortAndLongArcs", 10, With(kExample, {{2, 4}, {1, 7}}), 4, 0.9, 17.0 / 45, 0.8, 3.0 / 9,
       2.0 / 9, 1.0 / 12, 0.75, 6.0 / 18},
      // negative lags change no level; 9 -> 1 closes the cycle 1 4 7 9 (weight -5)
      {"MaximumTypeLeftOut", 10,
       With(kExample, {{9, 1, -5, true}, {3, 10, -2, true}, {6, 2, -1, true}}), 4, 0.7, 13.0 / 45,
       0.7, 3.0 / 9, 2.0 / 9, 0, 1, 7.0 / 18, 1, 4, 0.4},
      {"OneNode", 1, {}, 1, 0, 0, 0, 1, 0, 1, 1, 0},
      {"Chain", 5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, 5, 0.8, 1, 0.8, 1, 0, 1, 1, 0},
      {"AllIndependent", 4, {}, 1, 0, 0, 0, 0, 0, 1, 1, 0},
      // 1 -> 2 twice counts once; 1 -> 3 spans two levels and is redundant
      {"DuplicatePairOnce", 3, {{1, 2}, {1, 2}, {2, 3}, {1, 3}}, 3, 1, 1, 2.0 / 3, 1, 0, 1, 0, 0},
      // a pair of stretchable activities: 1 -> 2 ordinary 7, 2 -> 1 maximum-type -7: weight 0
      {"PairLoopOfWeightZero",
       2,
       {{1, 2, 7}, {2, 1, -7, true}},
       2,
       0.5,
       1,
       0.5,
       1,
       0,
       1,
       1,
       0,
       1,
       2,
       1.0,
       false},
      {"PositiveLoop",
       3,
       {{1, 2, 7}, {2, 3, 1}, {3, 1, -7, true}},
       3,
       2.0 / 3,
       1,
       2.0 / 3,
       1,
       0,
       1,
       1,
       0,
       1,
       3,
       1.0,
       true},
  };
  return cases;
}

void ExpectCase(const HandCase& c, const NetworkMeasures& m, const char* input) {
  SCOPED_TRACE(c.name + " from " + input);
  EXPECT_TRUE(m.complete);
  EXPECT_TRUE(m.minimumLagAcyclic);
  EXPECT_EQ(m.nodes, c.n);
  EXPECT_EQ(m.relations, static_cast<int64_t>(c.arcs.size()));
  EXPECT_EQ(m.levels, c.levels);
  EXPECT_DOUBLE_EQ(m.cnc, c.cnc);
  EXPECT_DOUBLE_EQ(m.os, c.os);
  EXPECT_EQ(m.osHalfwidth, 0);
  EXPECT_TRUE(m.ncKnown);
  EXPECT_DOUBLE_EQ(m.nc, c.nc);
  EXPECT_DOUBLE_EQ(m.i2Sp, c.i2);
  EXPECT_DOUBLE_EQ(m.i3Ad, c.i3);
  EXPECT_DOUBLE_EQ(m.i4Sa, c.i4);
  EXPECT_DOUBLE_EQ(m.i5La, c.i5);
  EXPECT_DOUBLE_EQ(m.i6Tf, c.i6);
  EXPECT_EQ(m.cycleComponents, c.cycleComponents);
  EXPECT_EQ(m.largestCycleComponent, c.largest);
  EXPECT_DOUBLE_EQ(m.nodesInCycles, c.nodesInCycles);
  EXPECT_EQ(m.positiveCycle, c.positiveCycle);
}

TEST(NetworkMeasures, HandCheckedNetworksFromStoreAndFile) {
  NetworkStore store(16);
  for (const HandCase& c : HandCases()) {
    testing::FillStore(store, c.n, c.arcs);
    ExpectCase(c, MeasureNetwork(store, c.n, {}), "store");
    ExpectCase(c, MeasureNetwork(testing::GraphOf(c.n, c.arcs), {}), "file");
  }
}

// The ids of the checked example reversed: no ordinary relation runs forward in id order any
// more, and every measure stays.
TEST(NetworkMeasures, RenumberingChangesNothing) {
  for (const HandCase& c : HandCases()) {
    std::vector<Arc> arcs = c.arcs;
    for (Arc& a : arcs) {
      a.from = c.n + 1 - a.from;
      a.to = c.n + 1 - a.to;
    }
    ExpectCase(c, MeasureNetwork(testing::GraphOf(c.n, arcs), {}), "reversed ids");
  }
}

// A maximum-type relation of weight 0 asks S_j >= S_i: it is measured as the ordinary relation
// of weight 0 that every file reader makes of it, from the store as from a file.
TEST(NetworkMeasures, MaximumTypeOfWeightZeroIsAMinimumLag) {
  const std::vector<Arc> maximum = With(kExample, {{3, 10, 0, true}, {8, 2, 0, true}});
  const std::vector<Arc> ordinary = With(kExample, {{3, 10, 0}, {8, 2, 0}});
  NetworkStore store(16);
  testing::FillStore(store, 10, maximum);
  const NetworkMeasures expected = MeasureNetwork(testing::GraphOf(10, ordinary), {});
  for (const NetworkMeasures& m :
       {MeasureNetwork(store, 10, {}), MeasureNetwork(testing::GraphOf(10, maximum), {})}) {
    EXPECT_EQ(m.arcs, 9);
    EXPECT_EQ(m.levels, expected.levels);
    EXPECT_EQ(m.cnc, expected.cnc);
    EXPECT_EQ(m.os, expected.os);
    EXPECT_EQ(m.nc, expected.nc);
    EXPECT_EQ(m.i2Sp, expected.i2Sp);
    EXPECT_EQ(m.i3Ad, expected.i3Ad);
    EXPECT_EQ(m.i4Sa, expected.i4Sa);
    EXPECT_EQ(m.i5La, expected.i5La);
    EXPECT_EQ(m.i6Tf, expected.i6Tf);
  }
  EXPECT_NE(expected.os, MeasureNetwork(testing::GraphOf(10, kExample), {}).os);
}

TEST(NetworkMeasures, EmptyNetworkIsComplete) {
  const NetworkMeasures m = MeasureNetwork(RelationGraph{}, {});
  EXPECT_TRUE(m.complete);
  EXPECT_EQ(m.nodes, 0);
}

// Minimum lags in a cycle (a file can hold them): no levels, no order strength. The negative
// lag 4 -> 4 is no arc of the minimum-lag graph.
TEST(NetworkMeasures, OrdinaryCycleHasNoLevels) {
  const std::vector<Arc> arcs = {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 0}, {4, 4, -1}};
  const NetworkMeasures m = MeasureNetwork(testing::GraphOf(4, arcs), {});
  EXPECT_TRUE(m.complete);
  EXPECT_FALSE(m.minimumLagAcyclic);
  EXPECT_EQ(m.levels, 0);
  EXPECT_FALSE(m.ncKnown);
  EXPECT_DOUBLE_EQ(m.cnc, 4.0 / 4);
  EXPECT_EQ(m.cycleComponents, 1);
  EXPECT_EQ(m.largestCycleComponent, 3);
  EXPECT_DOUBLE_EQ(m.nodesInCycles, 0.75);
  EXPECT_TRUE(m.positiveCycle);
}

TEST(NetworkMeasures, PositiveSelfLoopIsAPositiveCycle) {
  const NetworkMeasures m =
      MeasureNetwork(testing::GraphOf(3, {{1, 2, 0}, {2, 3, 0}, {2, 2, 1, true}}), {});
  EXPECT_TRUE(m.positiveCycle);
  EXPECT_EQ(m.cycleComponents, 0);
  EXPECT_EQ(m.largestCycleComponent, 0);
}

// Generated networks of several shapes: the store and the same network as a file agree on
// every figure.
TEST(NetworkMeasures, StoreAndFileAgreeOnGeneratedNetworks) {
  struct Shape {
    int32_t nodes, edges, noMix, rateOfNegative;
    bool gtm, upper;
    int32_t range = 100;
  };
  // The last draws weights 0..1: many maximum-type relations of weight 0.
  const Shape shapes[] = {{300, 1500, 100, 100, false, false},
                          {300, 1500, 40, 10, false, false},
                          {400, 2000, 0, 20, true, false},
                          {250, 900, 70, 5, false, true},
                          {300, 1200, 100, 30, false, false, 1}};
  for (const Shape& shape : shapes) {
    ModelState s(500);
    s.settings.RangeOfWeight = shape.range;
    s.settings.NoMix = shape.noMix;
    s.settings.RateOfNegative = shape.rateOfNegative;
    s.settings.GTMSchemeFeatures = shape.gtm;
    s.settings.UpperTriangleCoding = shape.upper;
    testing::MakeRun(s, shape.nodes, shape.edges, 4711);
    MeasureOptions options;
    options.seed = 4711;
    options.exactOrderStrengthNodes = 100;  // sampled as well
    options.orderStrengthSample = 64;
    for (bool exact : {false, true}) {
      options.exactOrderStrength = exact;
      SCOPED_TRACE(::testing::Message() << shape.nodes << " nodes, exact " << exact);
      const NetworkMeasures a = MeasureNetwork(s.store, s.N(), options);
      const NetworkMeasures b = MeasureNetwork(testing::GraphOfStore(s.store, s.N()), options);
      EXPECT_TRUE(a.complete);
      EXPECT_EQ(a.relations, s.E());
      EXPECT_EQ(a.relations, b.relations);
      EXPECT_EQ(a.arcs, b.arcs);
      EXPECT_EQ(a.levels, b.levels);
      EXPECT_EQ(a.cnc, b.cnc);
      EXPECT_EQ(a.os, b.os);
      EXPECT_EQ(a.osHalfwidth, b.osHalfwidth);
      EXPECT_EQ(a.osHalfwidth == 0, exact);
      EXPECT_EQ(a.ncKnown, exact);
      EXPECT_EQ(a.nc, b.nc);
      EXPECT_EQ(a.i2Sp, b.i2Sp);
      EXPECT_EQ(a.i3Ad, b.i3Ad);
      EXPECT_EQ(a.i4Sa, b.i4Sa);
      EXPECT_EQ(a.i5La, b.i5La);
      EXPECT_EQ(a.i6Tf, b.i6Tf);
      EXPECT_EQ(a.cycleComponents, b.cycleComponents);
      EXPECT_EQ(a.largestCycleComponent, b.largestCycleComponent);
      EXPECT_EQ(a.nodesInCycles, b.nodesInCycles);
      EXPECT_EQ(a.positiveCycle, b.positiveCycle);
    }
  }
}

TEST(NetworkMeasures, MeasuringLeavesTheModelAlone) {
  ModelState s(500);
  s.settings.NoMix = 50;
  testing::MakeRun(s, 400, 2000, 99);
  const uint32_t seed = s.random.Seed;
  std::vector<int32_t> slots, work;
  for (int32_t u = 0; u <= 400; ++u) {
    slots.insert(slots.end(), s.store.Successors[u].Slot, s.store.Successors[u].Slot + 16);
    work.push_back(s.store.Work[0][u]);
  }
  MeasureOptions options;
  options.exactOrderStrengthNodes = 10;
  options.orderStrengthSample = 100;
  MeasureNetwork(s.store, s.N(), options);
  EXPECT_EQ(s.random.Seed, seed);
  std::vector<int32_t> after, workAfter;
  for (int32_t u = 0; u <= 400; ++u) {
    after.insert(after.end(), s.store.Successors[u].Slot, s.store.Successors[u].Slot + 16);
    workAfter.push_back(s.store.Work[0][u]);
  }
  EXPECT_EQ(slots, after);
  EXPECT_EQ(work, workAfter);
}

// With and without the helper threads: the caller's functions run on the caller's thread.
TEST(NetworkMeasures, AbortEndsIncompleteAndProgressIsReported) {
  RandomSource random;
  random.Seed = 5;
  const std::vector<Arc> arcs = testing::RandomArcs(random, 3000, 12000, 100, 5, true, true);
  const RelationGraph graph = testing::GraphOf(3000, arcs);
  for (bool helpers : {false, true}) {
    SCOPED_TRACE(helpers ? "helper threads" : "one thread");
    testing::HelperThreadsForced forced;
    helperThreads.secondCore = helpers;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    MeasureOptions options;
    std::vector<double> shares;
    options.progress = [&](double percent, const char*) {
      shares.push_back(percent);
      elsewhere |= std::this_thread::get_id() != caller;
    };
    int32_t polls = 0;
    options.abortRequested = [&] {
      elsewhere |= std::this_thread::get_id() != caller;
      return ++polls < 0;
    };
    EXPECT_TRUE(MeasureNetwork(graph, options).complete);
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(shares.empty());
    for (size_t k = 1; k < shares.size(); ++k) EXPECT_LE(shares[k - 1], shares[k]);
    EXPECT_LE(shares.back(), 100.0);
    const int32_t all = polls;
    // With a helper, how often the caller is asked varies from run to run (which thread takes
    // which block of the order strength, how long it waits for the levels); the first two
    // polls (finding the order, the first sweep for positive cycles) are always made.
    ASSERT_GE(all, helpers ? 2 : 6);
    std::vector<int32_t> afters = {0, 1};
    if (!helpers) afters.insert(afters.end(), {all / 2, all - 1});
    for (int32_t after : afters) {
      polls = 0;
      options.abortRequested = [&] { return polls++ >= after; };
      const NetworkMeasures m = MeasureNetwork(graph, options);
      EXPECT_FALSE(m.complete) << "abort after " << after << " of " << all << " polls";
    }
  }
}

}  // namespace
}  // namespace veskgen
