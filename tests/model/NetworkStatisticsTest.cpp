#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"
#include "support/GeneratedRun.h"
#include "support/HandNetwork.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::BuildHandNetwork;
using testing::HandPotential;
using testing::MakeRun;
using testing::SetPotentials;

constexpr int64_t k2to32 = int64_t{1} << 32;

// 1 -> 2 -> 3 with weights 5 and 7 and the potentials the calculation gives them.
void BuildChain(ModelState& s) {
  BuildHandNetwork(s, 3, {{1, 2, 5}, {2, 3, 7}});
  SetPotentials(s, {{0, 0}, {5, 5}, {12, 12}}, 12, 12);
}

TEST(ClassifyRelation, ClassesByPotentials) {
  ModelState s(10);
  BuildHandNetwork(s, 2, {{1, 2, 2}});
  struct Case {
    HandPotential u, v;
    int32_t w;
    int32_t expected;
  };
  const Case cases[] = {
      {{0, 3}, {6, 10}, 2, Effectless},  // 3 + 2 < 6
      {{0, 3}, {2, 10}, 2, DeterminantEarly},
      {{0, 3}, {4, 5}, 2, DeterminantLate},
      {{0, 3}, {2, 5}, 2, DeterminantEarlyAndLate},  // u has float: not critical
      {{1, 1}, {3, 3}, 2, Critical},
      {{1, 1}, {3, 4}, 2, DeterminantEarly},
      {{0, 3}, {4, 8}, 2, CanBeDeterminant},
      {{5, 8}, {1, 4}, -4, DeterminantEarlyAndLate},  // negative weights bind the same way
      // Beyond 32 bits: a truncated Late would make this effectless.
      {{0, k2to32}, {3, k2to32 + 5}, 2, CanBeDeterminant},
      // Beyond 32 bits: wrapped sums would make this critical.
      {{0, 0}, {k2to32 + 2, k2to32 + 2}, 2, Effectless},
      {{5 * k2to32, 5 * k2to32}, {5 * k2to32 + 7, 5 * k2to32 + 7}, 7, Critical},
  };
  for (const Case& c : cases) {
    SetPotentials(s, {c.u, c.v}, 6 * k2to32, 6 * k2to32);
    EXPECT_EQ(ClassifyRelation(s, 1, 2, c.w), c.expected)
        << c.u.early << "/" << c.u.late << " -> " << c.v.early << "/" << c.v.late << " w " << c.w;
  }
}

TEST(ClassifyRelation, UndefinedWithoutPotentialsOrNetworkOrInRange) {
  ModelState s(10);
  BuildChain(s);
  EXPECT_EQ(ClassifyRelation(s, 1, 2, 5), Critical);
  EXPECT_EQ(ClassifyRelation(s, 0, 2, 5), Undefined);
  EXPECT_EQ(ClassifyRelation(s, 1, 4, 5), Undefined);
  EXPECT_EQ(ClassifyRelation(s, -1, 2, 5), Undefined);
  s.result.TrialCount = 0;
  EXPECT_EQ(ClassifyRelation(s, 1, 2, 5), Undefined);
  s.result.TrialCount = 3;
  s.SetMaxEarly(0);
  EXPECT_EQ(ClassifyRelation(s, 1, 2, 5), Undefined);
  EXPECT_EQ(ClassifyRelation(s, 2, 3, 7), Undefined);
}

TEST(IsBandit, MagnitudeAboveRange) {
  ModelState s(10);
  s.settings.RangeOfWeight = 100;
  EXPECT_FALSE(isBandit(s, 100));
  EXPECT_FALSE(isBandit(s, -100));
  EXPECT_FALSE(isBandit(s, 0));
  EXPECT_TRUE(isBandit(s, 101));  // an ordinary weight drawn above the range counts too
  EXPECT_TRUE(isBandit(s, -281));
  EXPECT_TRUE(isBandit(s, std::numeric_limits<int32_t>::min()));
}

