#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/EarliestStart.h"
#include "analysis/MeasureNetworks.h"
#include "model/RandomSource.h"

namespace veskgen {
namespace {

using testing::Arc;

// The least start times >= 0 by Bellman-Ford over every relation: still changing in round
// n + 1 means a positive cycle (empty).
std::vector<int64_t> ReferenceStarts(int32_t n, const std::vector<Arc>& arcs) {
  std::vector<int64_t> start(n + 1, 0);
  for (int32_t round = 0; round <= n; ++round) {
    bool changed = false;
    for (const Arc& a : arcs) {
      if (start[a.from] + a.weight > start[a.to]) {
        start[a.to] = start[a.from] + a.weight;
        changed = true;
      }
    }
    if (!changed) return start;
  }
  return {};
}

void ExpectSchedule(const EarliestStart& got, const std::vector<int64_t>& expected,
                    const std::vector<int32_t>& duration) {
  ASSERT_EQ(got.exists, !expected.empty());
  if (expected.empty()) return;
  EXPECT_EQ(got.start, expected);
  int64_t end = 0;
  for (size_t j = 1; j < expected.size(); ++j) end = std::max(end, expected[j] + duration[j]);
  EXPECT_EQ(got.projectEnd, end);
}

// Small networks with weights around zero (both verdicts often, cycles of minimum lags in the
// files' manner too), and larger ones whose components span several words of the sweeps' marks.
TEST(EarliestStart, AgreesWithBellmanFordOnRandomNetworks) {
  RandomSource random;
  random.Seed = 4711;
  NetworkStore store(400);
  int32_t feasible = 0, cyclic = 0;
  for (int32_t round = 0; round < 3000; ++round) {
    const bool large = round % 50 == 0;
    const int32_t n = large ? 100 + random.NextInt(300) : 1 + random.NextInt(12);
    std::vector<Arc> arcs =
        testing::RandomArcs(random, n, random.NextInt((large ? 2 : 3) * n + 1), large ? 20 : 6,
                            large ? 5 + random.NextInt(20) : 20 + random.NextInt(60), round % 2);
    const bool anyWeights = round % 3 == 0;
    for (Arc& a : arcs)
      if (anyWeights) a.weight = random.NextInt(13) - 6;
    std::vector<int32_t> duration(n + 1, 0);
    for (int32_t j = 1; j <= n; ++j) duration[j] = random.NextInt(10);
    const std::vector<int64_t> expected = ReferenceStarts(n, arcs);
    (expected.empty() ? cyclic : feasible) += 1;
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");

    RelationGraph graph = testing::GraphOf(n, arcs);
    graph.duration = duration;
    ExpectSchedule(EarliestStartOf(graph), expected, duration);
    // From the store: its early potentials are taken only when they are the least start times.
    testing::FillStore(store, n, arcs);
    for (int32_t j = 1; j <= n; ++j) {
      store.Weights[j].Duration = duration[j];
      store.Potentials[j].Early = random.NextInt(3) == 0 || expected.empty()
                                      ? random.NextInt(20)
                                      : expected[j] + (random.NextInt(4) == 0);
    }
    ExpectSchedule(EarliestStartOf(store, n), expected, duration);
  }
  EXPECT_GT(feasible, 500);
  EXPECT_GT(cyclic, 500);
}

}  // namespace
}  // namespace veskgen
