#include <gtest/gtest.h>

#include <string>

#include "model/ModelState.h"
#include "model/RunReport.h"
#include "support/HandNetwork.h"

namespace veskgen {
namespace {

using testing::BuildHandNetwork;
using testing::SetPotentials;

// The chain 1 -> 2 -> 3 of a finished run.
void BuildChainRun(ModelState& s) {
  // Relations 1 -> 2 of weight 5 and 2 -> 3 of weight 7; the three nodes get potentials 0, 5 and
  // 12, with 12 as both maxEarly and projectEnd.
  BuildHandNetwork(s, 3, {{1, 2, 5}, {2, 3, 7}});
  SetPotentials(s, {{0, 0}, {5, 5}, {12, 12}}, 12, 12);
  s.settings.RandomSeed = -77;
  s.settings.Trunk = 10;
  s.settings.CutUp = 2;
  // A nonzero TrialCount lets the lines be built; WithoutNetwork shows that 0 leaves them as they
  // were.
  s.result.TrialCount = 5;
  s.result.SpanningCount = 2;
  s.result.SpanningAndClosingCount = 3;
  s.result.RuntimeMs = 1234;
  s.flags.potentialsStarted = true;
  s.flags.potentialsFinished = true;
}

TEST(BuildRunReport, LinesOfAFinishedRun) {
  ModelState s(10);
  BuildChainRun(s);
  s.report.lines[5] = "five";
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[1], "3 nodes; 2 edges ( 0 negative, 0 zero )");
  // Closing edges are SpanningAndClosingCount less SpanningCount: 3 - 2 = 1.
  EXPECT_EQ(s.report.lines[2], "No pos.loop; 2 spanning edges + 1 closing edges");
  // Node 1 has no predecessor and node 3 no successor; the range ends at the name of the highest
  // id, 3, at the name width in use.
  EXPECT_EQ(s.report.lines[3], "1 source (\"AAA\"); 1 sink (\"AAC\"); ID range: \"AAC\"");
  // RuntimeMs 1234 is grouped as 1.234; TPMax shows maxEarly, with projectEnd in parentheses.
  EXPECT_EQ(s.report.lines[4], "Runtime: 1.234 [msec]; 5 trials; TPMax: 12 ( 12 )");
  EXPECT_EQ(s.report.lines[5], "five");  // lines 5 and 6 belong to the size estimates