TEST(ComputeStatistics, ChainIsOneCriticalPath) {
  ModelState s(10);
  BuildChain(s);
  ComputeStatistics(s);
  const NetworkStatistics& st = s.statistics;
  EXPECT_TRUE(st.statisticsValid);
  EXPECT_EQ(st.positiveSources, 1);
  EXPECT_EQ(st.positiveSinks, 1);
  EXPECT_EQ(st.maxPredecessors, 1);
  EXPECT_EQ(st.maxSuccessors, 1);
  EXPECT_EQ(st.maxLinks, 2);
  EXPECT_EQ(st.upperTriangleEdges, 2);
  EXPECT_EQ(st.criticalNodes, 3);
  EXPECT_EQ(st.criticalRelations, 2);
  EXPECT_EQ(st.effectlessRelations, 0);
  EXPECT_EQ(st.maxSlack, 0);
  EXPECT_EQ(st.meanSlack100, 0);
  EXPECT_FALSE(st.multipleCriticalPaths);
  EXPECT_EQ(ClassifyRelation(s, 1, 2, 5), Critical);
  EXPECT_EQ(ClassifyRelation(s, 2, 3, 7), Critical);
}

TEST(ComputeStatistics, PositiveDegreesGoByWeightTalliesBySign) {
  ModelState s(10);
  // 3 gets only a negative weight: a positive source. 4 gets a maximum-type relation of
  // weight 0, which is not negative: not a positive source. 1 gets only a negative one.
  BuildHandNetwork(s, 4, {{1, 2, 4}, {2, 3, -3, true}, {2, 4, 0, true}, {3, 1, -5, true}});
  s.SetMaxEarly(0);
  ComputeStatistics(s);
  const NetworkStatistics& st = s.statistics;
  EXPECT_EQ(st.positiveSources, 2);  // 1 and 3
  EXPECT_EQ(st.positiveSinks, 2);    // 3 and 4
  EXPECT_EQ(st.upperTriangleEdges, 3);
  EXPECT_EQ(st.maxPredecessors, 1);
  EXPECT_EQ(st.maxSuccessors, 1);
  // Every node's signed sum is 0 or below: all-maximum tallies count negative.
  EXPECT_EQ(st.maxLinks, 0);
  // No potentials: the potential figures say so.
  EXPECT_TRUE(st.statisticsValid);
  EXPECT_EQ(st.criticalNodes, -1);
  EXPECT_EQ(st.criticalRelations, -1);
  EXPECT_EQ(st.effectlessRelations, -1);
  EXPECT_EQ(st.maxSlack, -1);
  EXPECT_EQ(st.meanSlack100, -1);
  EXPECT_FALSE(st.multipleCriticalPaths);
}

TEST(ComputeStatistics, NoNetworkOnlyClearsValid) {
  ModelState s(10);
  BuildChain(s);
  ComputeStatistics(s);
  s.result.TrialCount = 0;
  s.statistics.criticalNodes = 77;
  ComputeStatistics(s);
  EXPECT_FALSE(s.statistics.statisticsValid);
  EXPECT_EQ(s.statistics.criticalNodes, 77);
  EXPECT_EQ(s.statistics.upperTriangleEdges, 2);
}

TEST(ComputeStatistics, StaleScratchDoesNotLeakIn) {
  ModelState s(10);
  for (int i = 0; i < NetworkStore::kWorkLists; ++i)
    for (int32_t& x : s.store.Work[i]) x = 5;
  BuildChain(s);
  ComputeStatistics(s);
  EXPECT_EQ(s.statistics.positiveSources, 1);
  EXPECT_FALSE(s.statistics.multipleCriticalPaths);
}

TEST(ComputeStatistics, SlackFigures) {
  ModelState s(20);
  // Nodes 1 and 2 critical; 3..10 isolated with slacks 2,2,2,2,2,1,1,1 (sum 13 over 8):
  // 162.5 rounds to the even 162.
  BuildHandNetwork(s, 10, {{1, 2, 3}});
  SetPotentials(s, {{0, 0}, {3, 3}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 1}, {0, 1}},
                3, 3);
  ComputeStatistics(s);
  EXPECT_EQ(s.statistics.criticalNodes, 2);
  EXPECT_EQ(s.statistics.maxSlack, 2);
  EXPECT_EQ(s.statistics.meanSlack100, 162);

  // A slack beyond 32 bits.
  s.store.Potentials[5].Late = 3 * k2to32 + 5;  // the slack sum becomes 3 x 2^32 + 16
  ComputeStatistics(s);
  EXPECT_EQ(s.statistics.maxSlack, 3 * k2to32 + 5);
  EXPECT_EQ(s.statistics.meanSlack100, (3 * k2to32 + 16) / 8 * 100);
}

