/*
 * Checks the graph picture drawn by DrawGraph, DrawNodes and DrawLevelLabels on hand-placed
 * networks, recorded by a RecordingCanvas. Relations are told apart by the pen of each MoveTo,
 * nodes by their Ellipse ops, and names and labels by Text ops. DrawGraph's last argument chooses
 * the pass: 0 clears and draws the whole picture, -1 draws it dimmed, and a node number draws only
 * that node and its relations over what is there. The cases cover relation classes per filter, the
 * critical path, bandits, size limits, clipping to the window, fitting names and level labels, and
 * empty or aborted networks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Rounding.h"
#include "support/PlacedNetwork.h"
#include "support/RecordingCanvas.h"
#include "views/GraphRendering.h"

namespace veskgen {
namespace {

using testing::DrawOp;
using testing::PlacedNetwork;
using testing::RecordingCanvas;

// The colours as the picture must show them, written out independently of the code's tables.
namespace colour {
// silver is the colour of dimmed items, and bandit that of bandit relations.
constexpr Rgb aqua{0, 255, 255}, grey{160, 160, 164}, green{0, 128, 0}, navy{0, 0, 128},
    teal{0, 128, 128}, red{255, 0, 0}, yellow{255, 255, 0}, bandit{255, 204, 0},
    silver{192, 192, 192}, black{0, 0, 0};
}  // namespace colour

// One relation of every class. Node 1 (E 0, L 3) feeds nodes 2..6; its slots run in the
// reverse of the drawing order. 7 -> 8 is critical; 7 and 8 are the only critical nodes.
void OneOfEachClass(PlacedNetwork& net) {
  // Nodes 2..6 share one level in rows 1..5, with node 1 a level before them; 7 and 8 sit on row
  // 6.
  net.Place(1, 0, 1).Place(7, 0, 6).Place(8, 1, 6);
  for (int32_t v = 2; v <= 6; ++v) net.Place(v, 1, v - 1);
  net.Times(1, 0, 3).Times(2, 6, 9).Times(3, 4, 9).Times(4, 4, 5).Times(5, 2, 9).Times(6, 2, 5);
  // Only nodes 7 and 8 have equal early and late times; every other node has slack.
  net.Times(7, 0, 0).Times(8, 2, 2);
  // Every relation weighs 2, so only the times of nodes 2..6 set each relation's class.
  for (int32_t v : {6, 5, 4, 3, 2}) net.Relate(1, v, 2);
  net.Relate(7, 8, 2);
  net.Finish(9, 9);
}

std::vector<const DrawOp*> OpsOf(const RecordingCanvas& canvas, DrawOp::Kind kind) {
  std::vector<const DrawOp*> found;
  for (const auto& op : canvas.ops)
    if (op.kind == kind) found.push_back(&op);
  return found;
}

// Each relation starts with one MoveTo, so the pens list the relations in drawing order.
std::vector<Rgb> RelationPens(const RecordingCanvas& canvas) {
  std::vector<Rgb> pens;
  for (const DrawOp* op : OpsOf(canvas, DrawOp::MoveTo)) pens.push_back(op->pen);
  return pens;
}

TEST(GraphRendering, ClassesInDrawingOrderUnderEachFilter) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  GraphView view;
  ViewFlags flags;
  struct Case {
    GraphFilter filter;
    std::vector<Rgb> pens;
  };
  // Each stricter filter drops classes from the front: ShowAllButEffectless the grey one,
  // ShowDeterminant grey and aqua. The rest keep their order.
  for (const auto& c :
       {Case{GraphFilter::ShowAll,
             {colour::grey, colour::aqua, colour::green, colour::navy, colour::teal, colour::red}},
        Case{GraphFilter::ShowAllButEffectless,
             {colour::aqua, colour::green, colour::navy, colour::teal, colour::red}},
        Case{GraphFilter::ShowDeterminant,
             {colour::green, colour::navy, colour::teal, colour::red}}}) {
    view.filterState = c.filter;
    RecordingCanvas canvas;
    DrawGraph(canvas, net.s, view, flags, 0);
    EXPECT_EQ(RelationPens(canvas), c.pens) << "filter " << static_cast<int>(c.filter);
    EXPECT_EQ(OpsOf(canvas, DrawOp::LineTo).size(), 4 * c.pens.size());  // arrows
    ASSERT_FALSE(canvas.ops.empty());
    // Every full picture starts by clearing the whole client area in white.
    const DrawOp& clear = canvas.ops.front();
    EXPECT_EQ(clear.kind, DrawOp::Rectangle);
    EXPECT_EQ((std::vector{clear.x1, clear.y1, clear.x2, clear.y2}),
              (std::vector{0, 0, view.clientWidth, view.clientHeight}));
    EXPECT_EQ(clear.pen, kWhite);
    EXPECT_EQ(clear.brush, kWhite);
    // Filters change only the relations; all eight nodes are drawn in each case.
    EXPECT_EQ(OpsOf(canvas, DrawOp::Ellipse).size(), 8u);
    EXPECT_EQ(canvas.PenColour(), colour::black);
  }
}

TEST(GraphRendering, CriticalFilterDrawsThePathAgainOverSilverNodes) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  GraphView view;
  view.filterState = GraphFilter::ShowCritical;
  RecordingCanvas canvas;
  DrawGraph(canvas, net.s, view, ViewFlags{}, 0);
  // The critical relation 7 -> 8 appears twice, in the normal pass and in the second pass; no
  // other class is shown.
  EXPECT_EQ(RelationPens(canvas), (std::vector<Rgb>{colour::red, colour::red}));
  // All eight nodes, non-critical ones silver; then the two critical nodes again, red.
  std::vector<std::pair<int32_t, Rgb>> circles;
  for (const DrawOp* op : OpsOf(canvas, DrawOp::Ellipse)) circles.push_back({op->x1, op->pen});
  ASSERT_EQ(circles.size(), 10u);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(circles[k].second, colour::silver) << k;
  for (size_t k = 6; k < 10; ++k) EXPECT_EQ(circles[k].second, colour::red) << k;
  // The second pass comes after the last silver circle.
  const auto second = std::find_if(canvas.ops.rbegin(), canvas.ops.rend(),
                                   [](const DrawOp& op) { return op.kind == DrawOp::MoveTo; });
  const auto lastSilver = std::find_if(
      canvas.ops.rbegin(), canvas.ops.rend(),
      [](const DrawOp& op) { return op.kind == DrawOp::Ellipse && op.pen == colour::silver; });
  // Both searches run from the end, so a smaller distance means later in drawing order.
  EXPECT_LT(second - canvas.ops.rbegin(), lastSilver - canvas.ops.rbegin());

  // Without potentials the critical filter does not dim anything.
  net.Finish(9, 0);
  RecordingCanvas plain;
  DrawGraph(plain, net.s, view, ViewFlags{}, 0);
  for (const DrawOp* op : OpsOf(plain, DrawOp::Ellipse)) EXPECT_NE(op->pen, colour::silver);
}

TEST(GraphRendering, BanditsInTheirColourExceptWhenDimmed) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  // The range is cut to 1 so that the weight -2 of 7 -> 3 is a bandit's, while 0 on 8 -> 2 is not.
  net.s.settings.RangeOfWeight = 1;
  net.Relate(7, 3, -2).Relate(8, 2, 0);  // both effectless; the first a bandit
  GraphView view;
  RecordingCanvas canvas;
  DrawGraph(canvas, net.s, view, ViewFlags{}, 0);
  const std::vector<Rgb> pens = RelationPens(canvas);
  ASSERT_GE(pens.size(), 3u);
  // Effectless relations are drawn together: 1 -> 2, then the bandit 7 -> 3 in its own colour,
  // then 8 -> 2.
  EXPECT_EQ((std::vector<Rgb>(pens.begin(), pens.begin() + 3)),
            (std::vector<Rgb>{colour::grey, colour::bandit, colour::grey}));

  RecordingCanvas dimmed;
  // Mode -1 dims everything: relations, circles and all eight names turn silver.
  DrawGraph(dimmed, net.s, view, ViewFlags{}, -1);
  for (Rgb pen : RelationPens(dimmed)) EXPECT_EQ(pen, colour::silver);
  for (const DrawOp* op : OpsOf(dimmed, DrawOp::Ellipse)) EXPECT_EQ(op->pen, colour::silver);
  for (const DrawOp* op : OpsOf(dimmed, DrawOp::Text)) EXPECT_EQ(op->font, colour::silver);
  EXPECT_EQ(OpsOf(dimmed, DrawOp::Text).size(), 8u);
}

TEST(GraphRendering, SelectionOverlayShowsOneNodeAndItsRelations) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  net.Relate(6, 8, 0);  // determinant early: drawn in the pass before 1 -> 6
  GraphView view;
  RecordingCanvas canvas;
  // Node 6 is selected, so only its own relations and circle are drawn, over the picture.
  DrawGraph(canvas, net.s, view, ViewFlags{}, 6);
  EXPECT_TRUE(OpsOf(canvas, DrawOp::Rectangle).empty());  // drawn over, never cleared
  const std::vector<Rgb> pens = RelationPens(canvas);
  EXPECT_EQ(pens, (std::vector<Rgb>{colour::navy, colour::teal}));  // nothing that misses node 6
  const auto circles = OpsOf(canvas, DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 1u);
  // The selected node is filled yellow and outlined black, and its name is written once.
  EXPECT_EQ(circles[0]->brush, colour::yellow);
  EXPECT_EQ(circles[0]->pen, colour::black);
  EXPECT_EQ(canvas.Texts(), std::vector<std::string>{"AAF"});
  // The brush is set back to white afterwards.
  EXPECT_EQ(canvas.BrushColour(), kWhite);
}

// A chain 1 -> 2 -> 3 without potentials among all nodes on a 100-row grid.
void Chain(PlacedNetwork& net) {
  // Levels hold 100 rows each, so thousands of nodes fill a grid.
  const int32_t n = net.s.N();
  for (int32_t v = 1; v <= n; ++v) net.Place(v, (v - 1) / 100, (v - 1) % 100);
  net.Relate(1, 2, 5).Relate(2, 3, 7);
}

TEST(GraphRendering, RelationDrawingDependsOnNetworkSize) {
  struct Case {
    int32_t n;
    size_t lineTos;
  };
  // Up to 1,000 nodes the two relations get arrows; up to 5,000 they get plain lines; beyond that
  // no relation lines are drawn.
  for (auto c : {Case{1000, 8}, Case{1001, 2}, Case{5000, 2}, Case{5001, 0}}) {
    PlacedNetwork net(c.n);
    Chain(net);
    GraphView view;
    RecordingCanvas canvas;
    DrawGraph(canvas, net.s, view, ViewFlags{}, 0);
    EXPECT_EQ(OpsOf(canvas, DrawOp::LineTo).size(), c.lineTos) << c.n;
    // Without potentials no class applies, so relations use the black pen.
    for (Rgb pen : RelationPens(canvas)) EXPECT_EQ(pen, colour::black) << c.n;
    // Nodes without potentials have equal (zero) times: outlined red.
    const auto circles = OpsOf(canvas, DrawOp::Ellipse);
    ASSERT_FALSE(circles.empty());
    EXPECT_EQ(circles[0]->pen, colour::red);
  }
  // Above the limit a selected node still shows its relations, as arrows.
  PlacedNetwork net(6000);
  Chain(net);
  GraphView view;
  RecordingCanvas canvas;
  DrawGraph(canvas, net.s, view, ViewFlags{}, -1);
  EXPECT_TRUE(OpsOf(canvas, DrawOp::LineTo).empty());
  const size_t dimmedCircles = OpsOf(canvas, DrawOp::Ellipse).size();
  EXPECT_GT(dimmedCircles, 100u);
  DrawGraph(canvas, net.s, view, ViewFlags{}, 2);
  EXPECT_EQ(OpsOf(canvas, DrawOp::MoveTo).size(), 2u);
  EXPECT_EQ(OpsOf(canvas, DrawOp::LineTo).size(), 8u);
  EXPECT_EQ(OpsOf(canvas, DrawOp::Ellipse).size(), dimmedCircles + 1);
}

TEST(GraphRendering, NodesOutsideTheWindowAreSkipped) {
  PlacedNetwork net(4);
  net.Place(1, 0, 0).Place(2, 1, 0).Place(3, 0, 1).Place(4, 0, 2);
  GraphView view;  // R = 8, spacing 30
  view.clientWidth = 100;
  view.clientHeight = 100;
  view.offsetX = -7;   // node 1: box x -15..1 (right 1 > 0: drawn); node 2: 15..31
  view.offsetY = -29;  // node 1, 2: y -37..-21 (skipped); node 3: -7..9; node 4: 23..39
  RecordingCanvas canvas;
  // A node is drawn only when its circle box overlaps the window strictly: right edge above 0,
  // left edge below the width, and likewise for rows.
  DrawNodes(canvas, net.s, view, 0, 0);
  std::vector<int32_t> tops;
  for (const DrawOp* op : OpsOf(canvas, DrawOp::Ellipse)) tops.push_back(op->y1);
  EXPECT_EQ(tops, (std::vector<int32_t>{-7, 23}));
  view.offsetX = -8;  // right edge at 0: node 3 and 4 are skipped too
  RecordingCanvas none;
  DrawNodes(none, net.s, view, 0, 0);
  EXPECT_TRUE(OpsOf(none, DrawOp::Ellipse).empty());
  view.offsetX = 100 + 8;  // left edge at the window's width
  DrawNodes(none, net.s, view, 0, 0);
  EXPECT_TRUE(OpsOf(none, DrawOp::Ellipse).empty());
}

TEST(GraphRendering, SkipMatchesTheCircleBoxAtEveryZoomAndOffset) {
  PlacedNetwork net(36);
  for (int32_t v = 1; v <= 36; ++v) net.Place(v, (v - 1) / 6, (v - 1) % 6);
  GraphView view;
  view.clientWidth = 97;
  view.clientHeight = 61;
  for (int32_t zoom = 1; zoom <= 6; ++zoom) {
    for (int32_t size = 2; size <= 5; ++size) {
      // Offsets step by 7 from far left to past the window, with the row offset moving at half
      // speed, so the edges are crossed at many zooms and node sizes.
      for (int32_t offset = -400; offset <= 120; offset += 7) {
        view.zoomIndex = zoom;
        view.nodeSizeIndex = size;
        view.offsetX = offset;
        view.offsetY = offset / 2 - 3;
        std::vector<int32_t> expected;
        for (int32_t v = 1; v <= 36; ++v) {
          const NodeBox b =
              NodeCircleBox(view, net.s.store.Layout[v].Level, net.s.store.Layout[v].Row);
          // The expected list applies the strict overlap test to NodeCircleBox in node order, so
          // DrawNodes must skip exactly the same nodes.
          if (b.left < 97 && b.right > 0 && b.top < 61 && b.bottom > 0) expected.push_back(b.left);
        }
        RecordingCanvas canvas;
        DrawNodes(canvas, net.s, view, 0, 0);
        std::vector<int32_t> drawn;
        for (const DrawOp* op : OpsOf(canvas, DrawOp::Ellipse)) drawn.push_back(op->x1);
        EXPECT_EQ(drawn, expected) << "zoom " << zoom << " size " << size << " offset " << offset;
      }
    }
  }
}

TEST(GraphRendering, NamesOnlyWhenTheyFitTheCircle) {
  PlacedNetwork net(1);
  net.Place(1, 2, 3);
  GraphView view;
  RecordingCanvas canvas;  // font 4 at zoom 1: 4 px a letter, 6 px high
  DrawNodes(canvas, net.s, view, 0, 0);
  EXPECT_EQ(canvas.FontSize(), 4);
  const DrawOp* name = canvas.FindText("AAA");
  ASSERT_NE(name, nullptr);  // 12 < RoundHalfEven(8 x 2.25) = 18
  // Centred in the 16-pixel circle box at (132, 102): 12 pixels of text leave 2 on each side, and
  // 6 pixels of height leave 5.
  EXPECT_EQ(name->x1, 132 + (16 - 12) / 2);
  EXPECT_EQ(name->y1, 102 + (16 - 6) / 2);
  // Names are written with a clear brush, which is set back to solid afterwards.
  EXPECT_EQ(name->brushStyle, BrushStyle::Clear);
  EXPECT_EQ(name->font, colour::black);
  EXPECT_EQ(canvas.CurrentBrushStyle(), BrushStyle::Solid);

  // Raising NameWidth lengthens the name to five letters, as the last check shows.
  net.s.result.NameWidth = 5;  // "MMMMM" is 20: too wide
  RecordingCanvas wide;
  DrawNodes(wide, net.s, view, 0, 0);
  EXPECT_TRUE(wide.Texts().empty());
  view.zoomIndex = 3;  // font 9: "MMMMM" 45 against RoundHalfEven(8 x 2.25 x 2.25) = 40
  RecordingCanvas zoomed;
  DrawNodes(zoomed, net.s, view, 0, 0);
  EXPECT_EQ(zoomed.FontSize(), 9);
  EXPECT_TRUE(zoomed.Texts().empty());
  view.nodeSizeIndex = 4;  // 45 < RoundHalfEven(10 x 2.25 x 2.25) = 51
  DrawNodes(zoomed, net.s, view, 0, 0);
  EXPECT_EQ(zoomed.Texts(), std::vector<std::string>{"AAAAA"});
}

TEST(GraphRendering, LevelLabelsTooWideShowHashes) {
  PlacedNetwork net(2);
  // Levels run to 10,000, so the last column label needs five digits.
  net.Place(1, 0, 1).Place(2, 10000, 3);  // L = 10000, P = 3
  GraphView view;
  view.spacingIndexX = view.spacingIndexY = 1;  // limit RoundHalfEven(20 x 0.8) = 16
  view.offsetX = 400 - 10000 * 20;              // the last levels on the window
  ViewFlags flags;
  flags.levelsOn = true;
  RecordingCanvas canvas;
  DrawGraph(canvas, net.s, view, flags, 0);
  // Font 4: 4 px a digit, 6 px high. "9999" is 16 (fits), "10000" is 20 (too wide).
  const DrawOp* last = canvas.FindText("###");
  ASSERT_NE(last, nullptr);
  // ### is 12 pixels wide and centred on x = 400; column labels sit at y = 3.
  EXPECT_EQ(last->x1, 400 - 12 / 2);
  EXPECT_EQ(last->y1, 3);
  // Labels are drawn in this pale green with a clear brush.
  EXPECT_EQ(last->font, (Rgb{192, 220, 192}));
  EXPECT_EQ(last->brushStyle, BrushStyle::Clear);
  const DrawOp* before = canvas.FindText("9999");
  ASSERT_NE(before, nullptr);
  // One 20-pixel spacing left of 400, minus half the 16-pixel width.
  EXPECT_EQ(before->x1, 400 - 20 - 8);
  EXPECT_EQ(canvas.FindText("9979"), nullptr);  // x = -28: ends at -12, left of the window
  const DrawOp* cut = canvas.FindText("9980");  // x = -8: its right part is inside
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->x1, -8);
  // Row labels stand at x = 3, each centred on its row, 20 pixels per row past a 20-pixel start.
  for (const char* row : {"1", "2", "3"}) {
    const DrawOp* label = nullptr;
    for (const DrawOp* op : OpsOf(canvas, DrawOp::Text))
      if (op->text == row && op->x1 == 3) label = op;
    ASSERT_NE(label, nullptr) << row;
    EXPECT_EQ(label->y1, 20 + (row[0] - '0') * 20 - 3);
  }
  // Turning levelsOn off removes the labels.
  flags.levelsOn = false;
  RecordingCanvas off;
  DrawGraph(off, net.s, view, flags, 0);
  EXPECT_EQ(off.FindText("###"), nullptr);
}

TEST(GraphRendering, LevelLabelsAtEveryZoomAndOffsetAsMeasuredOneByOne) {
  PlacedNetwork net(2);
  net.Place(1, 0, 1).Place(2, 400, 300);
  GraphView view;
  view.clientWidth = 150;
  view.clientHeight = 90;
  for (int32_t zoom = 1; zoom <= 6; ++zoom) {
    for (int32_t spacing = 1; spacing <= 4; ++spacing) {
      for (int32_t offset = -3000; offset <= 200; offset += 131) {
        view.zoomIndex = zoom;
        view.spacingIndexX = view.spacingIndexY = spacing;
        view.offsetX = offset;
        view.offsetY = offset + 41;
        RecordingCanvas canvas;
        // Sets the font as the graph would, 4 * zoom rounded but at least 4, because
        // DrawLevelLabels is called alone here and measures with the canvas's current font.
        canvas.SetFontSize(std::max(4, static_cast<int32_t>(RoundHalfEven(4.0 * view.Z()))));
        DrawLevelLabels(canvas, net.s, view);
        // Every label measured and tested one by one, as the rule reads.
        std::vector<std::string> expected;
        const double z = view.Z();
        // A label becomes ### when its digits are wider than 80 % of one column's spacing at this
        // zoom.
        const int64_t limit = RoundHalfEven(view.SX() * z * 0.8);
        const auto label = [&](int32_t k) {
          const std::string digits = std::to_string(k);
          return canvas.TextWidth(digits) > limit ? std::string("###") : digits;
        };
        // Columns are labelled from 0 and rows from 1. Each label is centred on its position and
        // kept only when part of it lies strictly inside the window.
        for (int32_t c = 0; c <= 400; ++c) {
          const std::string text = label(c);
          const int32_t tw = canvas.TextWidth(text);
          const int64_t x = RoundHalfEven(c * view.SX() * z) + view.offsetX - tw / 2;
          if (x + tw > 0 && x < 150) expected.push_back(text);
        }
        for (int32_t r = 1; r <= 300; ++r) {
          const std::string text = label(r);
          const int32_t th = canvas.TextHeight(text);
          const int64_t y = RoundHalfEven(r * view.SY() * z) + view.offsetY - th / 2;
          if (y + th > 0 && y < 90) expected.push_back(text);
        }
        EXPECT_EQ(canvas.Texts(), expected) << zoom << " " << spacing << " " << offset;
      }
    }
  }
}

TEST(GraphRendering, NothingWithoutNodesOnlyBackgroundWithoutNetwork) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  // TrialCount 0 means no network, so the picture is only the cleared background.
  net.s.result.TrialCount = 0;
  RecordingCanvas canvas;
  DrawGraph(canvas, net.s, GraphView{}, ViewFlags{}, 0);
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].kind, DrawOp::Rectangle);
  // With no nodes even the background is not drawn.
  net.s.settings.NumberOfNodes = 0;
  RecordingCanvas empty;
  DrawGraph(empty, net.s, GraphView{}, ViewFlags{}, 0);
  EXPECT_TRUE(empty.ops.empty());
}

// An aborted generation made no layout: instead of every node on one spot, the cleared picture
// says why it is empty; a selection over it adds nothing.
TEST(GraphRendering, AnAbortedGenerationIsNotDrawnButExplained) {
  PlacedNetwork net(8);
  OneOfEachClass(net);
  net.s.flags.generationAborted = true;
  // The full and the dimmed picture both show the three-line explanation and no nodes or
  // relations.
  for (int32_t mode : {0, -1}) {
    RecordingCanvas canvas;
    DrawGraph(canvas, net.s, GraphView{}, ViewFlags{}, mode);
    EXPECT_TRUE(OpsOf(canvas, DrawOp::Ellipse).empty()) << mode;
    EXPECT_TRUE(OpsOf(canvas, DrawOp::MoveTo).empty()) << mode;
    ASSERT_EQ(canvas.Texts().size(), 3u) << mode;
    EXPECT_EQ(canvas.Texts()[0], "The generation was aborted:");
    EXPECT_EQ(canvas.Texts()[2], "Use  [Generate]  to rebuild network.");
  }
  RecordingCanvas selection;
  // A selection over the explanation draws nothing.
  DrawGraph(selection, net.s, GraphView{}, ViewFlags{}, 3);
  EXPECT_TRUE(selection.ops.empty());
}

}  // namespace
}  // namespace veskgen
