/*
 * Checks the graph window's input handling against a fixed nine-node layout: the caption and
 * filter buttons, scroll, switch and letter keys, mouse dragging and right-button selection, wheel
 * zoom, spacing and node size, the main window's graph keys, opening the window, and showing a
 * table node. Each handler changes the view, flags or table state through GraphWindowContext. It
 * returns a GraphResponse that tells the front end what to redraw (Unchanged, Normal or Selection
 * picture) and which caption, button or table parts to update. Centre recomputes a node's screen
 * point from the current view, so tests can follow nodes through zoom, spacing and offset changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GraphWindowLogic.h"
#include "support/PlacedNetwork.h"
#include "support/RecordingCanvas.h"
#include "views/GraphRendering.h"

namespace veskgen {
namespace {

using testing::PlacedNetwork;

// Nine nodes on a 3 x 3 grid (levels 0..2, rows 1..3), node 5 in the middle; potentials present.
struct GraphWindowTest : ::testing::Test {
  GraphWindowTest() {
    // Node v goes to level (v - 1) / 3 and row (v - 1) % 3 + 1, so node 5 sits at level 1, row 2.
    for (int32_t v = 1; v <= 9; ++v) net.Place(v, (v - 1) / 3, (v - 1) % 3 + 1);
    net.Relate(1, 5, 3).Relate(5, 9, 4);
    net.Finish(10, 10);
    view.clientWidth = 600;
    view.clientHeight = 400;
    // With three visible rows, the first table row can go no further than 6.
    table.visibleRows = 3;
    table.maxFirstRow = 6;
    table.firstRow = 2;
    table.firstCol = 4;
  }
  // Uses NodeCentre with the view's current state, so the result follows every offset, zoom and
  // spacing change made by the handlers.
  Point Centre(int32_t v) const {
    return NodeCentre(view, net.s.store.Layout[v].Level, net.s.store.Layout[v].Row);
  }

  PlacedNetwork net{9};
  GraphView view;
  ViewFlags flags;
  TableView table;
  // g is built from the members above and is declared last for that reason. Tests change view,
  // flags and table directly, and the handlers called through g see those changes.
  GraphWindowContext g{net.s, view, flags, table};
};

TEST_F(GraphWindowTest, CaptionAndFilterButtons) {
  // With every flag off, the caption carries no key notes.
  EXPECT_EQ(GraphCaption(net.s, view, flags).caption, "VeskGen - Graph View");
  flags = {true, true, true, true};
  view.filterState = GraphFilter::ShowDeterminant;
  GraphCaptionState state = GraphCaption(net.s, view, flags);
  EXPECT_EQ(state.caption,
            "VeskGen - Graph View   [F1: Hints On]   [F3: Synchronizing On]   [F4: Filters On]"
            "   [F5: Levels On]");
  EXPECT_TRUE(state.buttons.visible);
  EXPECT_EQ(state.buttons.pressed, GraphFilter::ShowDeterminant);
  // Once hints and filters are off, their notes drop out of the caption and the filter buttons
  // hide.
  flags.hintsOn = flags.filtersOn = false;
  state = GraphCaption(net.s, view, flags);
  EXPECT_EQ(state.caption, "VeskGen - Graph View   [F3: Synchronizing On]   [F5: Levels On]");
  EXPECT_FALSE(state.buttons.visible);
  flags.filtersOn = true;
  // Without potentials the filter buttons stay hidden even with filters on.
  net.Finish(0, 0);
  EXPECT_FALSE(GraphCaption(net.s, view, flags).buttons.visible);
}

TEST_F(GraphWindowTest, FilterButtonsRedrawOnlyOnChange) {
  // Clicking the filter already in force (ShowAll by default) redraws nothing.
  GraphResponse r = GraphFilterButtonClick(g, GraphFilter::ShowAll);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);
  r = GraphFilterButtonClick(g, GraphFilter::ShowCritical);
  EXPECT_EQ(view.filterState, GraphFilter::ShowCritical);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  EXPECT_TRUE(r.updateButtons);
  // A TrialCount of 0 means no network.
  net.s.result.TrialCount = 0;  // the buttons and paint work without a network
  EXPECT_EQ(GraphFilterButtonClick(g, GraphFilter::ShowAllButEffectless).picture,
            GraphPicture::Normal);
  EXPECT_EQ(GraphPaint().picture, GraphPicture::Normal);
}

TEST_F(GraphWindowTest, ScrollKeys) {
  struct Case {
    GraphKey key;
    bool ctrl;
    int32_t x, y;
  };
  // L = 2 and P = 3: the end is at 600 - 3 x 30 and 400 - 4 x 30.
  for (auto c : {Case{GraphKey::Home, false, 80, 7},
                 {GraphKey::End, false, 510, 7},
                 {GraphKey::PageUp, false, 5, 20},
                 {GraphKey::PageUp, true, 80, 20},
                 {GraphKey::PageDown, false, 5, 280},
                 {GraphKey::PageDown, true, 510, 280},
                 {GraphKey::Left, false, 605, 7},
                 {GraphKey::Left, true, 605, 7},
                 {GraphKey::Right, false, -595, 7},
                 {GraphKey::Up, false, 5, 407},
                 {GraphKey::Down, false, 5, -393}}) {
    view.offsetX = 5;
    view.offsetY = 7;
    const GraphResponse r = GraphKeyDown(g, c.key, c.ctrl);
    EXPECT_EQ(view.offsetX, c.x) << static_cast<int>(c.key) << c.ctrl;
    EXPECT_EQ(view.offsetY, c.y) << static_cast<int>(c.key) << c.ctrl;
    EXPECT_EQ(r.picture, GraphPicture::Normal);
  }
}

TEST_F(GraphWindowTest, CtrlHomeAndEndCentreTheCriticalEnds) {
  // Critical: node 2 (level 0) and node 8 (level 2); the window is too small to show both.
  net.Times(2, 4, 4).Times(8, 9, 9);
  for (int32_t v : {1, 3, 4, 5, 6, 7, 9}) net.Times(v, 0, 1);
  view.zoomIndex = 6;  // 8: level 2 lies at x = 480
  // A width of 200 centres at x = 100 and the height of 400 at y = 200, so each offset is the
  // centre minus the node's position.
  view.clientWidth = 200;
  GraphKeyDown(g, GraphKey::End, true);
  EXPECT_EQ(view.offsetX, 100 - 480);
  EXPECT_EQ(view.offsetY, 200 - 480);  // row 2 at y = 480
  GraphKeyDown(g, GraphKey::Home, true);
  EXPECT_EQ(view.offsetX, 100);
  EXPECT_EQ(view.offsetY, 200 - 480);
  // Without potentials Ctrl+End centres the last node.
  net.Finish(0, 0);
  view.offsetX = 0;
  GraphKeyDown(g, GraphKey::End, true);
  EXPECT_EQ(view.offsetX, 100 - 480);
  // Node 9 is in row 3, which lies at 720 at this zoom.
  EXPECT_EQ(view.offsetY, 200 - 720);  // node 9: row 3
}

TEST_F(GraphWindowTest, CtrlUpAndDownRealignWithinLimits) {
  net.Place(9, 2, 1);  // level 2 holds rows 1..2 now; P stays 3
  net.s.alignMode = LevelAlignment::Top;
  // Already at Top, Ctrl+Up changes nothing and keeps the vertical offset at 20.
  GraphResponse r = GraphKeyDown(g, GraphKey::Up, true);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);
  EXPECT_EQ(net.s.alignMode, LevelAlignment::Top);
  EXPECT_EQ(view.offsetY, 20);
  r = GraphKeyDown(g, GraphKey::Down, true);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  EXPECT_EQ(net.s.alignMode, LevelAlignment::Centre);
  EXPECT_EQ(net.s.store.Layout[7].Row, 1);
  // Centre shifts a short level by (3 - 2) div 2 = 0 rows; Bottom shifts it by the full 3 - 2 = 1,
  // moving node 8 from row 2 to row 3.
  EXPECT_EQ(net.s.store.Layout[9].Row, 1);  // (3 - 2) div 2 = 0
  GraphKeyDown(g, GraphKey::Down, true);
  EXPECT_EQ(net.s.alignMode, LevelAlignment::Bottom);
  EXPECT_EQ(net.s.store.Layout[8].Row, 3);
  // Past Bottom (or Top) the alignment stops and nothing is redrawn.
  EXPECT_EQ(GraphKeyDown(g, GraphKey::Down, true).picture, GraphPicture::Unchanged);
  EXPECT_EQ(net.s.alignMode, LevelAlignment::Bottom);
  GraphKeyDown(g, GraphKey::Up, true);
  GraphKeyDown(g, GraphKey::Up, true);
  EXPECT_EQ(net.s.alignMode, LevelAlignment::Top);
  EXPECT_EQ(net.s.store.Layout[8].Row, 2);
}

TEST_F(GraphWindowTest, SwitchKeys) {
  // F1 and F3 only change the caption, while F5 redraws the picture. F3 acts with Ctrl held too.
  GraphResponse r = GraphKeyDown(g, GraphKey::F1, false);
  EXPECT_TRUE(flags.hintsOn);
  EXPECT_TRUE(r.hintsChanged && r.updateCaption);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);
  r = GraphKeyDown(g, GraphKey::F3, true);
  EXPECT_TRUE(flags.synchronizing && r.updateCaption);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);
  r = GraphKeyDown(g, GraphKey::F5, false);
  EXPECT_TRUE(flags.levelsOn && r.updateCaption);
  EXPECT_EQ(r.picture, GraphPicture::Normal);

  // F4: on, pick the critical filter, off again shows all classes.
  r = GraphKeyDown(g, GraphKey::F4, false);
  EXPECT_TRUE(flags.filtersOn && r.updateCaption);
  GraphFilterButtonClick(g, GraphFilter::ShowCritical);
  // Turning filters off resets the filter to ShowAll and redraws.
  r = GraphKeyDown(g, GraphKey::F4, false);
  EXPECT_FALSE(flags.filtersOn);
  EXPECT_EQ(view.filterState, GraphFilter::ShowAll);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  // Without potentials F4 does nothing at all.
  net.Finish(0, 0);
  r = GraphKeyDown(g, GraphKey::F4, false);
  EXPECT_FALSE(flags.filtersOn);
  EXPECT_FALSE(r.updateCaption);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);

  EXPECT_TRUE(GraphKeyDown(g, GraphKey::F2, false).hideWindow);
}

TEST_F(GraphWindowTest, WithoutNetworkOnlyF2Acts) {
  // With no network, every key below except F2 is ignored with or without Ctrl, and so are
  // letters, the wheel and the mouse.
  net.s.result.TrialCount = 0;
  for (GraphKey key : {GraphKey::Home, GraphKey::End, GraphKey::Up, GraphKey::Down,
                       GraphKey::PageUp, GraphKey::PageDown, GraphKey::Left, GraphKey::Right,
                       GraphKey::F1, GraphKey::F3, GraphKey::F4, GraphKey::F5}) {
    for (bool ctrl : {false, true}) {
      const GraphResponse r = GraphKeyDown(g, key, ctrl);
      EXPECT_EQ(r.picture, GraphPicture::Unchanged);
      EXPECT_FALSE(r.updateCaption);
    }
  }
  // The offsets stay at their defaults, 80 and 20.
  EXPECT_EQ(view.offsetX, 80);
  EXPECT_EQ(view.offsetY, 20);
  EXPECT_EQ(flags.hintsOn || flags.synchronizing || flags.levelsOn, false);
  EXPECT_EQ(GraphKeyPress(g, 'P').table.redraw, TableParts::None);
  EXPECT_FALSE(table.predecessorView);
  EXPECT_EQ(GraphWheel(g, true, false, false, 10, 10).picture, GraphPicture::Unchanged);
  EXPECT_EQ(GraphMouseDown(g, MouseButton::Left, 10, 10).picture, GraphPicture::Unchanged);
  EXPECT_FALSE(view.dragging);
  EXPECT_TRUE(GraphKeyDown(g, GraphKey::F2, false).hideWindow);
}

TEST_F(GraphWindowTest, LettersDriveTheTable) {
  // Letters are case-insensitive: p shows the predecessor view and s the successor view. Each
  // resets the first column to 0 and redraws everything but the frame.
  GraphResponse r = GraphKeyPress(g, 'p');
  EXPECT_TRUE(table.predecessorView);
  EXPECT_EQ(table.firstCol, 0);
  EXPECT_EQ(r.table.redraw, TableParts::AllButFrame);
  EXPECT_EQ(r.picture, GraphPicture::Unchanged);
  table.firstCol = 3;
  r = GraphKeyPress(g, 'S');
  EXPECT_FALSE(table.predecessorView);
  EXPECT_EQ(table.firstCol, 0);
  EXPECT_EQ(r.table.redraw, TableParts::AllButFrame);

  // No last random relation: nothing moves, nothing is redrawn.
  table.firstCol = 3;
  r = GraphKeyPress(g, 'L');
  EXPECT_EQ(r.table.redraw, TableParts::None);
  EXPECT_EQ(table.firstCol, 3);
  // The project end (node 9, the greatest early potential) comes as near the top as it can.
  net.Times(9, 10, 10);
  r = GraphKeyPress(g, 'f');
  EXPECT_EQ(table.firstRow, 6);
  EXPECT_EQ(r.table.redraw, TableParts::Rows);
  EXPECT_EQ(GraphKeyPress(g, 'F').table.redraw, TableParts::None);  // already there
  // Letters with no assignment leave the table as it is.
  for (char other : {'W', 'w', 'x'})
    EXPECT_EQ(GraphKeyPress(g, other).table.redraw, TableParts::None);
}

TEST_F(GraphWindowTest, DragMovesEveryNodeByTheDelta) {
  // The left press only starts the drag; the second press at (300, 300) is ignored, so the anchor
  // stays at (100, 100).
  const Point before = Centre(5);
  EXPECT_EQ(GraphMouseDown(g, MouseButton::Left, 100, 100).picture, GraphPicture::Unchanged);
  EXPECT_TRUE(view.dragging);
  GraphMouseDown(g, MouseButton::Left, 300, 300);  // a second press does not restart the drag
  EXPECT_EQ(GraphMouseMove(g, 113, 95).picture, GraphPicture::Normal);
  // Nodes move by the pointer's offset from the anchor, here (+20, -20) in total, not by the sum
  // of each move.
  GraphMouseMove(g, 120, 80);
  // While dragging the right button selects nothing.
  EXPECT_EQ(GraphMouseDown(g, MouseButton::Right, Centre(5).x, Centre(5).y).picture,
            GraphPicture::Unchanged);
  const GraphResponse up = GraphMouseUp(g, MouseButton::Left, 125, 70);
  EXPECT_TRUE(up.repaintWindow);
  EXPECT_EQ(up.picture, GraphPicture::Normal);
  EXPECT_FALSE(view.dragging);
  EXPECT_EQ(Centre(5), (Point{before.x + 20, before.y - 20}));  // the release does not move
  // Once the drag has ended, moving the mouse changes nothing.
  EXPECT_EQ(GraphMouseMove(g, 500, 500).picture, GraphPicture::Unchanged);
  EXPECT_EQ(Centre(5), (Point{before.x + 20, before.y - 20}));
}

TEST_F(GraphWindowTest, RightButtonSelectsAndReleases) {
  const Point at = Centre(5);
  // A press far from any node selects nothing.
  EXPECT_EQ(GraphMouseDown(g, MouseButton::Right, 3, 3).picture, GraphPicture::Unchanged);

  // A press a few pixels off the centre still hits node 5, and the response asks for a Selection
  // picture.
  GraphResponse r = GraphMouseDown(g, MouseButton::Right, at.x + 3, at.y - 3);
  EXPECT_EQ(r.picture, GraphPicture::Selection);
  EXPECT_EQ(r.selectedNode, 5);
  // Not synchronizing: the table is left alone.
  EXPECT_EQ(r.table.redraw, TableParts::None);
  EXPECT_EQ(r.table.nameCellNode, 0);
  EXPECT_EQ(table.firstRow, 2);
  EXPECT_EQ(flags.pressedNode, 0);
  r = GraphMouseUp(g, MouseButton::Right, at.x, at.y);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  EXPECT_EQ(r.table.nameCellNode, 0);

  // When synchronizing, the table scrolls node 5 to its top row (firstRow 4), resets the first
  // column and marks node 5's name cell pressed. The release clears that mark.
  flags.synchronizing = true;
  r = GraphMouseDown(g, MouseButton::Right, at.x, at.y);
  EXPECT_EQ(table.firstRow, 4);  // node 5 in the top row
  EXPECT_EQ(table.firstCol, 0);
  EXPECT_EQ(r.table.redraw, TableParts::Rows);
  EXPECT_EQ(r.table.nameCellNode, 5);
  EXPECT_TRUE(r.table.nameCellPressed);
  EXPECT_EQ(flags.pressedNode, 5);
  r = GraphMouseUp(g, MouseButton::Right, at.x, at.y);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  EXPECT_EQ(r.table.nameCellNode, 5);
  EXPECT_FALSE(r.table.nameCellPressed);
  EXPECT_EQ(r.table.redraw, TableParts::None);
  EXPECT_EQ(flags.pressedNode, 0);

  // Node 9 cannot reach the top row: the last page shows it.
  const Point last = Centre(9);
  GraphMouseDown(g, MouseButton::Right, last.x, last.y);
  EXPECT_EQ(table.firstRow, 6);
}

TEST_F(GraphWindowTest, WheelZoomKeepsTheNodeUnderThePointer) {
  // Three offsets and three nodes, each zoomed up six steps and then down six. The zoom index
  // stays between 1 and 6, and at a limit the picture is Unchanged.
  const std::vector<std::pair<int32_t, int32_t>> offsets = {{80, 20}, {-37, 11}, {203, -58}};
  for (auto [ox, oy] : offsets) {
    for (int32_t v : {1, 5, 9}) {
      view = GraphView{};
      view.offsetX = ox;
      view.offsetY = oy;
      for (bool up : {true, false}) {
        for (int32_t step = 0; step < 6; ++step) {
          const Point pointer = Centre(v);
          const int32_t before = view.zoomIndex;
          const GraphResponse r = GraphWheel(g, up, false, false, pointer.x, pointer.y);
          const bool atLimit = up ? before == 6 : before == 1;
          EXPECT_EQ(r.picture, atLimit ? GraphPicture::Unchanged : GraphPicture::Normal);
          EXPECT_EQ(view.zoomIndex, atLimit ? before : before + (up ? 1 : -1));
          const Point after = Centre(v);
          // A tolerance of 1 pixel allows for rounding when the offset is recomputed around the
          // pointer.
          EXPECT_LE(std::abs(after.x - pointer.x), 1) << v << " zoom " << view.zoomIndex;
          EXPECT_LE(std::abs(after.y - pointer.y), 1) << v << " zoom " << view.zoomIndex;
        }
      }
    }
  }
}

TEST_F(GraphWindowTest, CtrlWheelSpacesKeepingTheNodeAndShiftWheelSizesNodes) {
  // Ctrl with the wheel changes both spacing indices together within 1..4, keeping node 5 under
  // the pointer and leaving the zoom alone. Three steps up and four down end at 1.
  view.zoomIndex = 3;
  for (bool up : {true, true, true, false, false, false, false}) {
    const Point pointer = Centre(5);
    const int32_t before = view.spacingIndexX;
    const GraphResponse r = GraphWheel(g, up, false, true, pointer.x, pointer.y);
    const bool atLimit = up ? before == 4 : before == 1;
    EXPECT_EQ(r.picture, atLimit ? GraphPicture::Unchanged : GraphPicture::Normal);
    EXPECT_EQ(view.spacingIndexX, view.spacingIndexY);
    EXPECT_LE(std::abs(Centre(5).x - pointer.x), 1);
    EXPECT_LE(std::abs(Centre(5).y - pointer.y), 1);
  }
  EXPECT_EQ(view.spacingIndexX, 1);
  EXPECT_EQ(view.zoomIndex, 3);

  std::vector<int32_t> sizes;
  // Shift with the wheel changes the node size within 2..5; starting from 3, the sequence climbs
  // to 5 and stops at 2.
  for (bool up : {true, true, true, false, false, false, false}) {
    GraphWheel(g, up, true, false, 0, 0);
    sizes.push_back(view.nodeSizeIndex);
  }
  EXPECT_EQ(sizes, (std::vector<int32_t>{4, 5, 5, 4, 3, 2, 2}));
  EXPECT_EQ(view.zoomIndex, 3);
}

TEST_F(GraphWindowTest, MainWindowGraphKeys) {
  // From the main window, F2 shows the graph window with a fresh picture and Ctrl+F2 hides it.
  GraphResponse r = MainGraphKey(g, GraphKey::F2, false);
  EXPECT_TRUE(r.showWindow);
  EXPECT_EQ(r.picture, GraphPicture::Normal);
  r = MainGraphKey(g, GraphKey::F2, true);
  EXPECT_TRUE(r.hideWindow);
  EXPECT_FALSE(r.showWindow);
  // Hidden: F3, F4, F5 do nothing.
  for (GraphKey key : {GraphKey::F3, GraphKey::F4, GraphKey::F5}) {
    r = MainGraphKey(g, key, false);
    EXPECT_FALSE(r.updateCaption);
  }
  EXPECT_FALSE(flags.synchronizing || flags.filtersOn || flags.levelsOn);
  // With Ctrl, F3, F4 and F5 act while the graph window is hidden.
  EXPECT_TRUE(MainGraphKey(g, GraphKey::F3, true).updateCaption);
  EXPECT_TRUE(flags.synchronizing);
  EXPECT_EQ(MainGraphKey(g, GraphKey::F4, true).picture, GraphPicture::Normal);
  EXPECT_TRUE(flags.filtersOn);
  EXPECT_EQ(MainGraphKey(g, GraphKey::F5, true).picture, GraphPicture::Normal);
  EXPECT_TRUE(flags.levelsOn);
}

// Opening the graph window on a picture with every node below the window (levels centred on a
// tall one) brings the first level's top node into view; a picture in view stays as it is.
TEST_F(GraphWindowTest, OpensShowingNodes) {
  // With every row far off the window, opening it moves the picture so node 1 sits at half the
  // client height.
  view.offsetY = 20 - 400 * 3;  // all rows far above
  MainGraphKey(g, GraphKey::F2, false);
  EXPECT_TRUE(AnyNodeInView(net.s, view));
  EXPECT_EQ(Centre(1).y, view.clientHeight / 2);

  // Rows from 300 up put every node outside the window at the default offsets.
  for (int32_t v = 1; v <= 9; ++v) net.Place(v, (v - 1) / 3, (v - 1) % 3 + 300);
  view.offsetX = kDefaultOffsetX;
  view.offsetY = kDefaultOffsetY;
  ASSERT_FALSE(AnyNodeInView(net.s, view));
  MainGraphKey(g, GraphKey::F2, false);
  EXPECT_TRUE(AnyNodeInView(net.s, view));
  EXPECT_EQ(Centre(1), (Point{kDefaultOffsetX, view.clientHeight / 2}));

  // A 40-pixel shift still leaves nodes in view, so hiding and reopening keeps both offsets.
  view.offsetY -= 40;
  const GraphView before = view;
  MainGraphKey(g, GraphKey::F2, true);
  MainGraphKey(g, GraphKey::F2, false);
  EXPECT_EQ(view.offsetY, before.offsetY);
  EXPECT_EQ(view.offsetX, before.offsetX);
}

TEST_F(GraphWindowTest, TableNodeShownInTheGraph) {
  view.clientWidth = 100;  // node 9 at x = 140: off the window, so it is centred
  GraphResponse r = ShowTableNodeInGraph(g, 9);
  EXPECT_EQ(r.picture, GraphPicture::Selection);
  EXPECT_EQ(r.selectedNode, 9);
  // Level 2 lies 60 pixels right of the offset, so centring it in a 100-pixel window gives 50 -
  // 60; the vertical offset stays 20.
  EXPECT_EQ(view.offsetX, 50 - 60);
  EXPECT_EQ(view.offsetY, 20);
  // Node 8 shares level 2 and is now in view, so it is selected without moving the picture.
  r = ShowTableNodeInGraph(g, 8);  // already in view
  EXPECT_EQ(r.selectedNode, 8);
  EXPECT_EQ(view.offsetX, 50 - 60);
  // Nodes 0 and 10 fall outside 1..9 and change nothing.
  for (int32_t outside : {0, 10}) {
    EXPECT_EQ(ShowTableNodeInGraph(g, outside).picture, GraphPicture::Unchanged);
  }
}

TEST_F(GraphWindowTest, SelectionResponseDrawsAsThePairOfModes) {
  // The front end draws a selection as DrawGraph(-1) then DrawGraph(n) on its bitmap.
  flags.synchronizing = true;
  const Point at = Centre(5);
  const GraphResponse r = GraphMouseDown(g, MouseButton::Right, at.x, at.y);
  ASSERT_EQ(r.picture, GraphPicture::Selection);
  testing::RecordingCanvas bitmap(view.clientWidth, view.clientHeight);
  DrawGraph(bitmap, net.s, view, flags, -1);
  DrawGraph(bitmap, net.s, view, flags, r.selectedNode);
  // Picks the last ellipse drawn; if there was none, the first operation comes back and the kind
  // check below fails.
  const testing::DrawOp& last = [&]() -> const testing::DrawOp& {
    for (auto it = bitmap.ops.rbegin(); it != bitmap.ops.rend(); ++it)
      if (it->kind == testing::DrawOp::Ellipse) return *it;
    return bitmap.ops.front();
  }();
  EXPECT_EQ(last.kind, testing::DrawOp::Ellipse);
  // The selected node is drawn as a yellow ellipse whose horizontal extent is centred on node 5.
  EXPECT_EQ(last.brush, (Rgb{255, 255, 0}));
  EXPECT_EQ(last.x1 + last.x2, 2 * at.x);
}

}  // namespace
}  // namespace veskgen
