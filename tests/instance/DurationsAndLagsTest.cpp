#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "analysis/EarliestStart.h"
#include "instance/DurationsAndLags.h"
#include "model/TimePotentials.h"
#include "support/GeneratedRun.h"
#include "support/HandNetwork.h"

namespace veskgen {
namespace {

using testing::BuildHandNetwork;

// 1 -> 2 -> 3 and 1 -> 3, with 3 -> 1 a maximum lag of 1 that the new lags break.
void Triangle(ModelState& s) {
  BuildHandNetwork(s, 3, {{1, 2, 5}, {2, 3, 7}, {1, 3, 2}, {3, 1, -20, true}});
  ComputeTimePotentials(s);
}

std::vector<int32_t> Lags(const ModelState& s) {
  std::vector<int32_t> lags;
  for (int32_t u = 1; u <= s.N(); ++u)
    for (int32_t k = 0; k < s.store.Successors[u].Count; ++k)
      lags.push_back(s.store.Weights[u].Weight[k]);
  return lags;
}

// Each rule alone on the triangle: durations fixed by a range of one value, so the lags
// follow exactly; the maximum lag 3 -> 1 is loosened to the schedule where it breaks it.
TEST(DurationsAndLags, EachRuleOnAHandBuiltNetwork) {
  struct Case {
    LagSettings settings;
    std::vector<int32_t> lags;  // 1->2, 1->3, 2->3, 3->1 in slot order
    int32_t duration;           // of every node
    int64_t loosened;
  };
  const Case cases[] = {
      // finish to start: every lag the predecessor's duration 4; 3 starts at 8
      {{4, 4, 1.0, 0, 1, 0}, {4, 4, 4, -20}, 4, 0},
      {{30, 30, 1.0, 0, 1, 0}, {30, 30, 30, -60}, 30, 1},
      // zero lags only; durations as the run drew them (0 by hand)
      {{1, 0, 0, 1.0, 1, 0}, {0, 0, 0, -20}, 0, 0},
      // a positive-lag range of one value
      {{1, 0, 0, 0, 11, 11}, {11, 11, 11, -22}, 0, 1},
      // durations alone leave the lags as they are
      {{6, 6, 0, 0, 1, 0}, {5, 2, 7, -20}, 6, 0},
  };
  for (const Case& c : cases) {
    ModelState s{8};
    Triangle(s);
    const LagsMade made = DrawDurationsAndLags(s, c.settings, 3);
    ASSERT_TRUE(made.drawn);
    EXPECT_EQ(Lags(s), c.lags) << c.settings.durationMax << " " << c.settings.lagMax;
    for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(s.store.Weights[j].Duration, c.duration);
    EXPECT_EQ(made.loosened, c.loosened);
    // The run's potentials follow the new network: time-feasible.
    EXPECT_TRUE(s.flags.potentialsFinished);
    EXPECT_TRUE(EarliestStartOf(s.store, 3).exists);
  }
}

// Off changes nothing; out-of-range settings are refused.
TEST(DurationsAndLags, OffOrRefused) {
  ModelState s{8};
  Triangle(s);
  const std::vector<int32_t> before = Lags(s);
  EXPECT_FALSE(DrawDurationsAndLags(s, {}, 3).drawn);
  EXPECT_EQ(Lags(s), before);
  for (const LagSettings bad : {LagSettings{5, 4, 0, 0, 1, 0}, LagSettings{1, 0, 1.5, 0, 1, 0},
                                LagSettings{1, 0, 0, -0.5, 1, 0}, LagSettings{1, 0, 0, 0, 9, 8}})
    EXPECT_THROW(DrawDurationsAndLags(s, bad, 3), std::invalid_argument);
}

// Generated networks with many maximum-type relations and bandits: whatever the draws, the
// durations lie in their range, the finish-to-start lags equal their predecessor's duration, the
// rest lie in the lag range or are 0, and a schedule exists. The same seed draws the same.
TEST(DurationsAndLags, GeneratedNetworksStayTimeFeasible) {
  const LagSettings settings{2, 9, 0.4, 0.25, 1, 30};
  for (int32_t seed = 1; seed <= 30; ++seed) {
    ModelState s{200};
    s.settings.RateOfNegative = 5;
    s.settings.RangeOfWeight = 20;
    testing::MakeRun(s, 120, 300, seed);
    const LagsMade made = DrawDurationsAndLags(s, settings, static_cast<uint32_t>(seed));
    ASSERT_TRUE(made.drawn);
    EXPECT_GT(made.finishStart, 0);
    EXPECT_GT(made.zero, 0);
    EXPECT_GT(made.drawnLags, 0);
    int64_t finishStart = 0;
    for (int32_t u = 1; u <= s.N(); ++u) {
      const int32_t d = s.store.Weights[u].Duration;
      EXPECT_GE(d, 2);
      EXPECT_LE(d, 9);
      const SuccessorEntry& e = s.store.Successors[u];
      for (int32_t k = 0; k < e.Count; ++k) {
        const int32_t w = s.store.Weights[u].Weight[k];
        if (e.Slot[k] < 0) continue;
        EXPECT_TRUE(w == d || w == 0 || (w >= 1 && w <= 30)) << w;
        finishStart += w == d ? 1 : 0;
      }
    }
    EXPECT_GE(finishStart, made.finishStart);
    EXPECT_TRUE(EarliestStartOf(s.store, s.N()).exists) << seed;

    ModelState again{200};
    again.settings.RateOfNegative = 5;
    again.settings.RangeOfWeight = 20;
    testing::MakeRun(again, 120, 300, seed);
    DrawDurationsAndLags(again, settings, static_cast<uint32_t>(seed));
    EXPECT_EQ(Lags(again), Lags(s));
  }
}

}  // namespace
}  // namespace veskgen
