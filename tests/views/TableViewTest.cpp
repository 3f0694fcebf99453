#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/Generator.h"
#include "views/TableTestSupport.h"
#include "views/TableView.h"

namespace veskgen {
namespace {

using testing::AddRelation;
using testing::AnchorsFor;
using testing::CellOp;
using testing::CellText;
using testing::kCell;
using testing::kGridLeft;
using testing::kGridTop;
using testing::kRow;
using testing::LabelOp;
using testing::MakeNetwork;
using testing::RecordingCanvas;
using testing::SetNodePotentials;

struct TableFixture : ::testing::Test {
  ModelState s{200};
  RecordingCanvas canvas;
  TableView t;

  void Draw(int32_t cols, int32_t rows, TableParts parts = TableParts::All) {
    canvas.ops.clear();
    RedrawTableView(canvas, s, t, AnchorsFor(cols, rows), parts);
  }
};

TEST_F(TableFixture, LayoutClampsColumnsRowsAndScrollState) {
  MakeNetwork(s, 100);
  struct Case {
    int32_t right, bottom, firstCol, firstRow;
    int32_t visibleCols, visibleRows, maxFirstCol, maxFirstRow, wantFirstCol, wantFirstRow;
  };
  const Case cases[] = {
      // narrower than one relation column: still one
      {kGridLeft + 10, kGridTop + 10 * kRow, 0, 0, 1, 10, 15, 90, 0, 0},
      // wider than 16 columns, taller than 50 rows
      {kGridLeft + 30 * kCell, kGridTop + 80 * kRow, 0, 0, 16, 50, 0, 50, 0, 0},
      // growing pulls firstRow back so that the last node is the bottom row, firstCol likewise
      {kGridLeft + 8 * kCell, kGridTop + 20 * kRow, 12, 95, 8, 20, 8, 80, 8, 80},
      // a frame above the grid still shows one row
      {kGridLeft + 4 * kCell, kGridTop - 30, 0, 3, 4, 1, 12, 99, 0, 3},
  };
  for (const Case& c : cases) {
    t.firstCol = c.firstCol;
    t.firstRow = c.firstRow;
    LayoutTable(s, t, canvas, 8, 38, c.right, c.bottom);
    EXPECT_EQ(t.colWidth, 44);
    EXPECT_EQ(t.rowHeight, 16);
    EXPECT_EQ(t.headRowHeight, 24);
    EXPECT_EQ(t.gridLeft, kGridLeft);
    EXPECT_EQ(t.gridTop, kGridTop);
    EXPECT_EQ(t.visibleCols, c.visibleCols) << c.right;
    EXPECT_EQ(t.visibleRows, c.visibleRows) << c.bottom;
    EXPECT_EQ(t.maxFirstCol, c.maxFirstCol);
    EXPECT_EQ(t.maxFirstRow, c.maxFirstRow);
    EXPECT_EQ(t.firstCol, c.wantFirstCol);
    EXPECT_EQ(t.firstRow, c.wantFirstRow);
  }
  // fewer nodes than fit: exactly that many rows and nothing to scroll
  MakeNetwork(s, 7);
  LayoutTable(s, t, canvas, 8, 38, 900, 900);
  EXPECT_EQ(t.visibleRows, 7);
  EXPECT_EQ(t.maxFirstRow, 0);
  EXPECT_EQ(t.firstRow, 0);
  // the frame is cleared to silver
  const auto& clear = canvas.ops.back();
  EXPECT_EQ(clear.kind, testing::DrawOp::Rectangle);
  EXPECT_EQ(clear.brush, kSilver);
  EXPECT_EQ(clear.x2, 901);
  EXPECT_EQ(clear.y2, 901);
}

TEST_F(TableFixture, HeadingsFollowPotentialsAndView) {
  MakeNetwork(s, 10);
  Draw(4, 10);
  EXPECT_NE(canvas.FindText("Pred.Suc"), nullptr);
  EXPECT_NE(canvas.FindText("Level"), nullptr);
  EXPECT_EQ(canvas.FindText("Early"), nullptr);
  const auto* title = canvas.FindText("Successors ( SS equivalent )");
  ASSERT_NE(title, nullptr);
  // centred over the four relation columns in the upper half of the heading
  EXPECT_EQ(title->x1, kGridLeft + (4 * kCell - 28 * 8) / 2);
  EXPECT_EQ(title->y1, 38 + (24 - 12) / 2);
  EXPECT_NE(canvas.FindText("4"), nullptr);

  s.SetMaxEarly(5);
  t.predecessorView = true;
  t.firstCol = 3;
  Draw(4, 10, TableParts::Headings | TableParts::ColumnNumbers);
  EXPECT_EQ(canvas.FindText("Early")->font, kNavy);
  EXPECT_EQ(canvas.FindText("Late")->font, kGreen);
  EXPECT_EQ(canvas.FindText("Name")->font, kBlack);
  EXPECT_NE(canvas.FindText("Predecessors ( SS equivalent )"), nullptr);
  EXPECT_NE(canvas.FindText("7"), nullptr);  // column numbers count the scrolled-past ones
  EXPECT_EQ(canvas.FindText("3"), nullptr);
}

TEST_F(TableFixture, RowLabelsShowPotentialsOrTallies) {
  MakeNetwork(s, 10);
  for (int v = 1; v <= 10; ++v) s.store.Layout[v].Level = v / 2;
  s.store.Weights[2].Duration = 9;
  s.store.PredecessorCount[1] = 3;
  s.store.SuccessorCount[1] = -2;
  s.store.PredecessorCount[2] = -12;
  s.store.SuccessorCount[2] = -13;
  Draw(2, 3);
  EXPECT_EQ(LabelOp(canvas, 1, 0)->text, "3.-2");
  EXPECT_EQ(LabelOp(canvas, 2, 0)->text, "-12.");  // "-12.-13" is wider than 42 px
  EXPECT_EQ(LabelOp(canvas, 2, 1)->text, "1");
  EXPECT_EQ(LabelOp(canvas, 2, 2)->text, "AAB");
  EXPECT_EQ(LabelOp(canvas, 2, 3)->text, "9");

  s.SetMaxEarly(100);
  s.SetProjectEnd(100);
  s.potentials.projectEndNode = 3;
  SetNodePotentials(s, 1, 4, 4);
  SetNodePotentials(s, 2, 12345, 123456);
  SetNodePotentials(s, 3, 0, 7);
  Draw(2, 3);
  EXPECT_EQ(LabelOp(canvas, 1, 0)->font, kRed);
  EXPECT_EQ(LabelOp(canvas, 1, 1)->font, kRed);
  EXPECT_EQ(LabelOp(canvas, 2, 0)->text, "12345");
  EXPECT_EQ(LabelOp(canvas, 2, 1)->text, "####");
  EXPECT_EQ(LabelOp(canvas, 2, 0)->font, kNavy);
  EXPECT_EQ(LabelOp(canvas, 2, 1)->font, kGreen);
  // centred in its column
  EXPECT_EQ(LabelOp(canvas, 3, 1)->x1, 8 + 44 + (44 - 8) / 2);
  // the project end's name cell gets a red frame one pixel inside
  bool redFrame = false;
  for (const auto& op : canvas.ops)
    if (op.kind == testing::DrawOp::Rectangle && op.pen == kRed)
      redFrame = op.x1 == 8 + 88 + 1 && op.y1 == kGridTop + 2 * kRow + 1 && op.x2 == 8 + 132 &&
                 op.y2 == kGridTop + 3 * kRow;
  EXPECT_TRUE(redFrame);
}

TEST_F(TableFixture, CellTextsFollowTheWeightSign) {
  MakeNetwork(s, 10);
  s.settings.RangeOfWeight = 100;
  AddRelation(s, 1, 2, 0);
  AddRelation(s, 1, 3, 7);
  AddRelation(s, 1, 4, -3, true);
  AddRelation(s, 1, 5, 1234567);  // a bandit too wide for its cell
  AddRelation(s, 1, 6, -150, true);
  Draw(6, 2);
  EXPECT_EQ(CellText(canvas, 1, 1), "AAB");
  EXPECT_EQ(CellText(canvas, 1, 2), "AAC+7");
  EXPECT_EQ(CellText(canvas, 1, 3), "AAD-3");
  EXPECT_EQ(CellText(canvas, 1, 4), "####");
  EXPECT_EQ(CellText(canvas, 1, 5), "AAF-150");
  EXPECT_EQ(CellText(canvas, 1, 6), "");
  EXPECT_EQ(CellOp(canvas, 1, 2)->x1, kGridLeft + kCell + (kCell - 40) / 2);
  EXPECT_EQ(CellOp(canvas, 1, 2)->y1, kGridTop + 2);
  // a bandit cell is filled with the bandit colour around a white text box
  EXPECT_EQ(CellOp(canvas, 1, 5)->brush, kWhite);
  int banditCells = 0;
  for (const auto& op : canvas.ops)
    if (op.kind == testing::DrawOp::Rectangle && op.brush == BanditColour) ++banditCells;
  EXPECT_EQ(banditCells, 2);
  // without potentials every text is black
  EXPECT_EQ(CellOp(canvas, 1, 2)->font, kBlack);

  // scrolled one column: slot 2 first
  t.firstCol = 1;
  Draw(6, 2, TableParts::Columns);
  EXPECT_EQ(CellText(canvas, 1, 1), "AAC+7");
  EXPECT_EQ(canvas.FindText("AAB"), nullptr);
}

TEST_F(TableFixture, CellColoursFollowRelationClasses) {
  MakeNetwork(s, 6);
  s.SetMaxEarly(20);
  s.SetProjectEnd(20);
  // 1 -> 2 critical, 1 -> 3 early-determinant, 3 -> 4 effectless, 2 -> 5 late-determinant,
  // 2 -> 6 neither
  SetNodePotentials(s, 1, 0, 0);
  SetNodePotentials(s, 2, 5, 5);
  SetNodePotentials(s, 3, 2, 6);
  SetNodePotentials(s, 4, 15, 15);
  SetNodePotentials(s, 5, 1, 9);
  SetNodePotentials(s, 6, 7, 19);
  AddRelation(s, 1, 2, 5);
  AddRelation(s, 1, 3, 2);
  AddRelation(s, 3, 4, 1);
  AddRelation(s, 2, 5, 4);
  AddRelation(s, 2, 6, 3);
  s.result.LastRelationFrom = 1;
  s.result.LastRelationTo = 3;
  Draw(2, 6);
  EXPECT_EQ(CellOp(canvas, 1, 1)->font, kRed);
  EXPECT_EQ(CellOp(canvas, 1, 2)->font, kNavy);
  EXPECT_EQ(CellOp(canvas, 3, 1)->font, kMediumGrey);
  EXPECT_EQ(CellOp(canvas, 2, 1)->font, kGreen);
  EXPECT_EQ(CellOp(canvas, 2, 2)->font, kAqua);
  // the last relation gets a second frame in its class colour just inside the border
  const int32_t left = kGridLeft + kCell, top = kGridTop;
  int inner = 0;
  for (const auto& op : canvas.ops)
    if (op.kind == testing::DrawOp::Rectangle && op.x1 == left + 1 && op.y1 == top + 1) {
      ++inner;
      EXPECT_EQ(op.pen, kNavy);
      EXPECT_EQ(op.x2, left + kCell);
      EXPECT_EQ(op.y2, top + kRow);
    }
  EXPECT_EQ(inner, 1);

  // in the predecessor view the same relation is highlighted in node 3's row
  t.predecessorView = true;
  Draw(2, 6);
  EXPECT_EQ(CellText(canvas, 3, 1), "AAA+2");
  EXPECT_EQ(CellOp(canvas, 3, 1)->font, kNavy);
  EXPECT_EQ(CellText(canvas, 4, 1), "AAC+1");
}

TEST_F(TableFixture, NothingButFrameAndPanelsWithoutATable) {
  MakeNetwork(s, 10);
  AddRelation(s, 1, 2, 3);
  s.flags.generationAborted = true;
  Draw(4, 10);
  EXPECT_EQ(canvas.FindText("Name"), nullptr);
  EXPECT_EQ(canvas.FindText("AAB+3"), nullptr);
  EXPECT_NE(canvas.FindText("RELATION COLOUR KEYS:"), nullptr);  // a network exists
  // rows only: no headings, no frame
  s.flags.generationAborted = false;
  Draw(4, 10, TableParts::Rows);
  EXPECT_EQ(canvas.FindText("Name"), nullptr);
  EXPECT_EQ(canvas.FindText("RELATION COLOUR KEYS:"), nullptr);
  EXPECT_EQ(CellText(canvas, 1, 1), "AAB+3");
}

// The predecessor window as a scan of every relation gives it, for comparison.
PredecessorWindow ScannedWindow(const ModelState& s, const TableView& t) {
  PredecessorWindow w{};
  for (int32_t i = 1; i <= s.settings.NumberOfNodes; ++i) {
    const SuccessorEntry& e = s.store.Successors[i];
    for (int32_t j = 0; j < e.Count; ++j) {
      const int32_t d = std::abs(e.Slot[j]);
      if (d <= t.firstRow || d > t.firstRow + t.visibleRows) continue;
      const int32_t r = d - t.firstRow;
      const int32_t f = ++w[r][0].node;
      if (f <= t.firstCol || f > t.firstCol + t.visibleCols) continue;
      w[r][f - t.firstCol] = {i, s.store.Weights[i].Weight[j]};
    }
  }
  return w;
}

bool SameWindow(const PredecessorWindow& a, const PredecessorWindow& b) {
  for (int r = 0; r <= kMaxTableRows; ++r)
    for (int k = 0; k <= kMaxTableCols; ++k)
      if (a[r][k].node != b[r][k].node || a[r][k].weight != b[r][k].weight) return false;
  return true;
}

TEST_F(TableFixture, PredecessorWindowReachesBeyondSixteenPredecessors) {
  MakeNetwork(s, 30);
  // node 21 has 20 predecessors, added from the highest tail down: listed by tail anyway
  for (int i = 20; i >= 1; --i) AddRelation(s, i, 21, i * 10);
  t.predecessorView = true;
  t.firstRow = 20;
  Draw(16, 5);
  ASSERT_EQ(t.visibleCols, 16);
  EXPECT_EQ(t.predecessorWindow[1][0].node, 20);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(t.predecessorWindow[1][k].node, k);
  EXPECT_EQ(CellText(canvas, 1, 16), "AAP+160");

  t.firstCol = 4;  // only the predecessor view's column keys get here
  Draw(16, 5, TableParts::Columns);
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(t.predecessorWindow[1][k].node, k + 4);
    EXPECT_EQ(t.predecessorWindow[1][k].weight, (k + 4) * 10);
  }
  EXPECT_EQ(CellText(canvas, 1, 1), "AAE+50");
  EXPECT_NE(canvas.FindText("20"), nullptr);  // column number 20
  EXPECT_TRUE(SameWindow(t.predecessorWindow, ScannedWindow(s, t)));
  // the next frame redraw pulls firstCol back
  Draw(16, 5);
  EXPECT_EQ(t.firstCol, 0);
}

TEST_F(TableFixture, PredecessorWindowMatchesAFullScanAsTheNetworkChanges) {
  std::mt19937 random(7);
  MakeNetwork(s, 120);
  auto addRandom = [&](int count) {
    for (int k = 0; k < count; ++k) {
      const int u = 1 + random() % 120, v = 1 + random() % 120;
      if (u == v || s.store.Successors[u].Count == MaxSuccessors) continue;
      AddRelation(s, u, v, static_cast<int>(random() % 40) - 10, random() % 5 == 0);
    }
    // Keep what identifies a generation unchanged, so only the check of the rows sees it.
    s.result.RelationCount = 0;
  };
  addRandom(600);
  t.predecessorView = true;
  for (int round = 0; round < 40; ++round) {
    t.firstRow = random() % 120;
    t.firstCol = random() % 6;
    Draw(1 + random() % 16, 1 + random() % 60);
    ASSERT_TRUE(SameWindow(t.predecessorWindow, ScannedWindow(s, t))) << round;
    if (round % 10 == 9) {
      addRandom(30);  // a changed network
      // a new weight set changes weights only
      for (int i = 1; i <= 120; ++i) s.store.Weights[i].Weight[0] += 1;
    }
    if (round == 25) {  // a new network of the same size
      MakeNetwork(s, 120);
      addRandom(500);
    }
  }
}

// The generator's tallies agree with its relations, so scrolling a generated network's
// predecessor view never rebuilds the index.
TEST(PredecessorView, GeneratedNetworkBuildsItsIndexOnce) {
  ModelState s(3000);
  s.settings.NumberOfNodes = 3000;
  s.settings.NumberOfEdges = 9000;
  s.settings.GTMSchemeFeatures = true;
  s.settings.NoMix = 40;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = 99;
  GenerateNetwork(s);
  RecordingCanvas canvas;
  TableView t;
  t.predecessorView = true;
  const TableAnchors anchors = AnchorsFor(16, 50);
  for (t.firstRow = 0; t.firstRow < 2950; t.firstRow += 50) {
    RedrawTableView(canvas, s, t, anchors, TableParts::All);
    ASSERT_TRUE(SameWindow(t.predecessorWindow, ScannedWindow(s, t))) << t.firstRow;
  }
  EXPECT_EQ(t.predecessorIndex.Builds(), 1);
}

TEST_F(TableFixture, NameCellShowsThePress) {
  MakeNetwork(s, 10);
  s.potentials.projectEndNode = 2;
  Draw(2, 5);
  canvas.ops.clear();
  DrawNameCell(canvas, s, t, 2, true);
  ASSERT_GE(canvas.ops.size(), 3u);
  EXPECT_EQ(canvas.ops[0].brush, kYellow);
  EXPECT_EQ(canvas.ops[0].x1, 8 + 88);
  EXPECT_EQ(canvas.ops[0].y1, kGridTop + kRow);
  EXPECT_EQ(canvas.ops[1].pen, kRed);
  EXPECT_EQ(canvas.ops[2].text, "AAB");
  EXPECT_EQ(canvas.ops[2].brush, kYellow);
  canvas.ops.clear();
  DrawNameCell(canvas, s, t, 3, false);
  EXPECT_EQ(canvas.ops[0].brush, kWhite);
  EXPECT_EQ(canvas.ops.back().text, "AAC");
  // a row that is not on screen draws nothing
  canvas.ops.clear();
  DrawNameCell(canvas, s, t, 8, true);
  EXPECT_TRUE(canvas.ops.empty());
}

}  // namespace
}  // namespace veskgen
