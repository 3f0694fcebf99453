#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "analysis/EarliestStart.h"
#include "analysis/RelationGraph.h"
#include "instance/ResourceMeasures.h"
#include "model/NetworkStore.h"
#include "model/RandomSource.h"

namespace veskgen {
namespace {

struct Lag {
  int32_t from, to, weight;
};
struct Use {
  int32_t node, resource, demand;
};

RelationGraph GraphOf(int32_t n, const std::vector<Lag>& lags, std::vector<int32_t> duration) {
  RelationGraph g;
  g.nodes = n;
  g.first.assign(static_cast<size_t>(n) + 2, 0);
  for (const Lag& l : lags) ++g.first[l.from + 1];
  for (int32_t u = 1; u <= n; ++u) g.first[u + 1] += g.first[u];
  std::vector<int64_t> at(g.first.begin(), g.first.end());
  g.head.resize(lags.size());
  g.weight.resize(lags.size());
  for (const Lag& l : lags) {
    g.head[at[l.from]] = l.weight >= 0 ? l.to : -l.to;
    g.weight[at[l.from]++] = l.weight;
  }
  duration.insert(duration.begin(), 0);
  g.duration = std::move(duration);
  return g;
}

// Uses by node, then resource.
DemandTable TableOf(int32_t n, std::vector<int64_t> capacity, std::vector<Use> uses) {
  DemandTable t;
  t.resources = static_cast<int32_t>(capacity.size());
  t.capacity = std::move(capacity);
  std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) {
    return a.node < b.node || (a.node == b.node && a.resource < b.resource);
  });
  t.first.assign(static_cast<size_t>(n) + 2, 0);
  for (const Use& u : uses) {
    ++t.first[u.node + 1];
    t.resource.push_back(u.resource);
    t.demand.push_back(u.demand);
  }
  for (int32_t j = 1; j <= n; ++j) t.first[j + 1] += t.first[j];
  return t;
}

// Both adapters: the graph read from a file, and the same network in the store (maximum-type
// where the lag is negative).
std::vector<ResourceMeasures> MeasureBoth(const RelationGraph& g, const DemandTable& t) {
  NetworkStore store(16);
  ClearSuccessors(store);
  store.UseNodes(g.nodes);
  for (int32_t u = 1; u <= g.nodes; ++u) {
    store.Weights[u].Duration = g.duration[u];
    for (int64_t k = g.first[u]; k < g.first[u + 1]; ++k) {
      SuccessorEntry& e = store.Successors[u];
      store.Weights[u].Weight[e.Count] = g.weight[k];
      e.Slot[e.Count++] = g.head[k];
    }
  }
  return {MeasureResources(g, t, EarliestStartOf(g)),
          MeasureResources(store, g.nodes, t, EarliestStartOf(store, g.nodes))};
}

