#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/MeasureNetworks.h"
#include "analysis/NetworkMeasures.h"
#include "analysis/PositiveCycle.h"
#include "model/ModelState.h"
#include "model/RandomSource.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"
#include "support/GeneratedRun.h"

namespace veskgen {
namespace {

using testing::Arc;

// Longest paths by Floyd-Warshall: a positive cycle shows as a positive diagonal. Lengths are
// held below kCap, as a positive cycle would otherwise grow them past 64 bits.
bool ReferencePositiveCycle(int32_t n, const std::vector<Arc>& arcs) {
  constexpr int64_t kNone = std::numeric_limits<int64_t>::min() / 4;
  constexpr int64_t kCap = int64_t{1} << 50;
  std::vector<std::vector<int64_t>> d(n + 1, std::vector<int64_t>(n + 1, kNone));
  for (const Arc& a : arcs) d[a.from][a.to] = std::max<int64_t>(d[a.from][a.to], a.weight);
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t i = 1; i <= n; ++i)
      if (d[i][k] != kNone)
        for (int32_t j = 1; j <= n; ++j)
          if (d[k][j] != kNone) d[i][j] = std::max(d[i][j], std::min(kCap, d[i][k] + d[k][j]));
  for (int32_t i = 1; i <= n; ++i)
    if (d[i][i] > 0) return true;
  return false;
}

// Small random networks with weights around zero, so that both verdicts come up often.
TEST(PositiveCycleMeasure, AgreesWithFloydWarshallOnRandomNetworks) {
  RandomSource random;
  random.Seed = 31337;
  NetworkStore store(16);
  int32_t positives = 0, negatives = 0;
  for (int32_t round = 0; round < 3000; ++round) {
    const int32_t n = 2 + random.NextInt(9);
    std::vector<Arc> arcs = testing::RandomArcs(random, n, 1 + random.NextInt(3 * n), 6,
                                                20 + random.NextInt(60), round % 2 == 0);
    // Files may weigh relations either way; the store's are ordinary >= 0, maximum-type <= 0.
    const bool anyWeights = round % 3 == 0;
    for (Arc& a : arcs) {
      if (anyWeights) a.weight = random.NextInt(13) - 6;
      if (!a.maximumType && !anyWeights) a.weight = random.NextInt(4);
    }
    const bool expected = ReferencePositiveCycle(n, arcs);
    (expected ? positives : negatives) += 1;
    testing::FillStore(store, n, arcs);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
    // The sweeps start from whatever potentials the store holds: 0, then any.
    for (int32_t v = 1; v <= n; ++v) store.Potentials[v].Early = 0;
    EXPECT_EQ(MeasureNetwork(store, n, {}).positiveCycle, expected);
    for (int32_t v = 1; v <= n; ++v) store.Potentials[v].Early = random.NextInt(201) - 100;
    EXPECT_EQ(MeasureNetwork(store, n, {}).positiveCycle, expected);
    EXPECT_EQ(MeasureNetwork(testing::GraphOf(n, arcs), {}).positiveCycle, expected);
  }
  EXPECT_GT(positives, 300);
  EXPECT_GT(negatives, 300);
}

std::vector<Arc> ArcsOf(const ModelState& s) {
  std::vector<Arc> arcs;
  for (int32_t u = 1; u <= s.N(); ++u) {
    const SuccessorEntry& e = s.store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k)
      arcs.push_back({u, std::abs(e.Slot[k]), s.store.Weights[u].Weight[k], e.Slot[k] < 0});
  }
  return arcs;
}

// Generated networks, with their drawn weights and with every weight 0. A run whose potentials
// all stay 0 is suspected of a positive loop ("Pos.loop suspected") though its cycles weigh 0;
// the verdict follows the reference, not the suspicion.
TEST(PositiveCycleMeasure, GeneratedRunsJudgedExactlyWhereTheSuspicionErrs) {
  struct Shape {
    int32_t rangeOfWeight, rateOfNegative;
    bool gtm;
  };
  const Shape shapes[] = {{1, 5, false}, {100, 5, true}, {10, 5, true}};
  int32_t suspectedWrongly = 0, positives = 0, negatives = 0;
  for (const Shape& shape : shapes) {
    for (int32_t seed = 1; seed <= 25; ++seed) {
      ModelState s(200);
      s.settings.RangeOfWeight = shape.rangeOfWeight;
      s.settings.RateOfNegative = shape.rateOfNegative;
      s.settings.Tightening = 1;
      s.settings.GTMSchemeFeatures = shape.gtm;
      s.settings.NoMix = 60;
      testing::MakeRun(s, 120, 400, seed);
      for (bool zero : {false, true}) {
        if (zero) {
          for (int32_t u = 1; u <= s.N(); ++u) s.store.Weights[u] = WeightEntry{};
          ComputeTimePotentials(s);
        }
        BuildRunReport(s);
        const bool expected = ReferencePositiveCycle(s.N(), ArcsOf(s));
        const bool verdict = MeasureNetwork(s.store, s.N(), {}).positiveCycle;
        EXPECT_EQ(verdict, expected) << "seed " << seed << (zero ? ", weights 0" : "");
        if (!s.summary.noPositiveLoop && !expected) ++suspectedWrongly;
        (expected ? positives : negatives) += 1;
      }
    }
  }
  EXPECT_GT(suspectedWrongly, 10);
  EXPECT_GT(positives, 10);
  EXPECT_GT(negatives, 10);
}

}  // namespace
}  // namespace veskgen
