#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/CycleComponents.h"
#include "analysis/MeasureNetworks.h"
#include "analysis/NetworkMeasures.h"
#include "model/RandomSource.h"

namespace veskgen {
namespace {

using testing::Arc;

TEST(CycleMeasures, ComponentsAgreeWithClosureOnRandomNetworks) {
  RandomSource random;
  random.Seed = 77;
  NetworkStore store(40);
  for (int32_t round = 0; round < 400; ++round) {
    const int32_t n = 1 + random.NextInt(25);
    const std::vector<Arc> arcs = testing::RandomArcs(random, n, random.NextInt(3 * n + 1), 5,
                                                      random.NextInt(60), round % 3 != 0);
    const auto reach = testing::Closure(n, arcs, [](const Arc&) { return true; });
    int32_t components = 0, largest = 0, inCycles = 0;
    std::vector<bool> placed(n + 1, false);
    for (int32_t i = 1; i <= n; ++i) {
      if (placed[i]) continue;
      int32_t size = 0;
      for (int32_t j = 1; j <= n; ++j)
        if (j == i || (reach[i][j] && reach[j][i])) placed[j] = true, ++size;
      if (size > 1) ++components, largest = std::max(largest, size), inCycles += size;
    }
    testing::FillStore(store, n, arcs);
    for (const NetworkMeasures& m :
         {MeasureNetwork(store, n, {}), MeasureNetwork(testing::GraphOf(n, arcs), {})}) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
      EXPECT_EQ(m.cycleComponents, components);
      EXPECT_EQ(m.largestCycleComponent, largest);
      EXPECT_DOUBLE_EQ(m.nodesInCycles, static_cast<double>(inCycles) / n);
    }
  }
}

// A path of 200,000 nodes closed into one cycle: the search keeps its stack off the call stack.
TEST(CycleMeasures, LongCycleNeedsNoCallStack) {
  constexpr int32_t n = 200'000;
  std::vector<Arc> arcs;
  for (int32_t u = 1; u < n; ++u) arcs.push_back({u, u + 1});
  arcs.push_back({n, 1, -1, true});
  MeasureOptions options;
  options.orderStrengthSample = 64;
  const NetworkMeasures m = MeasureNetwork(testing::GraphOf(n, arcs), options);
  EXPECT_EQ(m.cycleComponents, 1);
  EXPECT_EQ(m.largestCycleComponent, n);
  EXPECT_DOUBLE_EQ(m.nodesInCycles, 1.0);
  EXPECT_FALSE(m.positiveCycle);
}

}  // namespace
}  // namespace veskgen
