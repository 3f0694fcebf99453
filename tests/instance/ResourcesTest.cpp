#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "base/Rounding.h"
#include "instance/Resources.h"
#include "model/TimePotentials.h"
#include "support/GeneratedRun.h"
#include "support/HandNetwork.h"

namespace veskgen {
namespace {

// The peak use of resource r by brute force: the largest sum over the instants at which an
// activity starts, of the demands of those holding it then ([S, S + d), d > 0).
int64_t BrutePeak(const ResourceAssignment& a, const std::vector<int64_t>& start,
                  const std::vector<int32_t>& duration, int32_t r) {
  int64_t peak = 0;
  for (int32_t i = 1; i <= a.nodes; ++i) {
    int64_t use = 0;
    for (int32_t j = 1; j <= a.nodes; ++j)
      if (duration[j] > 0 && start[j] <= start[i] && start[i] < start[j] + duration[j])
        use += a.Demand(j, r);
    peak = std::max(peak, use);
  }
  return peak;
}

// Half-open intervals and activities of duration 0, on a hand-made table: 1 holds [0, 3),
// 2 [3, 5) (it meets 1 at 3 without overlapping), 3 has duration 0 with the largest demand,
// 4 holds [2, 6). The peak is 5 + 2 in [3, 5); closed intervals would give 11, counting the
// zero-duration activity 4 + 9.
TEST(Resources, PeakUseOnHalfOpenIntervals) {
  ResourceAssignment a;
  a.resources = 2;
  a.nodes = 4;
  a.perActivity = 1;
  a.resource = {0, 0, 0, 0};
  a.demand = {4, 5, 9, 2};
  const std::vector<int64_t> start = {0, 0, 3, 1, 2};
  const std::vector<int32_t> duration = {0, 3, 2, 0, 4};
  EXPECT_EQ(PeakUse(a, start, duration), (std::vector<int64_t>{7, 0}));
  for (int32_t r = 0; r < 2; ++r)
    EXPECT_EQ(PeakUse(a, start, duration)[r], BrutePeak(a, start, duration, r));
}

// The least start times >= 0 by plain Bellman-Ford (n + 1 rounds over every relation); empty
// when a round n + 1 still changes something (a positive cycle).
std::vector<int64_t> BruteEarliest(const ModelState& s) {
  const int32_t n = s.N();
  std::vector<int64_t> start(static_cast<size_t>(n) + 1, 0);
  for (int32_t round = 0; round <= n; ++round) {
    bool changed = false;
    for (int32_t u = 1; u <= n; ++u) {
      const SuccessorEntry& e = s.store.Successors[u];
      for (int32_t k = 0; k < e.Count; ++k) {
        int64_t& v = start[std::abs(e.Slot[k])];
        if (start[u] + s.store.Weights[u].Weight[k] > v) {
          v = start[u] + s.store.Weights[u].Weight[k];
          changed = true;
        }
      }
    }
    if (!changed) return start;
  }
  return {};
}

struct Network {
  ModelState s{400};
  explicit Network(int32_t edges = 600, int32_t rateOfNegative = 100, int32_t tightening = 50,
                   bool singleCriticalPath = true) {
    s.settings.RateOfNegative = rateOfNegative;
    s.settings.Tightening = tightening;
    s.settings.SingleCriticalPath = singleCriticalPath;
    testing::MakeRun(s, 300, edges, 4711);
  }
};

// Every activity uses exactly max(1, RHE(RF x K)) distinct resources (none for RF = 0), in
// ascending order, each with a demand in range; the realised factor is that count over K.
TEST(Resources, UsesFollowTheFactorAndTheDemandRange) {
  const Network run;
  struct Case {
    int32_t k;
    double rf;
    int32_t min, max, used;
  };
  for (const Case& c : {Case{1, 0.5, 1, 10, 1}, Case{4, 0.5, 1, 10, 2}, Case{4, 0.1, 3, 3, 1},
                        Case{7, 0.5, 0, 2, 4}, Case{5, 0.5, 1, 10, 2}, Case{100, 1, 1, 1000, 100},
                        Case{8, 0, 1, 10, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.k << " x " << c.rf);
    const ResourceAssignment a = AssignResources(run.s, {c.k, c.rf, c.min, c.max, 0.5}, 99);
    ASSERT_EQ(a.resources, c.k);
    ASSERT_EQ(a.nodes, 300);
    ASSERT_EQ(a.perActivity, c.used);
    EXPECT_DOUBLE_EQ(a.factorMade, static_cast<double>(c.used) / c.k);
    ASSERT_EQ(a.resource.size(), static_cast<size_t>(300 * c.used));
    ASSERT_EQ(a.capacity.size(), static_cast<size_t>(c.k));
    int32_t lowest = c.max, highest = c.min;
    for (int32_t j = 1; j <= 300; ++j) {
      for (int32_t i = 0; i < c.used; ++i) {
        const size_t at = static_cast<size_t>((j - 1) * c.used + i);
        ASSERT_LT(a.resource[at], c.k);
        if (i > 0) {
          ASSERT_LT(a.resource[at - 1], a.resource[at]) << j;
        }
        ASSERT_EQ(a.Demand(j, a.resource[at]), a.demand[at]);
        lowest = std::min(lowest, a.demand[at]);
        highest = std::max(highest, a.demand[at]);
      }
    }
    if (c.used > 0) {
      // Every range is met at both ends, and never left, by this many draws.
      EXPECT_EQ(lowest, c.min);
      EXPECT_EQ(highest, c.max);
    } else {
      // Unused resources take the largest demand an activity could have.
      EXPECT_EQ(a.capacity, std::vector<int64_t>(static_cast<size_t>(c.k), c.max));
    }
  }
}

// kEachUse: every activity uses at least one resource, each about with probability RF
// (one drawn where none was), and its demands lie in range; the capacities follow as with a
// fixed count.
TEST(Resources, EachResourceWithProbabilityRfAtLeastOne) {
  const Network run;
  struct Case {
    int32_t k;
    double rf;
    double mean;  // expected uses per activity: K x RF + (1 - RF)^K
  };
  for (const Case& c : {Case{5, 0.65, 5 * 0.65 + 0.00525}, Case{4, 0, 1}, Case{3, 1, 3},
                        Case{10, 0.2, 2 + 0.107}}) {
    SCOPED_TRACE(::testing::Message() << c.k << " x " << c.rf);
    ResourceSettings settings{c.k, c.rf, 2, 4, 0.5};
    settings.use = kEachUse;
    const ResourceAssignment a = AssignResources(run.s, settings, 99);
    ASSERT_EQ(a.first.size(), 301u);
    for (int32_t j = 1; j <= 300; ++j) {
      ASSERT_GE(a.UsesEnd(j), a.UsesBegin(j) + 1) << j;
      for (size_t i = a.UsesBegin(j); i < a.UsesEnd(j); ++i) {
        if (i > a.UsesBegin(j)) {
          ASSERT_LT(a.resource[i - 1], a.resource[i]);
        }
        ASSERT_EQ(a.Demand(j, a.resource[i]), a.demand[i]);
        ASSERT_GE(a.demand[i], 2);
        ASSERT_LE(a.demand[i], 4);
      }
    }
    const double perActivity = static_cast<double>(a.resource.size()) / 300;
    EXPECT_NEAR(perActivity, c.mean, 0.15);
    EXPECT_DOUBLE_EQ(a.factorMade, perActivity / c.k);
    const ResourceAssignment again = AssignResources(run.s, settings, 99);
    EXPECT_EQ(again.resource, a.resource);
    EXPECT_EQ(again.capacity, a.capacity);
  }
}

// The subsets are uniform: with 2 of 4, each of the 6 pairs comes about 50 times in 300.
TEST(Resources, SubsetsAreDrawnUniformly) {
  const Network run;
  const ResourceAssignment a = AssignResources(run.s, {4, 0.5, 1, 10, 0.5}, 7);
  std::map<std::pair<int32_t, int32_t>, int32_t> pairs;
  for (int32_t j = 0; j < 300; ++j) ++pairs[{a.resource[2 * j], a.resource[2 * j + 1]}];
  ASSERT_EQ(pairs.size(), 6u);
  for (const auto& [pair, count] : pairs) {
    EXPECT_GT(count, 25) << pair.first << pair.second;
    EXPECT_LT(count, 80) << pair.first << pair.second;
  }
}

// Capacity = Kmin + RHE(RS x (Kmax - Kmin)) with Kmax the peak on the earliest starts as the
// .sch states them, whatever the run's SingleCriticalPath made of its potentials; with a
// positive cycle Kmax is the sum of the demands.
TEST(Resources, CapacitiesFromTheEarliestStartScheduleOrTheSumOfDemands) {
  int32_t schedules = 0, loops = 0, movedSources = 0;
  for (const Network& run : {Network(600, 100, 50), Network(1800, 20, 10), Network(900, 5, 1000),
                             Network(600, 100, 50, false), Network(900, 20, 10, false)}) {
    const ModelState& s = run.s;
    const std::vector<int64_t> start = BruteEarliest(s);
    const bool loop = start.empty();
    (loop ? loops : schedules) += 1;
    std::vector<int32_t> duration(301);
    for (int32_t j = 1; j <= 300; ++j) {
      duration[j] = s.store.Weights[j].Duration;
      movedSources += !loop && s.store.Potentials[j].Early != start[j];
    }
    for (const double rs : {0.0, 0.25, 0.5, 1.0}) {
      SCOPED_TRACE(::testing::Message() << "loop " << loop << " RS " << rs);
      const ResourceAssignment a = AssignResources(s, {3, 0.6, 1, 10, rs}, 2024);
      EXPECT_EQ(a.fromEarliestStart, !loop);
      for (int32_t r = 0; r < 3; ++r) {
        int64_t largest = 0, sum = 0;
        for (int32_t j = 1; j <= 300; ++j) {
          largest = std::max<int64_t>(largest, a.Demand(j, r));
          sum += a.Demand(j, r);
        }
        const int64_t kmax = loop ? sum : std::max(largest, BrutePeak(a, start, duration, r));
        ASSERT_GT(kmax, largest) << "a case that cannot tell the bounds apart";
        EXPECT_EQ(a.capacity[r], largest + RoundHalfEven(rs * static_cast<double>(kmax - largest)))
            << r;
      }
    }
  }
  EXPECT_GT(schedules, 0);
  EXPECT_GT(loops, 0);
  EXPECT_GT(movedSources, 0) << "no run placed a node away from its earliest start";
}

// Small networks where the rule shows: every activity uses the one resource with demand 1, so
// at RS 1 the capacity is the most activities running at once on the earliest starts. With
// SingleCriticalPath off the run moves node 2 (no predecessor) to its late potential [4, 5),
// where it would meet nobody; its earliest start [0, 1) meets node 1.
TEST(Resources, CapacityRuleOnHandBuiltNetworks) {
  struct Case {
    const char* name;
    std::initializer_list<testing::HandRelation> relations;
    std::initializer_list<int32_t> durations;
    int64_t capacity;
  };
  const Case cases[] = {
      {"source moved late", {{1, 3, 5}, {2, 3, 1}}, {3, 1, 1}, 2},
      {"maximum lag pulls a start", {{1, 2, 2}, {2, 3, -1, true}}, {4, 2, 2}, 3},
      {"chain without overlap", {{1, 2, 2}, {2, 3, 2}}, {2, 2, 2}, 1},
      {"zero durations hold nothing", {{1, 2, 0}, {1, 3, 0}}, {0, 0, 0}, 1},
      {"positive cycle: sum of demands", {{1, 2, 3}, {2, 1, -2, true}}, {1, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    for (const bool single : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (single ? ", single" : ", not single"));
      ModelState s(8);
      testing::BuildHandNetwork(s, 3, c.relations);
      int32_t j = 1;
      for (const int32_t d : c.durations) s.store.Weights[j++].Duration = d;
      s.settings.SingleCriticalPath = single;
      ComputeTimePotentials(s);
      const ResourceAssignment a = AssignResources(s, {1, 1, 1, 1, 1}, 5);
      EXPECT_EQ(a.capacity, std::vector<int64_t>{c.capacity});
    }
  }
}

// The draws are the seed's alone: the same seed gives the same assignment, another seed
// another one, and the model's random source is not touched.
TEST(Resources, OwnStreamFromTheSeed) {
  Network run;
  const uint32_t before = run.s.random.Seed;
  const ResourceSettings settings{5, 0.4, 1, 10, 0.5};
  const ResourceAssignment a = AssignResources(run.s, settings, 11);
  const ResourceAssignment b = AssignResources(run.s, settings, 11);
  const ResourceAssignment c = AssignResources(run.s, settings, 12);
  EXPECT_EQ(a.resource, b.resource);
  EXPECT_EQ(a.demand, b.demand);
  EXPECT_EQ(a.capacity, b.capacity);
  EXPECT_NE(a.demand, c.demand);
  EXPECT_EQ(run.s.random.Seed, before);
}

TEST(Resources, NoneOrRefusedSettings) {
  const Network run;
  const ResourceAssignment none = AssignResources(run.s, {}, 1);
  EXPECT_EQ(none.resources, 0);
  EXPECT_EQ(none.perActivity, 0);
  EXPECT_TRUE(none.demand.empty());
  EXPECT_TRUE(none.capacity.empty());
  EXPECT_EQ(none.factorMade, 0);
  for (const ResourceSettings& bad :
       {ResourceSettings{101, 0.5, 1, 10, 0.5}, ResourceSettings{-1, 0.5, 1, 10, 0.5},
        ResourceSettings{4, 1.5, 1, 10, 0.5}, ResourceSettings{4, 0.5, 1, 10, -0.1},
        ResourceSettings{4, 0.5, 5, 4, 0.5}, ResourceSettings{4, 0.5, -1, 4, 0.5}})
    EXPECT_THROW(AssignResources(run.s, bad, 1), std::invalid_argument);
}

}  // namespace
}  // namespace veskgen
