/*
 * Drives the table's key, character, mouse and wheel commands against a 5000-node network. Each
 * test checks the scroll position left in TableView and the TableCommandResult returned: which
 * table parts to redraw, which window action to take and any message text. The fixture draws the
 * whole table once so that TableView learns its visible rows and scroll bounds. Commands read and
 * change that view through a TableCommandContext, and a later full Redraw can clamp a position
 * that a command left past its bound.
 */
#include <gtest/gtest.h>

#include "app/TableCommands.h"
#include "views/TableTestSupport.h"

namespace veskgen {
namespace {

using testing::AddRelation;
using testing::AnchorsFor;
using testing::CellText;
using testing::kCell;
using testing::kGridLeft;
using testing::kGridTop;
using testing::kRow;
using testing::MakeNetwork;
using testing::RecordingCanvas;
using testing::SetNodePotentials;

struct CommandsFixture : ::testing::Test {
  ModelState s{5000};
  RecordingCanvas canvas;
  TableView t;
  ViewFlags views;
  MainPointer pointer;
  // The context holds references to s, t, views and pointer, so it must be declared after them,
  // since members are built in declaration order.
  TableCommandContext c{s, t, views, pointer};
  TableAnchors anchors = AnchorsFor(4, 40);

  CommandsFixture() {
    MakeNetwork(s, 5000);
    // This first full redraw is what sets t.visibleRows to 40 and t.maxFirstRow to 5000 - 40 =
    // 4960, as the row test asserts.
    Redraw(TableParts::All);
  }
  void Redraw(TableParts parts) {
    canvas.ops.clear();
    RedrawTableView(canvas, s, t, anchors, parts);
  }
  TableCommandResult Key(MainKey key, bool shift = false, bool ctrl = false,
                         MainFocus focus = MainFocus::None) {
    return TableKeyDown(c, key, {shift, ctrl}, focus);
  }
  // A press of the left button at the centre of relation cell (row r, column k).
  TableCommandResult ClickCell(int32_t r, int32_t k) {
    // For k = 1 the x is kGridLeft + kCell / 2, the middle of the first relation column; y finds
    // the middle of row r the same way with kRow.
    return TableMouseDown(c, MouseButton::Left, kGridLeft + (k - 1) * kCell + kCell / 2,
                          kGridTop + (r - 1) * kRow + kRow / 2, false);
  }
  TableCommandResult ClickLabel(int32_t r, int32_t column) {
    // Label columns are 44 pixels wide from x = 8, and the press lands 20 pixels in. In these
    // tests, column 0 is the Early cell, 1 the Late cell and 2 the name cell.
    return TableMouseDown(c, MouseButton::Left, 8 + column * 44 + 20,
                          kGridTop + (r - 1) * kRow + kRow / 2, false);
  }
};

TEST_F(CommandsFixture, RowKeysStepPageAndStopAtTheEnds) {
  ASSERT_EQ(t.visibleRows, 40);
  ASSERT_EQ(t.maxFirstRow, 4960);
  struct Case {
    MainKey key;
    bool shift, ctrl;
    int32_t from, to;
  };
  // Down moves 1 row, with Shift 10, with Ctrl 100 and with both 1000. PageDown moves a page of
  // 40, with Shift 400 and with Ctrl 4000. From 4500, a step of 1000 would pass 4960, so it stops
  // there.
  const Case cases[] = {
      {MainKey::Down, false, false, 0, 1},      {MainKey::Down, true, false, 0, 10},
      {MainKey::Down, false, true, 0, 100},     {MainKey::Down, true, true, 0, 1000},
      {MainKey::Down, true, true, 4500, 4960},  // stops at the last page
      {MainKey::Up, true, true, 700, 0},        {MainKey::PageDown, false, false, 5, 45},
      {MainKey::PageDown, true, false, 0, 400}, {MainKey::PageDown, false, true, 100, 4100},
      {MainKey::PageUp, true, false, 450, 50},  {MainKey::Home, false, false, 300, 0},
      {MainKey::End, false, false, 300, 4960},
  };
  for (const Case& k : cases) {
    t.firstRow = k.from;
    const auto result = Key(k.key, k.shift, k.ctrl);
    EXPECT_EQ(t.firstRow, k.to) << k.from;
    EXPECT_EQ(result.redraw, TableParts::Rows);
  }
  // at the limits nothing moves and nothing is redrawn
  for (auto [key, row] : {std::pair{MainKey::Down, 4960},
                          {MainKey::End, 4960},
                          {MainKey::PageDown, 4960},
                          {MainKey::Up, 0},
                          {MainKey::Home, 0}}) {
    t.firstRow = row;
    // The modified and the plain key are both sent and their redraw flags or-ed, so a move by
    // either would make the result differ from None.
    EXPECT_EQ(Key(key, true, true).redraw | Key(key).redraw, TableParts::None);
    EXPECT_EQ(t.firstRow, row);
  }
  // Ctrl+Shift+Down twice from the last but one thousand rows
  t.firstRow = 3900;
  // 3900 + 1000 = 4900 is still in range. The next step would reach 5900 and is cut to 4960, and a
  // third has nothing left to move.
  EXPECT_EQ(Key(MainKey::Down, true, true).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 4900);
  EXPECT_EQ(Key(MainKey::Down, true, true).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 4960);
  EXPECT_EQ(Key(MainKey::Down, true, true).redraw, TableParts::None);
}

TEST_F(CommandsFixture, TableKeysNeedTheTableAndNoFocus) {
  // Focus on the Generate button or the settings edit keeps the row keys from the table, and a
  // running generation blocks them too.
  EXPECT_EQ(Key(MainKey::Down, false, false, MainFocus::GenerateButton).redraw, TableParts::None);
  EXPECT_EQ(Key(MainKey::Down, false, false, MainFocus::SettingsEdit).redraw, TableParts::None);
  s.flags.running = true;
  EXPECT_EQ(Key(MainKey::Down).redraw, TableParts::None);
  EXPECT_EQ(t.firstRow, 0);
  s.flags.running = false;
  // Enter acts only from the settings edit, where it moves focus on to the Generate button.
  EXPECT_EQ(Key(MainKey::Enter, false, false, MainFocus::SettingsEdit).action,
            WindowAction::FocusGenerateButton);
  EXPECT_EQ(Key(MainKey::Enter).action, WindowAction::None);
}

TEST_F(CommandsFixture, ColumnKeysAndThePredecessorView) {
  EXPECT_EQ(Key(MainKey::Left).redraw, TableParts::None);
  // In the successor view, twelve steps right reach the last first column, 12, and a thirteenth is
  // refused.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Key(MainKey::Right).redraw, TableParts::Columns);
  EXPECT_EQ(t.firstCol, 12);
  EXPECT_EQ(Key(MainKey::Right).redraw, TableParts::None);
  // Ctrl+Shift still moves the columns by only one.
  EXPECT_EQ(Key(MainKey::Left, true, true).redraw, TableParts::Columns);
  EXPECT_EQ(t.firstCol, 11);
  // the predecessor view scrolls past the bound until the next frame redraw
  EXPECT_EQ(TableKeyPress(c, 'P', MainFocus::None).redraw, TableParts::AllButFrame);
  EXPECT_TRUE(t.predecessorView);
  EXPECT_EQ(t.firstCol, 0);
  for (int i = 0; i < 14; ++i) Key(MainKey::Right);
  EXPECT_EQ(t.firstCol, 14);
  // The full redraw, frame included, clamps firstCol back to 12.
  Redraw(TableParts::All);
  EXPECT_EQ(t.firstCol, 12);
  // The view letters work in either case with focus on the Generate button, but not from the
  // settings edit.
  EXPECT_EQ(TableKeyPress(c, 's', MainFocus::GenerateButton).redraw, TableParts::AllButFrame);
  EXPECT_FALSE(t.predecessorView);
  EXPECT_EQ(t.firstCol, 0);
  EXPECT_EQ(TableKeyPress(c, 'p', MainFocus::SettingsEdit).redraw, TableParts::None);
  EXPECT_FALSE(t.predecessorView);
}

TEST_F(CommandsFixture, HomeAndEndSearchWithModifiers) {
  // Every node gets one successor except node 300, with none, and node 200, with a count of -1.
  // Rows are node minus one, so node 300 is firstRow 299.
  for (int v = 1; v <= 5000; ++v) s.store.SuccessorCount[v] = 1;
  s.store.SuccessorCount[300] = 0;
  s.store.SuccessorCount[200] = -1;
  s.settings.RangeOfWeight = 10;
  // A relation from node 100 of weight 50, above RangeOfWeight 10, is what Ctrl+Shift+End later
  // finds at firstRow 99.
  AddRelation(s, 100, 101, 50);
  EXPECT_EQ(Key(MainKey::End, true).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 299);
  EXPECT_EQ(Key(MainKey::Home, false, true).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 199);
  EXPECT_EQ(Key(MainKey::Home, true).redraw, TableParts::Rows);  // wraps to sink 300
  EXPECT_EQ(t.firstRow, 299);
  EXPECT_EQ(Key(MainKey::End, true, true).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 99);
  EXPECT_EQ(Key(MainKey::Home, true, true).redraw,
            TableParts::None);  // the only bandit node is on top
}

TEST_F(CommandsFixture, ClicksSwitchViewsAndFollowRelations) {
  // Node 30 gets predecessors 1 (weight 4) and 12 (weight 6), so the second predecessor cell of
  // node 30 leads to node 12.
  AddRelation(s, 1, 30, 4);
  AddRelation(s, 1, 2, 1);
  AddRelation(s, 12, 30, 6);
  Redraw(TableParts::All);
  // the title band switches the view
  auto result = TableMouseDown(c, MouseButton::Left, kGridLeft + 10, kGridTop - 40, false);
  EXPECT_EQ(result.redraw, TableParts::AllButFrame);
  EXPECT_TRUE(result.clearFocus);
  EXPECT_TRUE(t.predecessorView);
  result = TableMouseDown(c, MouseButton::Left, kGridLeft + 10, kGridTop - 40, false);
  EXPECT_FALSE(t.predecessorView);

  // a relation cell jumps to the relation's other end
  Redraw(TableParts::All);
  EXPECT_EQ(CellText(canvas, 1, 1), "ABD+4");
  // The first cell of node 1 holds its relation to node 30, so the click puts node 30 on top at
  // firstRow 29.
  EXPECT_EQ(ClickCell(1, 1).redraw, TableParts::AllButFrame);
  EXPECT_EQ(t.firstRow, 29);
  t.predecessorView = true;
  Redraw(TableParts::AllButFrame);
  EXPECT_EQ(CellText(canvas, 1, 2), "AAL+6");
  EXPECT_EQ(ClickCell(1, 2).redraw, TableParts::AllButFrame);
  EXPECT_EQ(t.firstRow, 11);
  // an empty cell does nothing
  EXPECT_EQ(ClickCell(1, 3).redraw, TableParts::None);
  EXPECT_EQ(t.firstRow, 11);
  // before the potential calculation has started clicks do nothing
  s.flags.potentialsStarted = false;
  EXPECT_EQ(TableMouseDown(c, MouseButton::Left, kGridLeft + 10, kGridTop - 40, false).redraw,
            TableParts::None);
  EXPECT_TRUE(t.predecessorView);
  EXPECT_TRUE(pointer.mouseDownOnMain);
}

TEST_F(CommandsFixture, EarlyAndLateClicksBringTheDeterminingNodeToTheTop) {
  // 1 -> 3 (2), 2 -> 3 (5), 3 -> 4 (1), 3 -> 6 (2): Early(3) = 5 is set by node 2,
  // Late(3) = 5 by node 6.
  SetNodePotentials(s, 1, 0, 3);
  SetNodePotentials(s, 2, 0, 0);
  SetNodePotentials(s, 3, 5, 5);
  SetNodePotentials(s, 4, 6, 9);
  SetNodePotentials(s, 6, 7, 7);
  AddRelation(s, 1, 3, 2);
  AddRelation(s, 2, 3, 5);
  AddRelation(s, 3, 4, 1);
  AddRelation(s, 3, 6, 2);
  s.SetMaxEarly(7);
  Redraw(TableParts::All);
  // firstCol starts at 1 so the click can be seen putting it back to 0.
  t.firstCol = 1;
  t.firstRow = 2;                                        // node 3 on top
  EXPECT_EQ(ClickLabel(1, 0).redraw, TableParts::None);  // nothing while projectEnd is 0
  s.SetProjectEnd(7);
  // The Early click on node 3 brings node 2, which sets Early(3), to the top at firstRow 1; the
  // Late click below brings node 6 to firstRow 5.
  EXPECT_EQ(ClickLabel(1, 0).redraw, TableParts::AllButFrame);
  EXPECT_EQ(t.firstRow, 1);
  EXPECT_EQ(t.firstCol, 0);
  t.firstRow = 2;
  EXPECT_EQ(ClickLabel(1, 1).redraw, TableParts::AllButFrame);
  EXPECT_EQ(t.firstRow, 5);
  // the Late cell of a sink does nothing
  EXPECT_EQ(ClickLabel(2, 1).redraw, TableParts::None);
  EXPECT_EQ(t.firstRow, 5);
}

TEST_F(CommandsFixture, NameCellPressAndRelease) {
  // With synchronizing on, a press on a name cell marks the node as pressed and reports it, and
  // the drawn result starts with a yellow brush.
  views.synchronizing = true;
  auto result = ClickLabel(3, 2);
  EXPECT_EQ(views.pressedNode, 3);
  EXPECT_EQ(result.nameCellNode, 3);
  EXPECT_TRUE(result.nameCellPressed);
  EXPECT_EQ(result.action, WindowAction::None);  // the graph view is hidden
  canvas.ops.clear();
  DrawTableResult(canvas, s, t, anchors, result);
  EXPECT_EQ(canvas.ops.front().brush, kYellow);
  EXPECT_EQ(ClickLabel(4, 2).nameCellNode, 0);  // a second press is ignored
  // Releasing reports the same node, no longer pressed, and clears both the pressed node and the
  // main pointer flag.
  result = TableMouseUp(c);
  EXPECT_EQ(result.nameCellNode, 3);
  EXPECT_FALSE(result.nameCellPressed);
  EXPECT_EQ(result.action, WindowAction::None);
  EXPECT_EQ(views.pressedNode, 0);
  EXPECT_FALSE(pointer.mouseDownOnMain);

  // x = 8 + 88 + 20 is the name cell of row 1, node 1. With the final argument true, the press
  // asks to show that node in the graph and the release asks to refresh it.
  result = TableMouseDown(c, MouseButton::Left, 8 + 88 + 20, kGridTop + kRow / 2, true);
  EXPECT_EQ(result.action, WindowAction::ShowNodeInGraph);
  EXPECT_EQ(result.node, 1);
  EXPECT_EQ(TableMouseUp(c).action, WindowAction::RefreshGraph);
  EXPECT_FALSE(pointer.syncPending);
}

TEST_F(CommandsFixture, WheelScrollsByZone) {
  // The wheel zone follows the last pointer position. Over the grid it scrolls rows, 10 at a time
  // with Shift; Shift+Ctrl up from 10 stops at 0.
  TableMouseMove(c, kGridLeft + 10, kGridTop + 10);
  EXPECT_EQ(TableWheel(c, true, {true, false}).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 10);
  EXPECT_EQ(TableWheel(c, false, {true, true}).redraw, TableParts::Rows);
  EXPECT_EQ(t.firstRow, 0);
  EXPECT_EQ(TableWheel(c, false, {}).redraw, TableParts::None);
  // Five pixels above the grid the wheel moves columns one at a time. Outside both zones, or
  // before generation has finished, it does nothing.
  TableMouseMove(c, kGridLeft + 10, kGridTop - 5);
  EXPECT_EQ(TableWheel(c, true, {}).redraw, TableParts::Columns);
  EXPECT_EQ(t.firstCol, 1);
  EXPECT_EQ(TableWheel(c, false, {}).redraw, TableParts::Columns);
  EXPECT_EQ(TableWheel(c, false, {}).redraw, TableParts::None);
  TableMouseMove(c, 2, 2);
  EXPECT_EQ(TableWheel(c, true, {}).redraw, TableParts::None);
  s.flags.generationFinished = false;
  TableMouseMove(c, kGridLeft + 10, kGridTop + 10);
  EXPECT_EQ(TableWheel(c, true, {}).redraw, TableParts::None);
}

TEST_F(CommandsFixture, CharacterCommandsAndMessages) {
  s.result.WeightSetNumber = 4;
  auto result = TableKeyPress(c, 'W', MainFocus::GenerateButton);
  // With WeightSetNumber 4 the confirmation names set 5, the next one.
  EXPECT_EQ(result.action, WindowAction::ConfirmNewWeightSet);
  EXPECT_EQ(result.text, "Confirm generate  N E W   W E I G H T  set  \"5\" !");
  EXPECT_TRUE(result.clearFocus);
  s.flags.generationAborted = true;
  EXPECT_EQ(TableKeyPress(c, 'w', MainFocus::None).action, WindowAction::None);
  s.flags.generationAborted = false;

  s.result.LastRelationFrom = 70;
  s.result.LastRelationTo = 9;
  t.firstCol = 2;
  // 'l' brings the last relation's source, node 70, to the top and resets the columns. A second
  // 'L' finds it already there.
  EXPECT_EQ(TableKeyPress(c, 'l', MainFocus::None).redraw, TableParts::AllButFrame);
  EXPECT_EQ(t.firstRow, 69);
  EXPECT_EQ(t.firstCol, 0);
  EXPECT_EQ(TableKeyPress(c, 'L', MainFocus::None).redraw, TableParts::None);
  EXPECT_EQ(TableKeyPress(c, 'F', MainFocus::None).redraw, TableParts::None);  // no potentials
  EXPECT_EQ(TableKeyPress(c, 'J', MainFocus::None).redraw, TableParts::None);

  s.flags.running = true;
  // While running, 'P' sets abortRequested instead of switching the view.
  EXPECT_EQ(TableKeyPress(c, 'P', MainFocus::None).redraw, TableParts::None);
  EXPECT_TRUE(s.flags.abortRequested);
  EXPECT_FALSE(t.predecessorView);
  s.flags.running = false;

  result = TableMouseDown(c, MouseButton::Right, 300, 300, false);
  EXPECT_EQ(result.action, WindowAction::ShowInformation);
  EXPECT_EQ(result.text, "For help please find \"VeskGen - User's Guide in brief.txt\"");
  EXPECT_TRUE(result.clearFocus);
  EXPECT_FALSE(pointer.mouseDownOnMain);

  // Ctrl+F1 asks to write the dictionary and leaves hints off, while plain F1 turns them on and
  // the caption gains a bracket for each flag that is on.
  EXPECT_EQ(Key(MainKey::F1, false, true).action, WindowAction::WriteHungarianDictionary);
  EXPECT_FALSE(views.hintsOn);
  EXPECT_EQ(Key(MainKey::F1).action, WindowAction::ApplyHints);
  EXPECT_TRUE(views.hintsOn);
  EXPECT_EQ(MainCaption(s.constants, views), "VeskGen - V. 3.2   [F1: Hints On]");
  views.filtersOn = views.levelsOn = views.synchronizing = true;
  views.hintsOn = false;
  EXPECT_EQ(MainCaption(s.constants, views),
            "VeskGen - V. 3.2   [F3: Synchronizing On]   [F4: Filters On]   [F5: Levels On]");
}

}  // namespace
}  // namespace veskgen
