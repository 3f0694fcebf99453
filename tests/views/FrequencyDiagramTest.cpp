/*
 * Checks how a weight distribution is drawn inside its frame, on a RecordingCanvas whose fixed
 * text metrics let every position be worked out by hand. Frame builds a 100 by 100 frame from
 * (200, 100) to (300, 200) with a flat table of 100s. Lines picks out the moves and lines of one
 * pen: grey for the curve, red for the parameter cross. The cases cover the constant, shaped and
 * actual kinds, an empty table, erasing, setting parameters with the pointer, and the
 * actual-weights diagram, which must leave the distribution as it found it.
 */
#include <gtest/gtest.h>

#include "views/FrequencyDiagram.h"
#include "model/NetworkStatistics.h"
#include "support/RecordingCanvas.h"

namespace veskgen {
namespace {

using testing::DrawOp;
using testing::RecordingCanvas;

// The frame is 100 pixels wide, so one table entry or one parameter step is one pixel.
WeightDistribution Frame(DistributionKind kind, int32_t p1, int32_t p2) {
  WeightDistribution d;
  d.Kind = kind;
  d.Left = 200;
  d.Top = 100;
  d.Right = 300;
  d.Bottom = 200;
  d.P1 = p1;
  d.P2 = p2;
  d.Frequency.fill(100);
  return d;
}

// Keeps drawing order. For the curve, index 0 is its first move, so point i sits at index i + 1.
std::vector<DrawOp> Lines(const RecordingCanvas& c, Rgb pen) {
  std::vector<DrawOp> lines;
  for (const DrawOp& op : c.ops)
    if ((op.kind == DrawOp::LineTo || op.kind == DrawOp::MoveTo) && op.pen == pen)
      lines.push_back(op);
  return lines;
}

TEST(FrequencyDiagram, ConstantShowsOnlyItsNameAndAFlatCurve) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Constant, 50, 50);
  DrawFrequencyDiagram(canvas, d, true);
  ASSERT_EQ(canvas.Texts(), std::vector<std::string>{"Constant"});
  const DrawOp* name = canvas.FindText("Constant");
  // Centred: cx = 250, cy = 150; 8 letters of 8 px, a line of 12 px.
  EXPECT_EQ(name->x1, 250 - 32);
  EXPECT_EQ(name->y1, 150 - 6);
  EXPECT_EQ(name->font, (Rgb{160, 160, 164}));
  EXPECT_EQ(name->brushStyle, BrushStyle::Solid);
  EXPECT_EQ(name->brush, kWhite);
  EXPECT_TRUE(Lines(canvas, kRed).empty());
  const auto curve = Lines(canvas, kGrey);
  ASSERT_EQ(curve.size(), 103u);  // move, 101 points, the closing line
  // Every entry equals the largest, so after scaling all points reach the top edge at y = 100.
  for (size_t i = 1; i <= 101; ++i) EXPECT_EQ(curve[i].y1, 100) << i;
  EXPECT_EQ(curve[101].x1, 300);
  // The pen is set back to black when drawing ends.
  EXPECT_EQ(canvas.PenColour(), kBlack);
}

TEST(FrequencyDiagram, ShapedKindsShowTitleNameAndRedCross) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Fuzzy, 20, 70);
  // Only entry 50 is non-zero, so the peak and its neighbours can be located exactly.
  d.Frequency.fill(0);
  d.Frequency[50] = 40;
  DrawFrequencyDiagram(canvas, d, true);
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"P1=20; P2=70", "Fuzzy"}));
  const DrawOp* title = canvas.FindText("P1=20; P2=70");
  // The title is 12 characters, 96 pixels, so it starts 48 left of the centre. It sits at cy - 6,
  // and the name follows one 12-pixel line lower.
  EXPECT_EQ(title->x1, 250 - 48);
  EXPECT_EQ(title->y1, 144);
  EXPECT_EQ(canvas.FindText("Fuzzy")->y1, 156);
  const auto cross = Lines(canvas, kRed);
  // The cross is centred on (220, 170): P1 = 20 across and P2 = 70 down from the frame's top-left.
  // A horizontal stroke is drawn first, then a vertical one, each starting one pixel before the
  // centre.
  ASSERT_EQ(cross.size(), 4u);
  EXPECT_EQ(cross[0].kind, DrawOp::MoveTo);
  EXPECT_EQ((std::pair{cross[0].x1, cross[0].y1}), (std::pair{219, 170}));
  EXPECT_EQ((std::pair{cross[1].x1, cross[1].y1}), (std::pair{222, 170}));
  EXPECT_EQ((std::pair{cross[2].x1, cross[2].y1}), (std::pair{220, 169}));
  EXPECT_EQ((std::pair{cross[3].x1, cross[3].y1}), (std::pair{220, 172}));
  // Scaled to the largest entry: the peak reaches the top of the frame.
  const auto curve = Lines(canvas, kGrey);
  EXPECT_EQ(curve[51].x1, 250);
  EXPECT_EQ(curve[51].y1, 100);
  EXPECT_EQ(curve[50].y1, 200);
  // Drawing also stores the largest entry in FrequencyMax.
  EXPECT_EQ(d.FrequencyMax, 40);
}

