#include <gtest/gtest.h>

#include "views/TableNavigation.h"
#include "views/TableTestSupport.h"

namespace veskgen {
namespace {

using testing::AddRelation;
using testing::AnchorsFor;
using testing::kCell;
using testing::kGridLeft;
using testing::kGridTop;
using testing::kRow;
using testing::MakeNetwork;
using testing::RecordingCanvas;
using testing::SetNodePotentials;

struct NavigationFixture : ::testing::Test {
  ModelState s{100};
  RecordingCanvas canvas;
  TableView t;

  // A table of 4 relation columns and 5 rows over a network of n nodes.
  void Layout(int32_t n) {
    s.settings.NumberOfNodes = n;
    RedrawTableView(canvas, s, t, AnchorsFor(4, 5), TableParts::All);
  }
};

TEST_F(NavigationFixture, HitTestTellsColumnAndNode) {
  MakeNetwork(s, 20);
  AddRelation(s, 4, 9, 1);
  AddRelation(s, 4, 12, -2, true);
  AddRelation(s, 9, 4, 3);
  Layout(20);
  t.firstRow = 2;                            // top row shows node 3
  const int32_t row2 = kGridTop + kRow + 3;  // node 4
  struct Case {
    int32_t x, y;
    TableHit want;
  };
  const Case cases[] = {
      {9, row2, {-2, 4}},                            // Early
      {8 + 44 + 1, row2, {-1, 4}},                   // Late
      {8 + 88 + 5, row2, {0, 4}},                    // Name
      {8 + 132 + 5, row2, {-3, 4}},                  // Time
      {8, row2, {-3, 4}},                            // the frame's left edge itself
      {kGridLeft + 5, row2, {1, 9}},                 // relation column 1: slot 1 of node 4
      {kGridLeft + kCell + 5, row2, {2, 12}},        // a maximum-type relation names its head too
      {kGridLeft + 2 * kCell + 5, row2, {3, 0}},     // an empty slot
      {kGridLeft + 5, kGridTop - 30, {1, -2}},       // the title band
      {kGridLeft + 5, kGridTop - 10, {1, 0}},        // the column-number band
      {8 + 88 + 5, kGridTop - 30, {0, 0}},           // no title band over the Name column
      {kGridLeft + 5, kGridTop + 5 * kRow, {1, 0}},  // below the last row
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestTable(s, t, c.x, c.y), c.want) << c.x << "," << c.y;

  t.firstCol = 1;
  EXPECT_EQ(HitTestTable(s, t, kGridLeft + 5, row2), (TableHit{2, 12}));
  // the predecessor view reads the window drawn last
  t.firstCol = 0;
  t.firstRow = 7;  // node 9 in row 2
  t.predecessorView = true;
  RedrawTableView(canvas, s, t, AnchorsFor(4, 5), TableParts::Rows);
  EXPECT_EQ(HitTestTable(s, t, kGridLeft + 5, row2), (TableHit{1, 4}));
  EXPECT_EQ(HitTestTable(s, t, kGridLeft + kCell + 5, row2), (TableHit{2, 0}));
}

TEST_F(NavigationFixture, WheelZones) {
  MakeNetwork(s, 20);
  Layout(20);
  const int32_t right = kGridLeft + 4 * kCell, bottom = kGridTop + 5 * kRow;
  struct Case {
    int32_t x, y, zone;
  };
  const Case cases[] = {
      {kGridLeft + 5, kGridTop + 5, 2},
      {8, kGridTop + 5, 2},
      {7, kGridTop + 5, 0},
      {right, bottom, 2},
      {right + 1, kGridTop + 5, 0},
      {kGridLeft + 5, bottom + 1, 0},
      {kGridLeft, kGridTop, 1},
      {kGridLeft + 5, kGridTop - 24, 1},
      {kGridLeft + 5, kGridTop - 25, 0},
      {kGridLeft - 1, kGridTop - 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WheelZone(t, c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST_F(NavigationFixture, SourceAndSinkSearchesWrapAround) {
  MakeNetwork(s, 20);
  Layout(20);
  for (int v = 1; v <= 20; ++v) s.store.PredecessorCount[v] = s.store.SuccessorCount[v] = 1;
  s.store.SuccessorCount[3] = 0;
  s.store.SuccessorCount[9] = -2;
  s.store.PredecessorCount[12] = 0;

  t.firstRow = 15;  // the last page: top node 16
  EXPECT_TRUE(StepToSourceOrSink(s, t, true, false));
  EXPECT_EQ(t.firstRow, 2);  // wrapped to sink 3
  EXPECT_TRUE(StepToSourceOrSink(s, t, true, true));
  EXPECT_EQ(t.firstRow, 8);  // the positive form accepts a negative tally
  EXPECT_TRUE(StepToSourceOrSink(s, t, false, false));
  EXPECT_EQ(t.firstRow, 2);
  // the only match is the top node itself: nothing moves
  EXPECT_FALSE(StepToSourceOrSink(s, t, true, false));
  EXPECT_FALSE(StepToSourceOrSink(s, t, false, false));
  EXPECT_EQ(t.firstRow, 2);

  t.predecessorView = true;
  t.firstRow = 0;
  EXPECT_TRUE(StepToSourceOrSink(s, t, false, false));  // backward from node 1 wraps to 20 .. 12
  EXPECT_EQ(t.firstRow, 11);
  // a match on the last page scrolls only as far as the last page allows
  s.store.PredecessorCount[12] = 1;
  s.store.PredecessorCount[19] = 0;
  EXPECT_TRUE(StepToSourceOrSink(s, t, true, false));
  EXPECT_EQ(t.firstRow, 15);
  EXPECT_FALSE(StepToSourceOrSink(s, t, true, false));  // already as close as it gets
  s.store.PredecessorCount[19] = 1;
  EXPECT_FALSE(StepToSourceOrSink(s, t, true, false));  // none at all
}

TEST_F(NavigationFixture, BanditSearchMarksTailOrHead) {
  MakeNetwork(s, 20);
  s.settings.RangeOfWeight = 10;
  AddRelation(s, 4, 14, -25, true);
  AddRelation(s, 6, 2, 10);  // at the range: not a bandit
  AddRelation(s, 8, 17, 11);
  Layout(20);
  EXPECT_TRUE(StepToBanditNode(s, t, true));
  EXPECT_EQ(t.firstRow, 3);
  EXPECT_TRUE(StepToBanditNode(s, t, true));
  EXPECT_EQ(t.firstRow, 7);
  EXPECT_TRUE(StepToBanditNode(s, t, true));
  EXPECT_EQ(t.firstRow, 3);
  t.predecessorView = true;
  EXPECT_TRUE(StepToBanditNode(s, t, false));  // heads 14 and 17: backward from 4 wraps to 17
  EXPECT_EQ(t.firstRow, 15);                   // 16, lowered to the last page
}

TEST_F(NavigationFixture, CriticalForkSearchCountsCriticalRelations) {
  MakeNetwork(s, 20);
  // critical chain 1 -> 2 -> 5 and 2 -> 7 -> 5: node 2 forks, node 5 joins
  SetNodePotentials(s, 1, 0, 0);
  SetNodePotentials(s, 2, 3, 3);
  SetNodePotentials(s, 5, 10, 10);
  SetNodePotentials(s, 7, 6, 6);
  SetNodePotentials(s, 9, 6, 8);
  AddRelation(s, 1, 2, 3);
  AddRelation(s, 2, 5, 7);
  AddRelation(s, 2, 7, 3);
  AddRelation(s, 7, 5, 4);
  AddRelation(s, 2, 9, 3);  // to a node that is not critical
  Layout(20);
  EXPECT_FALSE(StepToCriticalFork(s, t, true));  // no potentials yet
  s.SetMaxEarly(10);
  s.SetProjectEnd(10);
  EXPECT_TRUE(StepToCriticalFork(s, t, true));
  EXPECT_EQ(t.firstRow, 1);
  EXPECT_FALSE(StepToCriticalFork(s, t, true));  // the only fork is on top
  t.predecessorView = true;
  EXPECT_TRUE(StepToCriticalFork(s, t, false));
  EXPECT_EQ(t.firstRow, 4);
}

TEST_F(NavigationFixture, JumpsToLastRelationAndProjectEnd) {
  MakeNetwork(s, 20);
  Layout(20);
  EXPECT_FALSE(JumpToLastRelation(s, t));
  s.result.LastRelationFrom = 7;
  s.result.LastRelationTo = 3;
  EXPECT_TRUE(JumpToLastRelation(s, t));
  EXPECT_EQ(t.firstRow, 6);
  t.predecessorView = true;
  EXPECT_TRUE(JumpToLastRelation(s, t));
  EXPECT_EQ(t.firstRow, 2);

  EXPECT_FALSE(JumpToProjectEnd(s, t));  // projectEnd is 0
  s.SetProjectEnd(30);
  SetNodePotentials(s, 4, 20, 20);
  s.store.Weights[4].Duration = 10;
  SetNodePotentials(s, 6, 25, 25);
  s.store.Weights[6].Duration = 5;  // equal end: the first node wins
  EXPECT_TRUE(JumpToProjectEnd(s, t));
  EXPECT_EQ(t.firstRow, 3);
  SetNodePotentials(s, 19, 40, 40);
  EXPECT_TRUE(JumpToProjectEnd(s, t));
  EXPECT_EQ(t.firstRow, 15);
  // no node ends above 0: the table goes to the top
  for (int v : {4, 6, 19}) {
    SetNodePotentials(s, v, 0, 0);
    s.store.Weights[v].Duration = 0;
  }
  EXPECT_TRUE(JumpToProjectEnd(s, t));
  EXPECT_EQ(t.firstRow, 0);
}

}  // namespace
}  // namespace veskgen