TEST(ComputeStatistics, EffectlessRelationsCounted) {
  ModelState s(10);
  // 1 -> 2 settles 2; 1 -> 3 (w 2) ends where 3 is held later by 2 -> 3.
  BuildHandNetwork(s, 3, {{1, 2, 6}, {1, 3, 2}, {2, 3, 0}});
  SetPotentials(s, {{0, 0}, {6, 6}, {6, 6}}, 6, 6);
  ComputeStatistics(s);
  EXPECT_EQ(s.statistics.effectlessRelations, 1);
  EXPECT_EQ(s.statistics.criticalRelations, 2);
  EXPECT_FALSE(s.statistics.multipleCriticalPaths);
  EXPECT_EQ(ClassifyRelation(s, 1, 3, 2), Effectless);
}

TEST(ComputeStatistics, MultipleCriticalPaths) {
  struct Case {
    const char* name;
    bool singleCriticalPath;
    bool expected;
  };
  // Two critical chains 1 -> 2 (0..5) and 3 -> 4 (2..7). With a single critical path asked
  // for, only a start at 0 and an end at maxEarly count; otherwise every source and sink does.
  for (const Case c : {Case{"single", true, false}, Case{"several", false, true}}) {
    ModelState s(10);
    BuildHandNetwork(s, 4, {{1, 2, 5}, {3, 4, 5}});
    SetPotentials(s, {{0, 0}, {5, 5}, {2, 2}, {7, 7}}, 7, 7);
    s.settings.SingleCriticalPath = c.singleCriticalPath;
    ComputeStatistics(s);
    EXPECT_EQ(s.statistics.criticalRelations, 2) << c.name;
    EXPECT_EQ(s.statistics.multipleCriticalPaths, c.expected) << c.name;
  }
  {
    // Both chains start at 0: two critical starts.
    ModelState s(10);
    BuildHandNetwork(s, 4, {{1, 2, 7}, {3, 4, 7}});
    SetPotentials(s, {{0, 0}, {7, 7}, {0, 0}, {7, 7}}, 7, 7);
    ComputeStatistics(s);
    EXPECT_TRUE(s.statistics.multipleCriticalPaths);
  }
  {
    // A critical diamond forks and joins.
    ModelState s(10);
    BuildHandNetwork(s, 4, {{1, 2, 3}, {1, 3, 3}, {2, 4, 4}, {3, 4, 4}});
    SetPotentials(s, {{0, 0}, {3, 3}, {3, 3}, {7, 7}}, 7, 7);
    ComputeStatistics(s);
    EXPECT_EQ(s.statistics.criticalRelations, 4);
    EXPECT_TRUE(s.statistics.multipleCriticalPaths);
  }
}

// The panel's counts and the colours of the table come from two routines; on generated
// networks they must tell the same story.
TEST(ComputeStatistics, AgreesWithTheClassesOnGeneratedNetworks) {
  struct Case {
    bool single, connected, gtm;
    int32_t noMix;
  };
  for (const Case& c : {Case{true, true, false, 100}, Case{false, false, false, 100},
                        Case{false, true, true, 50}, Case{true, true, false, 0}}) {
    ModelState s(400);
    s.settings.SingleCriticalPath = c.single;
    s.settings.ConnectedForSure = c.connected;
    s.settings.GTMSchemeFeatures = c.gtm;
    s.settings.NoMix = c.noMix;
    MakeRun(s, 300, 600, 4711);
    ComputeStatistics(s);
    ASSERT_GT(s.maxEarly(), 0) << c.single << c.connected << c.gtm;
    int32_t critical = 0, effectless = 0, criticalNodes = 0;
    for (int32_t u = 1; u <= 300; ++u) {
      criticalNodes += s.store.Potentials[u].Early == s.store.Potentials[u].Late;
      const SuccessorEntry& succ = s.store.Successors[u];
      for (int32_t k = 0; k < succ.Count; ++k) {
        const int32_t cls =
            ClassifyRelation(s, u, std::abs(succ.Slot[k]), s.store.Weights[u].Weight[k]);
        EXPECT_TRUE(cls == 0 || cls == 1 || cls == 2 || cls == 4 || cls == 6 || cls == 8) << cls;
        critical += cls == Critical;
        effectless += (cls & Effectless) != 0;
      }
    }
    EXPECT_GT(critical, 0);
    EXPECT_EQ(s.statistics.criticalRelations, critical);
    EXPECT_EQ(s.statistics.effectlessRelations, effectless);
    EXPECT_EQ(s.statistics.criticalNodes, criticalNodes);
  }
}