TEST(FrequencyDiagram, ActualKindUsesItsClassesAndAFixedScale) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Actual, 50, 50);
  // Forty classes give 41 points 2.5 pixels apart, and the actual kind shows no parameter cross.
  d.DiagramClasses = 40;
  d.Frequency.fill(0);
  d.Frequency[40] = 50;
  DrawFrequencyDiagram(canvas, d, true);
  EXPECT_EQ(canvas.Texts(),
            (std::vector<std::string>{"Frequency Diagram of", "Weights but Bandits"}));
  EXPECT_TRUE(Lines(canvas, kRed).empty());
  const auto curve = Lines(canvas, kGrey);
  ASSERT_EQ(curve.size(), 43u);  // 41 points
  EXPECT_EQ(curve[2].x1, 202);   // i = 1: 2.5 rounds to 2
  EXPECT_EQ(curve[41].x1, 300);
  EXPECT_EQ(curve[41].y1, 150);  // 50 of 100 over a height of 100
}

TEST(FrequencyDiagram, EmptyTableLiesOnTheBottomAxis) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Normal, 50, 50);
  d.Frequency.fill(0);
  DrawFrequencyDiagram(canvas, d, true);
  // With an all-zero table every point, the move included, lies on the bottom edge.
  for (const DrawOp& op : Lines(canvas, kGrey)) EXPECT_EQ(op.y1, 200);
}

TEST(FrequencyDiagram, InactiveErasesToSilver) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Beta, 50, 50);
  DrawFrequencyDiagram(canvas, d, false);
  ASSERT_EQ(canvas.ops.size(), 4u);
  EXPECT_EQ(canvas.ops[0].kind, DrawOp::Rectangle);
  // The erasing rectangle runs from one pixel outside the frame's top-left to two pixels past its
  // bottom-right.
  EXPECT_EQ((std::array{canvas.ops[0].x1, canvas.ops[0].y1, canvas.ops[0].x2, canvas.ops[0].y2}),
            (std::array{199, 99, 302, 202}));
  EXPECT_EQ(canvas.ops[0].brush, kSilver);
  EXPECT_EQ(canvas.ops[0].pen, kSilver);
  EXPECT_TRUE(canvas.Texts().empty());
  EXPECT_EQ(canvas.PenColour(), kBlack);
}

TEST(FrequencyDiagram, PointerSetsParametersOnlyInsideAShapeableFrame) {
  RecordingCanvas canvas;
  WeightDistribution d = Frame(DistributionKind::Normal, 50, 50);
  // x gives P1 as the distance from the left edge and y gives P2 as the distance from the top. The
  // table is reshaped at once and the title redrawn.
  SetParametersFromPointer(d, canvas, 200, 200);  // left edge and bottom edge
  EXPECT_EQ(d.P1, 0);
  EXPECT_EQ(d.P2, 100);
  EXPECT_EQ(d.Frequency[0], 100);  // the bell now peaks at 0
  EXPECT_NE(canvas.FindText("P1=0; P2=100"), nullptr);

  // x = 301 is one pixel past the right edge.
  SetParametersFromPointer(d, canvas, 301, 150);  // outside: nothing changes
  EXPECT_EQ(d.P1, 0);
  EXPECT_EQ(d.P2, 100);

  WeightDistribution constant = Frame(DistributionKind::Constant, 50, 50);
  RecordingCanvas untouched;
  // The constant kind has no parameters, so the pointer neither changes it nor draws.
  SetParametersFromPointer(constant, untouched, 210, 120);
  EXPECT_EQ(constant.P1, 50);
  EXPECT_TRUE(untouched.ops.empty());
}

TEST(FrequencyDiagram, ActualWeightsBorrowTheRecordAndPutItBack) {
  WeightDistribution d = Frame(DistributionKind::Fuzzy, 30, 40);
  // Shaped values instead of the flat 100s, so restoring the table is a real check.
  ShapeFuzzy(d);
  const WeightDistribution before = d;
  WeightHistogram histogram;
  histogram.scale = 40;
  histogram.bins[10] = 100;
  const PanelRect legend{100, 100, 480, 300};
  const PanelRect statistics{500, 100, 700, 300};

  RecordingCanvas canvas;
  const PanelRect outer = DrawActualWeightsDiagram(canvas, d, histogram, statistics, legend, true);
  // The diagram's panel lies 20 pixels right of the statistics panel, as tall as it and 200 wide.
  EXPECT_EQ(outer, (PanelRect{720, 100, 920, 300}));
  const DrawOp& frame = canvas.ops.front();
  // The frame is drawn one pixel inside the panel's left and top.
  EXPECT_EQ((std::array{frame.x1, frame.y1, frame.x2, frame.y2}), (std::array{721, 101, 920, 300}));
  EXPECT_NE(canvas.FindText("Weights but Bandits"), nullptr);
  EXPECT_EQ(Lines(canvas, kGrey).size(), 43u);  // 41 points for a scale of 40
  EXPECT_TRUE(Lines(canvas, kRed).empty());

  // Kind, classes, frame, parameters and table were all borrowed for the drawing and must be back
  // as they were.
  EXPECT_EQ(d.Kind, before.Kind);
  EXPECT_EQ(d.DiagramClasses, before.DiagramClasses);
  EXPECT_EQ(
      (std::array{d.Left, d.Top, d.Right, d.Bottom, d.P1, d.P2}),
      (std::array{before.Left, before.Top, before.Right, before.Bottom, before.P1, before.P2}));
  EXPECT_EQ(d.Frequency, before.Frequency);

  RecordingCanvas erased;
  DrawActualWeightsDiagram(erased, d, histogram, statistics, legend, false);
  // Erasing fills with silver and writes no text.
  EXPECT_TRUE(erased.Texts().empty());
  EXPECT_EQ(erased.ops.front().brush, kSilver);
}

}  // namespace
}  // namespace veskgen
