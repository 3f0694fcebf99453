#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordingCanvas.h"
#include "views/Panels.h"
#include "views/RelationColours.h"

namespace veskgen {
namespace {

using testing::DrawOp;
using testing::RecordingCanvas;

// A zero total prints 0.00% rather than dividing by zero.
TEST(Panels, SharesAndHundredthsKeepTwoDigits) {
  EXPECT_EQ(ShareText(1, 8), "1 ( 12.50% )");
  EXPECT_EQ(ShareText(305, 10000), "305 ( 3.05% )");
  EXPECT_EQ(ShareText(7, 7), "7 ( 100.00% )");
  EXPECT_EQ(ShareText(0, 200), "0 ( 0.00% )");
  // 1 of 80000 is 0.125 hundredths of a percent, which rounds down.
  EXPECT_EQ(ShareText(1, 80000), "1 ( 0.00% )");  // q = 0.125 rounds to 0
  EXPECT_EQ(ShareText(5, 0), "5 ( 0.00% )");
  EXPECT_EQ(HundredthsText(350), "3.50");
  EXPECT_EQ(HundredthsText(7), "0.07");
  EXPECT_EQ(HundredthsText(123456), "1234.56");
}

TEST(Panels, LegendDrawsItsKeyOrErasesItsArea) {
  RecordingCanvas canvas;
  PanelRects panels;
  DrawLegend(canvas, panels, 100, 50, true);
  const int32_t h = 12, w = 68 * 8;  // the probe line has 68 characters
  // The width is the probe line plus one line height of margin on each side plus one pixel; the
  // height is 19 lines.
  EXPECT_EQ(panels.LegendRect, (PanelRect{100, 50, 100 + w + 2 * h + 1, 50 + 19 * h + 1}));
  // The statistics panel starts four line heights to the right of the probe text, so it sits
  // beside the legend.
  EXPECT_EQ(panels.statisticsOrigin, (Point{100 + w + 4 * h, 50}));
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(texts[0], "RELATION COLOUR KEYS:");
  EXPECT_EQ(texts[3], "Determinant between Early time potentals");
  EXPECT_EQ(texts[15], "to navigate among Sources, Sinks or Bandits.");
  const DrawOp* grey = canvas.FindText("Effectless (not determinant between the time potentials)");
  EXPECT_EQ(grey->font, kMediumGrey);
  EXPECT_EQ(grey->x1, 112);
  EXPECT_EQ(grey->y1, 50 + 2 * h);
  const DrawOp* bandit =
      canvas.FindText(" Bandit: Relation in the unmixed (\"orderly\") Lower Triangle ");
  ASSERT_NE(bandit, nullptr);
  EXPECT_EQ(bandit->brush, BanditColour);
  EXPECT_EQ(bandit->font, kWhite);
  // The bandit label starts one character left of the other keys because it begins with a space,
  // and it is drawn white on the bandit colour.
  EXPECT_EQ(bandit->x1, 112 - 8);
  EXPECT_EQ(bandit->y1, 50 + 8 * h);
  // The navigation text begins after the heading line, eight key lines and half a line of gap.
  const int32_t ty2 = 50 + h + 8 * h + h / 2;
  EXPECT_EQ(canvas.FindText("TABLE NAVIGATION:")->y1, ty2);
  EXPECT_EQ(canvas.FindText("Use navigation keys or mouse wheel to Scroll.")->y1, ty2 + h);
  EXPECT_EQ(canvas.FindText("NETWORK NAVIGATION:")->y1, ty2 + 4 * h + h / 2);
  EXPECT_EQ(canvas.FindText("TABLE NAVIGATION:")->brush, kWhite);

  // A hidden legend still records its rectangle and only erases it with silver, then leaves the
  // brush white.
  canvas.ops.clear();
  DrawLegend(canvas, panels, 10, 20, false);
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].brush, kSilver);
  EXPECT_EQ(canvas.ops[0].pen, kSilver);
  EXPECT_EQ(panels.LegendRect.left, 10);
  EXPECT_EQ(canvas.BrushColour(), kWhite);
}

struct StatisticsFixture : ::testing::Test {
  ModelState s{10};
  RecordingCanvas canvas;
  PanelRects panels;

  // The figures are chosen so each share is easy to check: of 8 edges, 1 is 12.50% and 2 are
  // 25.00%.
  StatisticsFixture() {
    s.settings.NumberOfNodes = 8;
    s.settings.NumberOfEdges = 8;
    s.summary.bandits = 3;
    s.potentials.potentialPasses = 1;
    // Layout[0] gives 4 as the highest level index, printed as 5 levels, and 6 as the widest
    // level.
    s.store.Layout[0] = {4, 6};
    NetworkStatistics& st = s.statistics;
    st = {.positiveSources = 1,
          .positiveSinks = 2,
          .maxPredecessors = 3,
          .maxSuccessors = 4,
          .maxLinks = 5,
          .upperTriangleEdges = 1,
          .criticalNodes = 3,
          .criticalRelations = 2,
          .effectlessRelations = 0,
          .maxSlack = 40,
          .meanSlack100 = 305,
          .multipleCriticalPaths = false,
          .statisticsValid = true};
    panels.statisticsOrigin = {500, 30};
  }
};

