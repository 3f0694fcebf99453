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

struct Expected {
  int32_t components = 0, largest = 0, inCycles = 0;
};

Expected ByClosure(int32_t n, const std::vector<Arc>& arcs) {
  const auto reach = testing::Closure(n, arcs, [](const Arc&) { return true; });
  Expected e;
  std::vector<bool> placed(n + 1, false);
  for (int32_t i = 1; i <= n; ++i) {
    if (placed[i]) continue;
    int32_t size = 0;
    for (int32_t j = 1; j <= n; ++j)
      if (j == i || (reach[i][j] && reach[j][i])) placed[j] = true, ++size;
    if (size > 1) ++e.components, e.largest = std::max(e.largest, size), e.inCycles += size;
  }
  return e;
}

void ExpectComponents(NetworkStore& store, int32_t n, const std::vector<Arc>& arcs) {
  const Expected e = ByClosure(n, arcs);
  testing::FillStore(store, n, arcs);
  MeasureOptions swept;  // sweeps for a large component at any size
  swept.sweptComponentNodes = 1;
  for (const MeasureOptions& options : {MeasureOptions{}, swept}) {
    for (const NetworkMeasures& m : {MeasureNetwork(store, n, options),
                                     MeasureNetwork(testing::GraphOf(n, arcs), options)}) {
      EXPECT_EQ(m.cycleComponents, e.components);
      EXPECT_EQ(m.largestCycleComponent, e.largest);
      EXPECT_DOUBLE_EQ(m.nodesInCycles, static_cast<double>(e.inCycles) / n);
    }
  }
}

TEST(CycleMeasures, ComponentsAgreeWithClosureOnRandomNetworks) {
  RandomSource random;
  random.Seed = 77;
  NetworkStore store(40);
  for (int32_t round = 0; round < 400; ++round) {
    const int32_t n = 1 + random.NextInt(25);
    const std::vector<Arc> arcs = testing::RandomArcs(random, n, random.NextInt(3 * n + 1), 5,
                                                      random.NextInt(60), round % 3 != 0);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
    ExpectComponents(store, n, arcs);
  }
}

// A large component may be looked for by sweeps first; these networks take each way out of
// them.
TEST(CycleMeasures, ComponentsAgreeWithClosureWhateverTheSweepsFind) {
  constexpr int32_t n = 300;
  const auto path = [] {
    std::vector<Arc> arcs;
    for (int32_t u = 1; u < n; ++u) arcs.push_back({u, u + 1});
    return arcs;
  };
  struct Case {
    const char* name;
    std::vector<Arc> arcs;
  };
  std::vector<Case> cases;
  {
    // Relations back from later and later tails, each longer than the one before: the reach
    // of the longest one grows by one of them a sweep, more sweeps than the search waits for.
    std::vector<Arc> arcs = path();
    for (int32_t j = 0; j <= 16; ++j) arcs.push_back({15 * j + 20 + j, 15 * j + 1, -1, true});
    cases.push_back({"staircase", arcs});
  }
  {
    // The tail of the longest relation back reaches too little for a large component.
    std::vector<Arc> arcs;
    for (int32_t u = 1; u < 100; ++u) arcs.push_back({u, u + 1});
    arcs.push_back({100, 1, -1, true});
    for (int32_t u = 150; u < n; ++u) arcs.push_back({u, u + 1});
    arcs.push_back({n, 250, -1, true});
    cases.push_back({"reaching little", arcs});
  }
  {
    // The tail of the longest relation back reaches everything but lies in a cycle of two.
    std::vector<Arc> arcs = path();
    arcs.push_back({2, 1, -1, true});
    arcs.push_back({21, 20, -1, true});
    arcs.push_back({151, 150, -1, true});
    cases.push_back({"reaching much, in little", arcs});
  }
  {
    std::vector<Arc> arcs = path();
    arcs.push_back({n, 1, -1, true});
    cases.push_back({"one cycle through all", arcs});
  }
  NetworkStore store(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectComponents(store, n, c.arcs);
  }
}

// A path of 200,000 nodes closed into one cycle, beside as many nodes again on no cycle: the
// search, not the sweeps, finds it and keeps its stack off the call stack.
TEST(CycleMeasures, LongCycleNeedsNoCallStack) {
  constexpr int32_t n = 500'000;
  constexpr int32_t cycle = 200'000;
  std::vector<Arc> arcs;
  for (int32_t u = 1; u < cycle; ++u) arcs.push_back({u, u + 1});
  arcs.push_back({cycle, 1, -1, true});
  MeasureOptions options;
  options.orderStrengthSample = 64;
  const NetworkMeasures m = MeasureNetwork(testing::GraphOf(n, arcs), options);
  EXPECT_EQ(m.cycleComponents, 1);
  EXPECT_EQ(m.largestCycleComponent, cycle);
  EXPECT_DOUBLE_EQ(m.nodesInCycles, 0.4);
  EXPECT_FALSE(m.positiveCycle);
}

}  // namespace
}  // namespace veskgen
