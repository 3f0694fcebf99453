#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/MeasureNetworks.h"
#include "analysis/NetworkMeasures.h"
#include "analysis/OrderStrength.h"
#include "model/RandomSource.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::Arc;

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
      const int32_t n = round < 6 ? 1 + random.NextInt(40) : 150 + random.NextInt(300);
      const std::vector<Arc> arcs =
          testing::RandomArcs(random, n, random.NextInt(3 * n + 1), 5, 10, round % 2 == 0, true);
      const auto reach = testing::Closure(n, arcs, testing::Ordinary);
      int64_t comparable = 0, kept = 0;
      std::vector<std::vector<bool>> arc(n + 1, std::vector<bool>(n + 1, false));
      for (const Arc& a : arcs)
        if (!a.maximumType) arc[a.from][a.to] = true;
      for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = 1; j <= n; ++j) {
          comparable += reach[i][j];
          if (!arc[i][j]) continue;
          bool redundant = false;
          for (int32_t k = 1; k <= n && !redundant; ++k)
            redundant = k != j && arc[i][k] && reach[k][j];
          kept += !redundant;
        }
      }
      const NetworkMeasures m = MeasureNetwork(testing::GraphOf(n, arcs), {});
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << n << " nodes");
      ASSERT_TRUE(m.ncKnown);
      EXPECT_EQ(m.osHalfwidth, 0);
      EXPECT_NEAR(m.os, n > 1 ? 2.0 * comparable / (n * (n - 1.0)) : 0, 1e-12);
      EXPECT_NEAR(m.nc, static_cast<double>(kept) / n, 1e-12);
    }
  }
}

// The estimate lies within its half-width of the exact value; a chain and an antichain, where
// every node has the same C(u), give the exact value from any sample.
TEST(OrderStrengthMeasure, SampleWithinItsHalfwidth) {
  testing::HelperThreadsForced forced;
  RandomSource random;
  random.Seed = 99;
  MeasureOptions sampled;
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
    EXPECT_NE(s.os, e.os);                               // a sample it is
    EXPECT_EQ(MeasureNetwork(graph, sampled).os, s.os);  // the same seed, the same sample
  }
  std::vector<Arc> chain;
  for (int32_t u = 1; u < 1000; ++u) chain.push_back({u, u + 1});
  EXPECT_DOUBLE_EQ(MeasureNetwork(testing::GraphOf(1000, chain), sampled).os, 1.0);
  EXPECT_DOUBLE_EQ(MeasureNetwork(testing::GraphOf(1000, {}), sampled).os, 0.0);
}

}  // namespace
}  // namespace veskgen