TEST_F(StatisticsFixture, PanelShowsTheFigures) {
  // Setting a maximum early time makes potentials available, which enables the critical and slack
  // lines.
  s.SetMaxEarly(50);
  DrawStatisticsPanel(canvas, panels, s, true);
  const int32_t h = 12;
  // This panel is 48 characters wide plus the same margins as the legend.
  EXPECT_EQ(panels.StatisticsRect, (PanelRect{500, 30, 500 + 48 * 8 + 2 * h + 1, 30 + 19 * h + 1}));
  const std::vector<std::string> want = {
      "NETWORK STATISTICS:",
      "Number of positive sources: 1",
      "Number of positive sinks: 2",
      "Number of bandits: 3 ( Recursions: 0 )",
      "Maximum number of predecessors: 3",
      "Maximum number of successors: 4",
      "Maximum number of links (at a node): 5",
      "Edges in the upper triangle: 1 ( 12.50% )",
      "Number of levels: 5",
      "Maximum number of nodes per level: 6",
      "Number of critical nodes: 3 ( 37.50% )",
      "Number of critical relations: 2 ( 25.00% )",
      "Number of effectless relations: 0 ( 0.00% )",
      "Maximum slack: 40",
      "Mean slack: 3.05",
      "One single critical path exists",
  };
  EXPECT_EQ(canvas.Texts(), want);
  EXPECT_EQ(canvas.FindText("Number of positive sources: 1")->y1, 30 + 2 * h + h / 2);
  // A half-line gap separates the first nine figures from the critical-path figures.
  EXPECT_EQ(canvas.FindText("Number of critical nodes: 3 ( 37.50% )")->y1,
            30 + 2 * h + h / 2 + 9 * h + h / 2);
  // Figure text is indented one line height from the panel's left edge: 500 + 12.
  EXPECT_EQ(canvas.FindText("Maximum slack: 40")->x1, 512);
}

TEST_F(StatisticsFixture, PanelWithoutPotentialsOrValidFigures) {
  s.statistics.multipleCriticalPaths = true;
  DrawStatisticsPanel(canvas, panels, s, true);
  // Without potentials, only the heading and the nine structural figures are drawn.
  EXPECT_EQ(canvas.Texts().size(), 10u);  // heading and the first nine figures
  EXPECT_EQ(canvas.FindText("More than one critical path suspected"), nullptr);

  s.SetMaxEarly(50);
  canvas.ops.clear();
  DrawStatisticsPanel(canvas, panels, s, true);
  EXPECT_NE(canvas.FindText("More than one critical path suspected"), nullptr);

  // Both invalid figures on a visible panel and a hidden panel with valid figures give the same
  // single silver fill across the whole rectangle.
  for (bool visible : {true, false}) {
    s.statistics.statisticsValid = !visible;
    canvas.ops.clear();
    DrawStatisticsPanel(canvas, panels, s, visible);
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].brush, kSilver);
    EXPECT_EQ(canvas.ops[0].x2, panels.StatisticsRect.right);
  }
}

// After an aborted generation nothing was counted: the panel says why instead of leaving a gap.
TEST_F(StatisticsFixture, PanelAfterAnAbortedGenerationSaysWhy) {
  // The aborted message replaces the figures only while the panel is visible; it starts with a
  // white fill instead of silver.
  s.statistics.statisticsValid = false;
  s.flags.generationAborted = true;
  DrawStatisticsPanel(canvas, panels, s, true);
  EXPECT_EQ(canvas.ops[0].brush, kWhite);
  const std::vector<std::string> want = {
      "NETWORK STATISTICS:", "The generation was aborted:", "the network is incomplete.",
      "Use  [Generate]  to rebuild network."};
  EXPECT_EQ(canvas.Texts(), want);
  canvas.ops.clear();
  DrawStatisticsPanel(canvas, panels, s, false);  // no network at all
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].brush, kSilver);
}

// Figures of a large network make lines longer than the panel; they stop inside its border,
// so a later, shorter figure leaves nothing behind outside the panel.
TEST_F(StatisticsFixture, LongLinesStayInsideThePanel) {
  s.SetMaxEarly(50);
  // Recursions print as passes minus one, so 10^9 passes show 999999999.
  s.summary.bandits = 9'999'999;
  s.potentials.potentialPasses = 1'000'000'000;
  s.statistics.effectlessRelations = 9'999'999;
  DrawStatisticsPanel(canvas, panels, s, true);
  const PanelRect& r = panels.StatisticsRect;
  for (const DrawOp& op : canvas.ops) {
    if (op.kind != DrawOp::Text) continue;
    EXPECT_LE(op.x1 + canvas.TextWidth(op.text), r.right - 1) << op.text;
  }
  // 49 characters of 8 pixels fit between the text's left edge and the border.
  ASSERT_EQ((r.right - 1 - 512) / 8, 49);
  EXPECT_NE(
      canvas.FindText(std::string("Number of bandits: 9999999 ( Recursions: 999999999 )", 49)),
      nullptr);
  const auto texts = canvas.Texts();
  // The effectless share is cut off partway, so only this prefix is matched.
  const std::string effectless = "Number of effectless relations: 9999999 ( ";
  const auto line = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.compare(0, effectless.size(), effectless) == 0;
  });
  ASSERT_NE(line, texts.end());
  EXPECT_EQ(line->size(), 49u) << *line;
  EXPECT_NE(canvas.FindText("Mean slack: 3.05"), nullptr);
}

}  // namespace
}  // namespace veskgen