  const RunSummary& sum = s.summary;
  EXPECT_EQ(sum.seed, -77);
  EXPECT_EQ(sum.trunk, 10);
  EXPECT_EQ(sum.cutUp, 2);
  EXPECT_EQ(sum.nodes, 3);
  EXPECT_EQ(sum.edges, 2);
  EXPECT_EQ(sum.sources, 1);
  EXPECT_EQ(sum.sinks, 1);
  EXPECT_TRUE(sum.noPositiveLoop);
}

TEST(BuildRunReport, SummaryCountsSignsZerosAndResetsEstimates) {
  ModelState s(10);
  BuildChainRun(s);
  // A maximum-type relation of weight 0 is both negative and zero.
  BuildHandNetwork(s, 4, {{1, 2, 0, true}, {1, 3, 0}, {3, 4, -3, true}, {2, 4, 6}});
  s.result.BanditCount = 4;
  s.summary.SizeEstimates = {1, 2, 3, 4, 5, 6};
  BuildRunReport(s);
  EXPECT_EQ(s.summary.edges, 4);
  EXPECT_EQ(s.summary.negativeEdges, 2);
  EXPECT_EQ(s.summary.zeroEdges, 2);
  EXPECT_EQ(s.summary.bandits, 4);
  // Every build sets SizeEstimates back to zeros.
  EXPECT_EQ(s.summary.SizeEstimates, (std::array<int64_t, 6>{}));
  EXPECT_EQ(s.report.lines[1], "4 nodes; 4 edges ( 2 negative, 2 zero )");
}

TEST(BuildRunReport, LineFourTails) {
  struct Case {
    int64_t maxEarly;
    bool started, aborted;
    int32_t bandits;
    const char* tail;
  };
  // With maxEarly 0 the tail is the bandit count. It is singular for 0 and 1 and grouped from
  // 1.234 up, unless the calculation both started and aborted, which gives passes/bandits, here
  // 3/7. A positive maxEarly shows TPMax whatever the flags.
  for (const Case& c :
       {Case{0, true, false, 0, "; 0 bandit"}, Case{0, true, false, 1, "; 1 bandit"},
        Case{0, true, false, 2, "; 2 bandits"}, Case{0, true, true, 7, "; Calc.aborted at 3/7"},
        Case{0, false, true, 7, "; 7 bandits"}, Case{0, true, false, 1'234, "; 1.234 bandits"},
        Case{5'000'000'000, true, true, 7, "; TPMax: 5.000.000.000 ( 12 )"}}) {
    ModelState s(10);
    BuildChainRun(s);
    s.SetMaxEarly(c.maxEarly);
    s.flags.potentialsStarted = c.started;
    s.flags.potentialsAborted = c.aborted;
    s.potentials.potentialPasses = 3;
    s.result.BanditCount = c.bandits;
    BuildRunReport(s);
    EXPECT_EQ(s.report.lines[4], std::string("Runtime: 1.234 [msec]; 5 trials") + c.tail);
  }
}

TEST(BuildRunReport, LineTwoLoopAndSpanning) {
  struct Case {
    bool backward;
    int64_t maxEarly;
    bool connected, single;
    int32_t spanningAndClosing;
    const char* line;
  };
  // A loop is suspected only with a backward relation and maxEarly 0. The spanning count needs
  // ConnectedForSure. The closing count also needs SingleCriticalPath, and a
  // SpanningAndClosingCount of 0 leaves it out.
  for (const Case& c : {
           Case{false, 12, true, true, 3, "No pos.loop; 2 spanning edges + 1 closing edges"},
           Case{true, 12, true, true, 3, "No pos.loop; 2 spanning edges + 1 closing edges"},
           Case{true, 0, true, true, 3, "Pos.loop suspected; 2 spanning edges + 1 closing edges"},
           Case{false, 0, true, true, 3, "No pos.loop; 2 spanning edges + 1 closing edges"},
           Case{false, 12, true, true, 0, "No pos.loop; 2 spanning edges"},
           Case{false, 12, true, false, 3, "No pos.loop; 2 spanning edges"},
           Case{false, 12, false, true, 3, "No pos.loop"},
           Case{true, 0, false, false, 3, "Pos.loop suspected"},
       }) {
    ModelState s(10);
    BuildChainRun(s);
    s.result.HasBackwardRelation = c.backward;
    s.SetMaxEarly(c.maxEarly);
    s.settings.ConnectedForSure = c.connected;
    s.settings.SingleCriticalPath = c.single;
    s.result.SpanningAndClosingCount = c.spanningAndClosing;
    BuildRunReport(s);
    EXPECT_EQ(s.report.lines[2], c.line);
    // noPositiveLoop is true exactly when the line begins with No.
    EXPECT_EQ(s.summary.noPositiveLoop, c.line[0] == 'N');
  }
}

// An aborted calculation leaves maxEarly at 0 without having found a loop: line 2 says so
// rather than suspect one, unless the passes had already run past the bound (a loop found).
TEST(BuildRunReport, LineTwoAfterAnAbortedCalculation) {
  struct Case {
    bool backward, aborted;
    int32_t passes;
    const char* line;
  };
  // Passes above trialBound (6 > 5) prove a loop even after an abort, and fewer passes leave it
  // unchecked. Without a backward relation the abort changes nothing.
  for (const Case& c : {
           Case{true, true, 3, "Pos.loop not checked"},
           Case{true, true, 1, "Pos.loop not checked"},
           Case{true, true, 6, "Pos.loop suspected"},  // bound 5 passed: the loop was found
           Case{false, true, 3, "No pos.loop"},
           Case{true, false, 6, "Pos.loop suspected"},
       }) {
    ModelState s(10);
    BuildChainRun(s);
    s.result.HasBackwardRelation = c.backward;
    s.SetMaxEarly(0);
    s.settings.ConnectedForSure = false;
    s.flags.potentialsAborted = c.aborted;
    s.potentials.trialBound = 5;
    s.potentials.potentialPasses = c.passes;
    BuildRunReport(s);
    EXPECT_EQ(s.report.lines[2], c.line) << c.backward << c.aborted << c.passes;
    // PositiveLoopText rebuilds the same wording from the summary alone.
    EXPECT_EQ(PositiveLoopText(s.summary), c.line);
  }
}

TEST(BuildRunReport, LineThreeSourcesAndSinks) {
  ModelState s(10);
  BuildChainRun(s);
  // A loop: every node has a predecessor and a successor.
  BuildHandNetwork(s, 3, {{1, 2, 5}, {2, 3, 7}, {3, 1, -20, true}});
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[3], "No source; no sink; ID range: \"AAC\"");

  // Nodes 1 and 2 have no predecessor and nodes 4 and 5 no successor, so the counts are plural and
  // no names are shown.
  BuildHandNetwork(s, 5, {{1, 3, 5}, {2, 3, 7}, {3, 4, 1}, {3, 5, 1}});
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[3], "2 sources; 2 sinks; ID range: \"AAE\"");

  // One source and one sink in the middle of the ids; wider names.
  BuildHandNetwork(s, 3, {{2, 1, 5}, {2, 3, 7}, {1, 3, 1}});
  s.result.NameWidth = 4;
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[3], "1 source (\"AAAB\"); 1 sink (\"AAAC\"); ID range: \"AAAC\"");
}

TEST(BuildRunReport, LargeCountsAreGrouped) {
  ModelState s(1'000);
  // One relation among 1'000 nodes: the sources are 1 and 3 to 1'000, the sinks 2 to 1'000, 999
  // each.
  BuildHandNetwork(s, 1'000, {{1, 2, 5}});
  SetPotentials(s, {{0, 0}, {5, 5}}, 5, 5);
  s.result.TrialCount = 1'234'567;
  s.result.RuntimeMs = 2'000'000;
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[1], "1.000 nodes; 1 edges ( 0 negative, 0 zero )");
  EXPECT_EQ(s.report.lines[3], "999 sources; 999 sinks; ID range: \"BML\"");
  EXPECT_EQ(s.report.lines[4], "Runtime: 2.000.000 [msec]; 1.234.567 trials; TPMax: 5 ( 5 )");
}

TEST(BuildRunReport, WithoutNetwork) {
  ModelState s(10);
  BuildChainRun(s);
  BuildRunReport(s);
  // The second build, with TrialCount 0, keeps the lines from the first but still resets the
  // summary.
  s.result.TrialCount = 0;
  s.report.lines[1] = "kept";
  s.summary.SizeEstimates[0] = 9;
  BuildRunReport(s);
  EXPECT_EQ(s.report.lines[1], "kept");
  EXPECT_EQ(s.summary.edges, 0);
  EXPECT_EQ(s.summary.nodes, 0);
  EXPECT_EQ(s.summary.SizeEstimates[0], 0);
  EXPECT_TRUE(s.summary.noPositiveLoop);
}

TEST(BuildRunReport, NoRelationsAskedLeavesTheSummaryReset) {
  ModelState s(10);
  BuildChainRun(s);
  // RelationCount 0 leaves the summary reset: no edges, sources, sinks or bandits are counted, and
  // no loop is suspected despite the backward relation and maxEarly 0.
  s.result.RelationCount = 0;
  s.result.HasBackwardRelation = true;
  s.SetMaxEarly(0);
  s.result.BanditCount = 3;
  BuildRunReport(s);
  // Lines are still built, from the reset counts.
  EXPECT_EQ(s.report.lines[1], "3 nodes; 0 edges ( 0 negative, 0 zero )");
  EXPECT_EQ(s.report.lines[2], "No pos.loop; 2 spanning edges + 1 closing edges");
  EXPECT_EQ(s.report.lines[3], "No source; no sink; ID range: \"AAC\"");
  EXPECT_EQ(s.report.lines[4], "Runtime: 1.234 [msec]; 5 trials; 0 bandit");
}

}  // namespace
}  // namespace veskgen