// The report and the histogram made on a helper thread while the statistics are made: the
// figures of the three in turn.
TEST(ComputeRunFigures, TheFiguresOfTheThreeInTurn) {
  ModelState s(400);
  MakeRun(s, 300, 1'200, 99);
  BuildRunReport(s);
  ComputeStatistics(s);
  ComputeWeightHistogram(s);
  const NetworkStatistics statistics = s.statistics;
  const WeightHistogram histogram = s.histogram;
  const auto lines = s.report.lines;
  ASSERT_TRUE(statistics.statisticsValid);

  s.statistics = {};
  s.histogram = {};
  s.report = {};
  const testing::HelperThreadsForced helper;
  ComputeRunFigures(s);
  EXPECT_EQ(s.statistics, statistics);
  EXPECT_EQ(s.histogram.bins, histogram.bins);
  EXPECT_EQ(s.histogram.scale, histogram.scale);
  EXPECT_EQ(s.report.lines, lines);
}

TEST(ComputeWeightHistogram, ScaleBelowHundredCountsByMagnitude) {
  ModelState s(10);
  s.settings.RangeOfWeight = 100;
  // Largest weight 40; -10 counts as 10; the bandit -150 is left out.
  BuildHandNetwork(
      s, 5, {{1, 2, 40}, {1, 3, 40}, {2, 3, 20}, {3, 4, -10, true}, {4, 5, 0}, {5, 1, -150, true}});
  ComputeWeightHistogram(s);
  EXPECT_EQ(s.histogram.scale, 40);
  std::array<int32_t, 101> expected{};
  expected[40] = 100;  // 2, the top
  expected[20] = 50;
  expected[10] = 50;
  expected[0] = 50;
  EXPECT_EQ(s.histogram.bins, expected);
}

TEST(ComputeWeightHistogram, ScaleAboveHundredRoundsBinsHalfEven) {
  ModelState s(10);
  s.settings.RangeOfWeight = 200;
  // factor 100 / 200: 5 -> 2.5 -> 2, 7 -> 3.5 -> 4, 200 -> 100 (three times: the top).
  BuildHandNetwork(s, 4, {{1, 2, 200}, {1, 3, 200}, {1, 4, 200}, {2, 3, 5}, {2, 4, 7}, {3, 4, 7}});
  ComputeWeightHistogram(s);
  EXPECT_EQ(s.histogram.scale, 100);
  std::array<int32_t, 101> expected{};
  expected[100] = 100;
  expected[2] = 33;  // 1 x 100/3
  expected[4] = 67;  // 2 x 100/3
  EXPECT_EQ(s.histogram.bins, expected);
}

TEST(ComputeWeightHistogram, RangeBeyondTheSettingsLimitStillCounts) {
  ModelState s(10);
  s.settings.RangeOfWeight = 20'000;
  // factor 100 / 20000: 20000 -> 100, 15000 -> 75, 12000 -> 60 (twice), 5 -> 0.
  BuildHandNetwork(
      s, 4, {{1, 2, 20'000}, {1, 3, 15'000}, {2, 3, 12'000}, {2, 4, -12'000, true}, {3, 4, 5}});
  ComputeWeightHistogram(s);
  std::array<int32_t, 101> expected{};
  expected[100] = 50;
  expected[75] = 50;
  expected[60] = 100;
  expected[0] = 50;
  EXPECT_EQ(s.histogram.bins, expected);
}

TEST(ComputeWeightHistogram, EmptyUnlessAFinishedNetworkIsOnShow) {
  ModelState s(10);
  s.settings.RangeOfWeight = 100;
  BuildHandNetwork(s, 2, {{1, 2, 30}});
  ComputeWeightHistogram(s);
  ASSERT_EQ(s.histogram.bins[30], 100);
  for (auto spoil : {+[](ModelState& m) { m.flags.running = true; },
                     +[](ModelState& m) { m.flags.generationAborted = true; },
                     +[](ModelState& m) { m.flags.generationFinished = false; },
                     +[](ModelState& m) { m.result.TrialCount = 0; }}) {
    ModelState t(10);
    t.settings.RangeOfWeight = 100;
    BuildHandNetwork(t, 2, {{1, 2, 30}});
    spoil(t);
    ComputeWeightHistogram(t);
    EXPECT_EQ(t.histogram.scale, 100);
    EXPECT_EQ(t.histogram.bins, (std::array<int32_t, 101>{}));
  }
  // Only bandits and nothing positive: scale 0, no bin.
  BuildHandNetwork(s, 2, {{1, 2, -150, true}});
  ComputeWeightHistogram(s);
  EXPECT_EQ(s.histogram.scale, 0);
  EXPECT_EQ(s.histogram.bins, (std::array<int32_t, 101>{}));
}

}  // namespace
}  // namespace veskgen
