/*
 * Checks order strength and nc against plain references. Exact order strength and nc are compared
 * with a Floyd-Warshall closure of the same arcs, with the helper thread off and on. A sampled
 * order strength must lie within its reported half-width of the exact value and repeat for a
 * repeated seed. CountComparablePairs, run after MinimumLagOrder on a FileGraph, must match a
 * breadth-first search over the same SplitMix64 stream of pairs. Each HelperThreadsForced object
 * sets the thread setting for its own scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/ComparablePairs.h"
#include "analysis/MeasureNetworks.h"
#include "analysis/MeasuredGraph.h"
#include "analysis/NetworkMeasures.h"
#include "analysis/OrderStrength.h"
#include "base/SplitMix64.h"
#include "model/ModelState.h"
#include "model/RandomSource.h"
#include "support/GeneratedRun.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::Arc;

// The half-width for 65,536 pairs is half the one for kOrderStrengthSample, which stays at or
// below 0.011.
TEST(OrderStrengthMeasure, HalfwidthOfTheSample) {
  EXPECT_NEAR(SampleHalfwidth(kOrderStrengthSample), 0.0106, 0.00005);
  EXPECT_LE(SampleHalfwidth(kOrderStrengthSample), 0.011);
  EXPECT_NEAR(SampleHalfwidth(65'536), 0.0053, 0.00005);
}

// Exact order strength and nc against the closure, with one thread and with two, on networks
// large enough for several blocks of targets.
TEST(OrderStrengthMeasure, ExactAgreesWithClosure) {
  RandomSource random;
  random.Seed = 8;
  for (bool helper : {false, true}) {
    testing::HelperThreadsForced forced;
    if (!helper) helperThreads.secondCore = false;
    for (int32_t round = 0; round < 12; ++round) {
      // The first six rounds use 1 to 40 nodes and the rest 150 to 449, enough for several blocks
      // of targets.
      const int32_t n = round < 6 ? 1 + random.NextInt(40) : 150 + random.NextInt(300);
      const std::vector<Arc> arcs =
          testing::RandomArcs(random, n, random.NextInt(3 * n + 1), 5, 10, round % 2 == 0, true);
      const auto reach = testing::Closure(n, arcs, testing::MinimumLag);
      int64_t comparable = 0, kept = 0;
      // Only direct minimum-lag arcs are entered, and a pair drawn twice sets one entry, so
      // duplicates count once for nc.
      std::vector<std::vector<bool>> arc(n + 1, std::vector<bool>(n + 1, false));
      for (const Arc& a : arcs)
        if (a.weight >= 0) arc[a.from][a.to] = true;
      for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = 1; j <= n; ++j) {
          // With the minimum lags acyclic, reach[i][j] and reach[j][i] are never both true, so
          // each comparable unordered pair is counted once.
          comparable += reach[i][j];
          if (!arc[i][j]) continue;
          bool redundant = false;
          // An arc i -> j is redundant when another direct arc i -> k leads on to j: a chain 1 ->
          // 2 -> 3 plus 1 -> 3 keeps 2 of its 3 arcs.
          for (int32_t k = 1; k <= n && !redundant; ++k)
            redundant = k != j && arc[i][k] && reach[k][j];
          kept += !redundant;
        }
      }
      const NetworkMeasures m = MeasureNetwork(testing::GraphOf(n, arcs), {});
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
      ASSERT_TRUE(m.ncKnown);
      EXPECT_EQ(m.osHalfwidth, 0);
      // Comparable pairs over all unordered pairs: a three-node chain has 3 comparable pairs and
      // gives 2*3/(3*2) = 1, and a single node gives 0 rather than a division by zero.
      EXPECT_NEAR(m.os, n > 1 ? 2.0 * comparable / (n * (n - 1.0)) : 0, 1e-12);
      EXPECT_NEAR(m.nc, static_cast<double>(kept) / n, 1e-12);
    }
  }
}

// The estimate lies within its half-width of the exact value; a chain and an antichain, where
// every pair is alike, give the exact value from any sample.
TEST(OrderStrengthMeasure, SampleWithinItsHalfwidth) {
  testing::HelperThreadsForced forced;
  RandomSource random;
  random.Seed = 99;
  MeasureOptions sampled;
  // The networks here have 2000 to 3999 nodes, far above this 100; with exactOrderStrength off,
  // the run samples 700 pairs and reports no nc.
  sampled.exactOrderStrengthNodes = 100;
  sampled.orderStrengthSample = 700;
  for (int32_t round = 0; round < 6; ++round) {
    const int32_t n = 2000 + random.NextInt(2000);
    const std::vector<Arc> arcs =
        testing::RandomArcs(random, n, n * (1 + round % 3), 5, 5, round % 2 == 0, true);
    const RelationGraph graph = testing::GraphOf(n, arcs);
    MeasureOptions exact = sampled;
    exact.exactOrderStrength = true;
    const NetworkMeasures e = MeasureNetwork(graph, exact);
    sampled.seed = static_cast<uint32_t>(round);
    const NetworkMeasures s = MeasureNetwork(graph, sampled);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", exact " << e.os);
    ASSERT_TRUE(e.ncKnown);
    EXPECT_FALSE(s.ncKnown);
    EXPECT_DOUBLE_EQ(s.osHalfwidth, SampleHalfwidth(700));
    EXPECT_NEAR(s.os, e.os, s.osHalfwidth);
    // If the estimate equalled the exact value, that would mean no sample was taken.
    EXPECT_NE(s.os, e.os);                               // a sample it is
    EXPECT_EQ(MeasureNetwork(graph, sampled).os, s.os);  // the same seed, the same sample
  }
  std::vector<Arc> chain;
  for (int32_t u = 1; u < 1000; ++u) chain.push_back({u, u + 1});
  // Every pair of a chain is comparable and no pair of an antichain is, so any 700 pairs give
  // exactly 1 and 0.
  EXPECT_DOUBLE_EQ(MeasureNetwork(testing::GraphOf(1000, chain), sampled).os, 1.0);
  EXPECT_DOUBLE_EQ(MeasureNetwork(testing::GraphOf(1000, {}), sampled).os, 0.0);
}

// Every drawn pair judged exactly: the count equals the pairs of the same stream (a node drawn
// uniformly, then another) that a breadth-first search finds comparable. The networks are
// wide, deep (the landmarks' labels rarely settle a pair there) and generated.
TEST(OrderStrengthMeasure, SampledPairsJudgedExactly) {
  // The reference draws pairs the way the measure does and judges each pair by a breadth-first
  // search over the minimum-lag arcs, in both directions.
  const auto expected = [](int32_t n, const std::vector<Arc>& arcs, int32_t pairs, uint32_t seed) {
    std::vector<std::vector<int32_t>> heads(n + 1);
    for (const Arc& a : arcs)
      if (a.weight >= 0) heads[a.from].push_back(a.to);
    const auto reaches = [&](int32_t from, int32_t to) {
      std::vector<bool> seen(n + 1, false);
      std::vector<int32_t> queue{from};
      for (size_t i = 0; i < queue.size(); ++i)
        for (const int32_t v : heads[queue[i]])
          if (!seen[v]) seen[v] = true, queue.push_back(v);
      return static_cast<bool>(seen[to]);
    };
    SplitMix64 stream(seed);
    int64_t comparable = 0;
    for (int32_t k = 0; k < pairs; ++k) {
      const auto a = 1 + static_cast<int32_t>(stream.Below(n));
      // The second node is uniform over the n-1 others: with n = 5 and a = 3, Below(4) = 2 gives b
      // = 3, which is shifted to 4.
      auto b = 1 + static_cast<int32_t>(stream.Below(n - 1));
      if (b >= a) ++b;
      comparable += reaches(a, b) || reaches(b, a);
    }
    return comparable;
  };
  RandomSource random;
  random.Seed = 5;
  struct Case {
    const char* name;
    int32_t n;
    std::vector<Arc> arcs;
  };
  std::vector<Case> cases;
  cases.push_back({"wide", 1500, testing::RandomArcs(random, 1500, 3000, 5, 10, true, true)});
  std::vector<Arc> deep;
  for (int32_t u = 1; u < 1500; ++u)
    for (int32_t k = 0; k < 2; ++k)
      deep.push_back({u, std::min(1500, u + 1 + random.NextInt(12)), 0});
  cases.push_back({"deep", 1500, deep});
  ModelState s(2000);
  testing::MakeRun(s, 2000, 6000, 17);
  cases.push_back(
      {"generated", 2000, [&] {
         std::vector<Arc> arcs;
         for (int32_t u = 1; u <= s.N(); ++u) {
           const SuccessorEntry& e = s.store.Successors[u];
           for (int32_t k = 0; k < e.Count; ++k)
             arcs.push_back({u, std::abs(e.Slot[k]), s.store.Weights[u].Weight[k], e.Slot[k] < 0});
         }
         return arcs;
       }()});
  for (bool helper : {false, true}) {
    testing::HelperThreadsForced forced;
    if (!helper) helperThreads.secondCore = false;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << (helper ? ", two threads" : ""));
      const RelationGraph graph = testing::GraphOf(c.n, c.arcs);
      const FileGraph measured(graph);
      MeasureOptions options;
      MeasureControl control(options);
      TopologicalOrder order;
      // CountComparablePairs works on a topological order, so the order must be found first and
      // the network must be acyclic.
      ASSERT_TRUE(MinimumLagOrder(measured, control, order));
      ASSERT_TRUE(order.acyclic);
      int64_t comparable = -1;
      // 3000 pairs from seed 42, the same stream that the reference replays.
      ASSERT_TRUE(CountComparablePairs(measured, order, 3000, 42, control, comparable));
      EXPECT_EQ(comparable, expected(c.n, c.arcs, 3000, 42));
    }
  }
}

}  // namespace
}  // namespace veskgen
