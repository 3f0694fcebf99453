/*
 * Checks the level measures of MeasureNetwork, computed from a store and from a graph, against a
 * direct reference. The reference derives levels by relaxation and then evaluates the index
 * formulas literally. A second test checks that MinimumLagOrder orders nodes by the relations, not
 * by ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "analysis/Levels.h"
#include "analysis/MeasureNetworks.h"
#include "analysis/MeasuredGraph.h"
#include "analysis/NetworkMeasures.h"
#include "model/RandomSource.h"

namespace veskgen {
namespace {

using testing::Arc;

// The level count, the distinct kept pairs, and the five indices that MeasureNetwork reports.
struct Reference {
  int32_t levels = 0;
  int64_t arcs = 0;
  double i2, i3, i4, i5, i6;
};

// Levels by relaxing every distinct pair until nothing moves, then the formulas as written.
Reference ReferenceLevels(int32_t n, const std::vector<Arc>& list) {
  std::set<std::pair<int32_t, int32_t>> pairs;
  // Only relations with weight >= 0 are kept, and the set collapses pairs given twice.
  for (const Arc& a : list)
    if (a.weight >= 0) pairs.insert({a.from, a.to});
  std::vector<int32_t> pl(n + 1, 1), rl(n + 1, 0);
  // pl becomes the longest-path level from 1. The loop ends only when the kept pairs form no
  // cycle.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [i, j] : pairs)
      if (pl[j] < pl[i] + 1) pl[j] = pl[i] + 1, moved = true;
  }
  Reference r;
  r.arcs = static_cast<int64_t>(pairs.size());
  const int32_t m = r.levels = *std::max_element(pl.begin() + 1, pl.end());
  // Every node starts at the last level m and is pulled to one below each successor, giving its
  // latest level.
  for (int32_t i = 1; i <= n; ++i) rl[i] = m;
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [i, j] : pairs)
      if (rl[i] > rl[j] - 1) rl[i] = rl[j] - 1, moved = true;
  }
  // w[a] counts the nodes on level a, len[l] the pairs spanning l levels, and tf sums each node's
  // latest level minus its earliest.
  std::vector<double> w(m + 2, 0), len(m + 1, 0);
  double tf = 0;
  for (int32_t i = 1; i <= n; ++i) w[pl[i]] += 1, tf += rl[i] - pl[i];
  for (const auto& [i, j] : pairs) len[pl[j] - pl[i]] += 1;
  double d = 0;
  // d is the number of pairs that adjacent levels could hold.
  for (int32_t a = 1; a < m; ++a) d += w[a] * w[a + 1];
  const double mean = static_cast<double>(n) / m;
  double spread = 0;
  for (int32_t a = 1; a <= m; ++a) spread += std::abs(w[a] - mean);
  r.i2 = n == 1 ? 1 : (m - 1.0) / (n - 1.0);
  // m == 1 or m == n would divide by zero (mean - 1 or n - m is 0), so the index is 0 there.
  r.i3 = m == 1 || m == n ? 0 : spread / (2 * (m - 1) * (mean - 1));
  // Example: n 4, levels {1,2} and {3,4}, pairs 1-3 and 2-4. Here d = 4 and n - w[1] = 2, so i4 =
  // (2 - 2) / (4 - 2) = 0.
  r.i4 = d == n - w[1] ? 1 : (len[1] - n + w[1]) / (d - n + w[1]);
  double longArcs = 0;
  // Pairs of length 2..m-1 count with weight (m-l-1)/(m-2), so the longest count nothing. The loop
  // runs only when m >= 3.
  for (int32_t l = 2; l <= m - 1; ++l) longArcs += len[l] * (m - l - 1) / (m - 2.0);
  r.i5 = static_cast<double>(r.arcs) == n - w[1]
             ? 1
             : (longArcs + len[1] - n + w[1]) / (static_cast<double>(r.arcs) - n + w[1]);
  r.i6 = m == 1 || m == n ? 0 : tf / ((m - 1.0) * (n - m));
  return r;
}

// Random networks with scrambled ids, maximum-type relations both ways and pairs twice.
TEST(LevelMeasures, AgreeWithRelaxationOnRandomNetworks) {
  RandomSource random;
  random.Seed = 2024;
  NetworkStore store(40);
  for (int32_t round = 0; round < 300; ++round) {
    const int32_t n = 1 + random.NextInt(30);
    const std::vector<Arc> arcs = testing::RandomArcs(random, n, random.NextInt(3 * n + 1), 5,
                                                      random.NextInt(40), round % 2 == 0, true);
    const Reference r = ReferenceLevels(n, arcs);
    testing::FillStore(store, n, arcs);
    for (const NetworkMeasures& m :
         {MeasureNetwork(store, n, {}), MeasureNetwork(testing::GraphOf(n, arcs), {})}) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
      ASSERT_TRUE(m.complete);
      EXPECT_EQ(m.levels, r.levels);
      EXPECT_EQ(m.arcs, r.arcs);
      EXPECT_NEAR(m.i2Sp, r.i2, 1e-12);
      EXPECT_NEAR(m.i3Ad, r.i3, 1e-12);
      EXPECT_NEAR(m.i4Sa, r.i4, 1e-12);
      EXPECT_NEAR(m.i5La, r.i5, 1e-12);
      EXPECT_NEAR(m.i6Tf, r.i6, 1e-12);
      EXPECT_GE(m.i4Sa, 0);
      EXPECT_LE(m.i4Sa, 1);
      EXPECT_GE(m.i5La, 0);
      EXPECT_LE(m.i5La, 1);
    }
  }
}

// Expected order {2,3,1}: 2 before 3 before 1. With lag 0 the maximum-type relation 1 -> 2 closes
// the cycle 1, 2, 3.
TEST(LevelMeasures, OrderFollowsMinimumLagsOnly) {
  // 3 -> 1 and 2 -> 3 ordinary, 1 -> 2 maximum-type with a negative lag: the ids are no order,
  // the relations are. With a lag of 0 the maximum-type relation asks S2 >= S1, a minimum lag
  // that closes a cycle, from the store as from a file.
  for (const int32_t lag : {-1, 0}) {
    SCOPED_TRACE(lag);
    const std::vector<Arc> arcs = {{3, 1}, {2, 3}, {1, 2, lag, true}};
    NetworkStore store(4);
    testing::FillStore(store, 3, arcs);
    const RelationGraph graph = testing::GraphOf(3, arcs);
    MeasureOptions options;
    MeasureControl control(options);
    TopologicalOrder fromFile, fromStore;
    ASSERT_TRUE(MinimumLagOrder(FileGraph(graph), control, fromFile));
    ASSERT_TRUE(MinimumLagOrder(StoreGraph(store, 3), control, fromStore));
    EXPECT_EQ(fromFile.acyclic, lag < 0);
    EXPECT_EQ(fromStore.acyclic, lag < 0);
    if (lag < 0) {
      EXPECT_EQ(fromFile.order, (std::vector<int32_t>{2, 3, 1}));
      EXPECT_EQ(fromStore.order, fromFile.order);
      // Positions count from 0, so node 1, last of three, is at 2.
      EXPECT_EQ(fromFile.PositionOf(1), 2);
    }
  }
}

}  // namespace
}  // namespace veskgen
