#include <gtest/gtest.h>

#include "support/PlacedNetwork.h"
#include "support/RecordingCanvas.h"
#include "views/GraphGeometry.h"
#include "views/GraphView.h"

namespace veskgen {
namespace {

using testing::PlacedNetwork;

TEST(GraphPlacement, CentreAndCircleBox) {
  GraphView view;  // zoom 1, node size 3, spacing 2
  view.offsetX = 80;
  view.offsetY = 20;
  EXPECT_EQ(NodeCentre(view, 2, 3), (Point{60 + 80, 90 + 20}));
  EXPECT_EQ(NodeCircleBox(view, 2, 3), (NodeBox{52 + 80, 82 + 20, 68 + 80, 98 + 20}));

  // Zoom applies to the whole product and halves go to the even neighbour:
  // (20 - 6) x 2.25 = 31.5 -> 32, (20 + 6) x 2.25 = 58.5 -> 58, 20 x 2.25 = 45.
  view.zoomIndex = 3;
  view.nodeSizeIndex = 2;
  view.spacingIndexX = view.spacingIndexY = 1;
  view.offsetX = view.offsetY = 0;
  EXPECT_EQ(NodeCentre(view, 1, 1), (Point{45, 45}));
  EXPECT_EQ(NodeCircleBox(view, 1, 1), (NodeBox{32, 32, 58, 58}));
  // Level 0: -6 x 2.25 = -13.5 -> -14.
  EXPECT_EQ(NodeCircleBox(view, 0, 0), (NodeBox{-14, -14, 14, 14}));
}

TEST(GraphGeometry, DirectionAngleMirrorsScreenY) {
  struct Case {
    int32_t x2, y2;
    double angle;
  };
  for (auto c : {Case{0, 0, 0},
                 {0, 5, 270},
                 {0, -5, 90},
                 {5, 0, 0},
                 {-5, 0, 180},
                 {5, -5, 45},
                 {5, 5, 315},
                 {-5, -5, 135},
                 {-5, 5, 225}}) {
    EXPECT_NEAR(DirectionAngle(10, 10, 10 + c.x2, 10 + c.y2), c.angle, 1e-9) << c.x2 << "," << c.y2;
  }
  EXPECT_NEAR(DirectionAngle(0, 0, 2, -1), 26.565051177, 1e-6);
}

TEST(GraphGeometry, RotateAroundTurnsCounterClockwiseOnScreen) {
  EXPECT_EQ(RotateAround(0, 0, 90, {10, 0}), (Point{0, -10}));
  EXPECT_EQ(RotateAround(5, 5, 270, {13, 5}), (Point{5, 13}));
  EXPECT_EQ(RotateAround(5, 5, 0, {3, 4}), (Point{3, 4}));
  // 180 + 315 is brought back to 135.
  EXPECT_EQ(RotateAround(110, 50, 315, {102, 50}), (Point{104, 44}));
}

struct ArrowCase {
  Point tail, head;
  std::vector<Point> path;  // p1, p2, q1, q2, p2
};

TEST(GraphGeometry, ArrowFromCircleToCircle) {
  GraphView view;  // radius 8, zoom 1: the head is 2 long and 2 wide
  const std::vector<ArrowCase> cases = {
      // Same level, head lower: leaves at the tail's bottom, ends at the head's top.
      {{110, 50}, {110, 110}, {{110, 58}, {110, 102}, {111, 100}, {109, 100}, {110, 102}}},
      {{110, 50}, {170, 50}, {{118, 50}, {162, 50}, {160, 49}, {160, 51}, {162, 50}}},
      {{80, 20}, {110, 50}, {{86, 26}, {104, 44}, {103, 42}, {102, 43}, {104, 44}}},
  };
  for (const auto& c : cases) {
    testing::RecordingCanvas canvas;
    DrawArrow(canvas, view, c.tail.x, c.tail.y, c.head.x, c.head.y);
    ASSERT_EQ(canvas.ops.size(), 5u);
    EXPECT_EQ(canvas.ops[0].kind, testing::DrawOp::MoveTo);
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ((Point{canvas.ops[k].x1, canvas.ops[k].y1}), c.path[k])
          << "step " << k << " of " << c.tail.x << "," << c.tail.y;
      if (k > 0) {
        EXPECT_EQ(canvas.ops[k].kind, testing::DrawOp::LineTo);
      }
    }
  }
  // Zoom 1.5: radius RoundHalfEven(12) and a head 3 long, RoundHalfEven(1.5) = 2 wide.
  view.zoomIndex = 2;
  testing::RecordingCanvas canvas;
  DrawArrow(canvas, view, 0, 0, 100, 0);
  ASSERT_EQ(canvas.ops.size(), 5u);
  EXPECT_EQ(canvas.ops[0].x1, 12);
  EXPECT_EQ(canvas.ops[1].x1, 88);
  EXPECT_EQ((Point{canvas.ops[2].x1, canvas.ops[2].y1}), (Point{85, -2}));
  EXPECT_EQ((Point{canvas.ops[3].x1, canvas.ops[3].y1}), (Point{85, 2}));
}

TEST(GraphHitTest, SquareOfHalfSideRInUnzoomedUnits) {
  PlacedNetwork net(4);
  net.Place(1, 0, 1).Place(2, 2, 3).Place(3, 2, 3).Place(4, 5, 1);
  GraphView view;  // offsets 80, 20; SX = SY = 30; R = 8
  const ModelState& s = net.s;
  EXPECT_EQ(GraphHitTest(s, view, 80 + 60, 20 + 90), 2);  // first of two nodes on one spot
  EXPECT_EQ(GraphHitTest(s, view, 80 + 67, 20 + 83), 2);  // corner of the square, inside
  EXPECT_EQ(GraphHitTest(s, view, 80 + 68, 20 + 90), 0);  // on the edge: outside
  EXPECT_EQ(GraphHitTest(s, view, 80 + 52, 20 + 90), 0);
  EXPECT_EQ(GraphHitTest(s, view, 80, 20 + 30), 1);
  EXPECT_EQ(GraphHitTest(s, view, 5, 5), 0);
  // Zoomed: the pointer is unzoomed and rounded before the test.
  view.zoomIndex = 4;  // 3.5
  view.offsetX = -100;
  view.offsetY = 0;
  // Node 4 at (150, 30) unzoomed lies at (425, 105); its square ends at 158 unzoomed.
  EXPECT_EQ(GraphHitTest(s, view, 425, 105), 4);
  EXPECT_EQ(GraphHitTest(s, view, -100 + 551, 105), 4);  // 157.43 -> 157
  EXPECT_EQ(GraphHitTest(s, view, -100 + 552, 105), 0);  // 157.71 -> 158
}

TEST(GraphNavigation, EnsureNodeVisibleCentresOnlyTheAxisThatNeedsIt) {
  PlacedNetwork net(3);
  net.Place(1, 0, 1).Place(2, 40, 2).Place(3, 1, 30);
  GraphView view;
  view.clientWidth = 800;
  view.clientHeight = 400;
  EnsureNodeVisible(net.s, view, 2);  // x = 1200: off to the right, y = 60 fine
  EXPECT_EQ(view.offsetX, 400 - 1200);
  EXPECT_EQ(view.offsetY, 20);
  EnsureNodeVisible(net.s, view, 3);  // x = 30 - 800 < 8; y = 900 + 20 > 400 - 8
  EXPECT_EQ(view.offsetX, 400 - 30);
  EXPECT_EQ(view.offsetY, 200 - 900);
  const GraphView before = view;
  EnsureNodeVisible(net.s, view, 3);  // now centred: nothing moves
  EnsureNodeVisible(net.s, view, 0);
  EnsureNodeVisible(net.s, view, 4);
  EXPECT_EQ(view.offsetX, before.offsetX);
  EXPECT_EQ(view.offsetY, before.offsetY);
}

TEST(GraphNavigation, ZoomAndSpacingKeepTheAnchor) {
  GraphView view;
  // The anchor rule itself: u = RoundHalfEven((300 - 80) / 1.5) = 147, offsetX = 300 - 220.
  view.zoomIndex = 2;
  ZoomKeepingAnchor(view, 3, 300, 50);
  // u = RoundHalfEven(146.67) = 147, v = RoundHalfEven(20) = 20 -> 147 x 2.25 = 330.75 -> 331.
  EXPECT_EQ(view.offsetX, 300 - 331);
  EXPECT_EQ(view.offsetY, 50 - 45);
  view = GraphView{};
  SpacingKeepingAnchor(view, +1, 301, 50);  // u = 221 -> RoundHalfEven(221 x 45 / 30) = 332
  EXPECT_EQ(view.offsetX, 301 - 332);       // (331.5 goes to 332)
  EXPECT_EQ(view.offsetY, 50 - 45);
  EXPECT_EQ(view.spacingIndexX, 3);
  EXPECT_EQ(view.spacingIndexY, 3);
}

TEST(GraphNavigation, AlignToEndShowsTheLastLevelAndRow) {
  PlacedNetwork net(2);
  net.Place(1, 0, 1).Place(2, 9, 4);  // L = 9, P = 4
  GraphView view;
  view.clientWidth = 500;
  view.clientHeight = 300;
  view.zoomIndex = 2;  // 1.5
  AlignToEnd(net.s, view, true, false);
  EXPECT_EQ(view.offsetX, 500 - 450);  // (9 + 1) x 30 x 1.5
  EXPECT_EQ(view.offsetY, 20);
  AlignToEnd(net.s, view, false, true);
  EXPECT_EQ(view.offsetY, 300 - 225);
  net.s.result.NodeCount = 0;
  view.offsetX = 7;
  AlignToEnd(net.s, view, true, true);
  EXPECT_EQ(view.offsetX, 7);
}

TEST(GraphNavigation, FirstAndLastCriticalNodeByLevel) {
  PlacedNetwork net(6);
  // Critical: 2 (level 3), 3 (level 1), 4 (level 1), 5 (level 4), 6 (level 4).
  net.Place(1, 0, 1).Place(2, 3, 1).Place(3, 1, 1).Place(4, 1, 2).Place(5, 4, 1).Place(6, 4, 2);
  net.Times(1, 0, 5).Times(2, 3, 3).Times(3, 1, 1).Times(4, 2, 2).Times(5, 7, 7).Times(6, 8, 8);
  EXPECT_EQ(FirstCriticalNodeByLevel(net.s), 1);  // no potentials yet
  EXPECT_EQ(LastCriticalNodeByLevel(net.s), 6);
  net.Finish(9, 9);
  EXPECT_EQ(FirstCriticalNodeByLevel(net.s), 3);
  EXPECT_EQ(LastCriticalNodeByLevel(net.s), 5);
  // Level 0 never counts as last and a level of N or more never as first.
  net.Times(2, 0, 1).Times(3, 0, 1).Times(4, 0, 1).Times(5, 0, 1).Times(6, 0, 1);
  net.Place(1, 6, 1).Times(1, 0, 0);
  EXPECT_EQ(FirstCriticalNodeByLevel(net.s), 1);
  EXPECT_EQ(LastCriticalNodeByLevel(net.s), 1);
  net.Place(1, 0, 1);
  EXPECT_EQ(FirstCriticalNodeByLevel(net.s), 1);
  EXPECT_EQ(LastCriticalNodeByLevel(net.s), 6);  // none qualifies
}

TEST(GraphViewState, ResetRestoresDefaultsThroughTheModelHook) {
  ModelState s(10);
  GraphView view;
  ViewFlags flags;
  s.resetViewState = [&] { ResetGraphViewState(view, flags); };
  view = {5, 6, 3, 5, 4, 4, GraphFilter::ShowCritical, true, 9, 9, 640, 480};
  flags = {true, true, true, true, 7};
  s.alignMode = LevelAlignment::Bottom;
  ResetToDefaults(s);
  EXPECT_EQ(view.offsetX, 80);
  EXPECT_EQ(view.offsetY, 20);
  EXPECT_EQ(view.zoomIndex, 1);
  EXPECT_EQ(view.nodeSizeIndex, 3);
  EXPECT_EQ(view.spacingIndexX, 2);
  EXPECT_EQ(view.spacingIndexY, 2);
  EXPECT_EQ(view.filterState, GraphFilter::ShowAll);
  EXPECT_FALSE(view.dragging);
  EXPECT_EQ(view.dragLastX, 0);
  EXPECT_EQ(view.dragLastY, 0);
  EXPECT_EQ(view.clientWidth, 640);  // the window keeps its size
  EXPECT_EQ(view.clientHeight, 480);
  EXPECT_EQ(s.alignMode, LevelAlignment::Centre);
  EXPECT_FALSE(flags.hintsOn || flags.synchronizing || flags.filtersOn || flags.levelsOn);
  EXPECT_EQ(flags.pressedNode, 0);
}

}  // namespace
}  // namespace veskgen