// Two activities of 3 and 3 time units asking 3 each of a capacity of 5, unless a case says
// otherwise; the lags decide whether they must overlap.
TEST(ResourceMeasures, ConflictOnlyWhereTheLagsForceAnOverlapOverACapacity) {
  struct Case {
    const char* name;
    int32_t n;
    std::vector<Lag> lags;
    std::vector<int32_t> duration;
    int64_t capacity;
    bool conflict;
  };
  const Case cases[] = {
      {"2 starts exactly 1 after 1", 2, {{1, 2, 1}, {2, 1, -1}}, {3, 3}, 5, true},
      {"the same within the capacity", 2, {{1, 2, 1}, {2, 1, -1}}, {3, 3}, 6, false},
      {"room to start 2 after 1 ends", 2, {{1, 2, 0}, {2, 1, -5}}, {3, 3}, 5, false},
      {"just no room: 2 may start at 3", 2, {{1, 2, 0}, {2, 1, -3}}, {3, 3}, 5, false},
      {"just overlapping: at most 2 apart", 2, {{1, 2, 0}, {2, 1, -2}}, {3, 3}, 5, true},
      {"no cycle: 2 may start any time later", 2, {{1, 2, 1}}, {3, 3}, 5, false},
      {"forced through a third activity",
       3,
       {{1, 3, 1}, {3, 2, 0}, {2, 1, -1}},
       {3, 3, 0},
       5,
       true},
      {"2 before 1, 1 to 2 apart", 2, {{2, 1, 1}, {1, 2, -2}}, {1, 3}, 5, true},
      {"zero durations hold nothing", 2, {{1, 2, 0}, {2, 1, 0}}, {0, 0}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RelationGraph g = GraphOf(c.n, c.lags, c.duration);
    const DemandTable t = TableOf(c.n, {c.capacity}, {{1, 0, 3}, {2, 0, 3}});
    for (const ResourceMeasures& m : MeasureBoth(g, t)) {
      EXPECT_TRUE(m.conflictKnown);
      EXPECT_EQ(m.conflict, c.conflict);
    }
  }
}

// RC: the mean demand of the users over the capacity; utilization: duration x demand over
// capacity x project end; the largest over the resources. A resource nobody uses has no RC
// and adds 0 to the utilization; a positive cycle leaves every figure undefined.
TEST(ResourceMeasures, ConstrainednessAndUtilization) {
  const RelationGraph chain = GraphOf(3, {{1, 2, 2}, {2, 3, 3}}, {2, 3, 4});  // ends at 9
  const DemandTable t = TableOf(3, {5, 3, 8}, {{1, 0, 2}, {2, 0, 4}, {3, 2, 8}});
  for (const ResourceMeasures& m : MeasureBoth(chain, t)) {
    ASSERT_TRUE(m.constrainednessKnown && m.utilizationKnown);
    EXPECT_DOUBLE_EQ(m.constrainedness, 1.0);      // 8 / 8 above (2 + 4) / 2 / 5
    EXPECT_DOUBLE_EQ(m.utilization, 32.0 / 72.0);  // 4 x 8 / (8 x 9) above 16 / 45
    EXPECT_FALSE(m.conflict);
  }
  // Durations, demands and a capacity at the largest a .sch may give: the third activity's work
  // takes the sum past 64 bits.
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  const RelationGraph most = GraphOf(3, {}, {kMost, kMost, kMost});
  const DemandTable asked = TableOf(3, {kMost}, {{1, 0, kMost}, {2, 0, kMost}, {3, 0, kMost}});
  for (const ResourceMeasures& m : MeasureBoth(most, asked)) {
    EXPECT_DOUBLE_EQ(m.constrainedness, 1.0);
    EXPECT_DOUBLE_EQ(m.utilization, 3.0);
  }
  const RelationGraph positive = GraphOf(2, {{1, 2, 3}, {2, 1, -2}}, {1, 1});
  for (const ResourceMeasures& m : MeasureBoth(positive, TableOf(2, {5}, {{1, 0, 3}}))) {
    EXPECT_FALSE(m.constrainednessKnown || m.utilizationKnown || m.conflictKnown);
  }
  // Above the stated size the conflict is not looked for; the other figures still are.
  std::vector<Lag> chain2;
  for (int32_t u = 1; u <= kConflictNodes; ++u) chain2.push_back({u, u + 1, 1});
  const RelationGraph large =
      GraphOf(kConflictNodes + 1, chain2, std::vector<int32_t>(kConflictNodes + 1, 1));
  const ResourceMeasures big = MeasureResources(
      large, TableOf(kConflictNodes + 1, {5}, {{1, 0, 3}}), EarliestStartOf(large));
  EXPECT_FALSE(big.conflictKnown);
  EXPECT_TRUE(big.utilizationKnown);
  const RelationGraph instant = GraphOf(2, {{1, 2, 0}}, {0, 0});  // project end 0
  for (const ResourceMeasures& m : MeasureBoth(instant, TableOf(2, {5}, {{1, 0, 3}}))) {
    EXPECT_TRUE(m.constrainednessKnown);
    EXPECT_FALSE(m.utilizationKnown);
  }
}

// Random small networks against the definition taken literally: every pair of activities
// with both distances finite (Floyd-Warshall longest paths), whatever the earliest starts say.
TEST(ResourceMeasures, ConflictAgreesWithEveryPairOnRandomNetworks) {
  RandomSource random;
  random.Seed = 77;
  int32_t conflicts = 0, feasible = 0;
  for (int32_t round = 0; round < 400; ++round) {
    const int32_t n = 2 + random.NextInt(7);
    std::vector<Lag> lags;
    for (int32_t k = n + random.NextInt(2 * n + 1); k > 0; --k) {
      const int32_t a = 1 + random.NextInt(n), b = 1 + random.NextInt(n);
      if (a != b) lags.push_back({a, b, random.NextInt(7) - 4});
    }
    std::vector<int32_t> duration;
    std::vector<Use> uses;
    for (int32_t j = 1; j <= n; ++j) {
      duration.push_back(random.NextInt(5));
      uses.push_back({j, random.NextInt(2), 1 + random.NextInt(6)});
    }
    const RelationGraph g = GraphOf(n, lags, duration);
    const DemandTable t = TableOf(n, {6, 7}, uses);
    constexpr int64_t kNone = std::numeric_limits<int64_t>::min() / 4;
    std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, kNone));
    for (const Lag& l : lags) d[l.from][l.to] = std::max(d[l.from][l.to], int64_t{l.weight});
    for (int32_t k = 1; k <= n; ++k)
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
          if (d[i][k] > kNone && d[k][j] > kNone) d[i][j] = std::max(d[i][j], d[i][k] + d[k][j]);
    bool positive = false;
    for (int32_t i = 1; i <= n; ++i) positive |= d[i][i] > 0;
    bool expected = false;
    for (int32_t i = 1; i <= n; ++i) {
      for (int32_t j = i + 1; j <= n; ++j) {
        const Use& a = uses[i - 1];
        const Use& b = uses[j - 1];
        const int64_t together = a.demand + (a.resource == b.resource ? b.demand : 0);
        const bool over = together > t.capacity[a.resource] || b.demand > t.capacity[b.resource];
        const int32_t pi = duration[i - 1], pj = duration[j - 1];
        if (over && pi > 0 && pj > 0 && d[i][j] > kNone && d[j][i] > kNone && d[i][j] > -pj &&
            -d[j][i] < pi)
          expected = true;
      }
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
    for (const ResourceMeasures& m : MeasureBoth(g, t)) {
      ASSERT_EQ(m.conflictKnown, !positive);
      if (!positive) EXPECT_EQ(m.conflict, expected);
    }
    feasible += !positive;
    conflicts += !positive && expected;
  }
  EXPECT_GT(conflicts, 10);
  EXPECT_GT(feasible - conflicts, 10);
}

}  // namespace
}  // namespace veskgen
