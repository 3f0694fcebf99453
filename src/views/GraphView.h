// The graph view's state (offsets, zoom, node size, spacing, class filter, drag) with its
// tables, where a node lands on the window, and the helpers that move the picture or rewrite
// the layout rows. All of it reads the network store and never draws; drawing is in
// GraphRendering.h. Positions are computed in 64 bits and handed out clamped to 32 bits.
#pragma once

#include <cstdint>

#include "model/ModelState.h"
#include "views/Canvas.h"
#include "views/ViewFlags.h"

namespace veskgen {

// Tables indexed 1..8; entry 0 is never used.
inline constexpr double ZoomFactor[9] = {0, 1.0, 1.5, 2.25, 3.5, 5.25, 8.0, 12.0, 18.0};
inline constexpr int32_t LevelSpacing[9] = {0, 20, 30, 45, 70, 110, 170, 260, 400};
inline constexpr int32_t NodeRadius[9] = {0, 4, 6, 8, 10, 12, 14, 16, 18};
inline constexpr int32_t PenWidthByZoom[9] = {0, 1, 1, 3, 3, 6, 6, 9, 9};

inline constexpr int32_t kDefaultOffsetX = 80;
inline constexpr int32_t kDefaultOffsetY = 20;
inline constexpr int32_t kMinZoomIndex = 1, kMaxZoomIndex = 6;
inline constexpr int32_t kMinNodeSizeIndex = 2, kMaxNodeSizeIndex = 5;
inline constexpr int32_t kMinSpacingIndex = 1, kMaxSpacingIndex = 4;

// Which relation classes the picture shows, each filter all that the one before shows and more.
enum class GraphFilter : int8_t { ShowCritical, ShowDeterminant, ShowAllButEffectless, ShowAll };
inline constexpr GraphFilter kGraphFilters[] = {
    GraphFilter::ShowCritical, GraphFilter::ShowDeterminant, GraphFilter::ShowAllButEffectless,
    GraphFilter::ShowAll};

// The vertical alignment of the levels (alignMode) lives in ModelState, and the rule that
// realigns them in model/LevelledLayout, since the generator lays the network out by it too.
struct GraphView {
  int32_t offsetX = kDefaultOffsetX;  // window x of level 0
  int32_t offsetY = kDefaultOffsetY;  // window y of row 0
  int32_t zoomIndex = 1;
  int32_t nodeSizeIndex = 3;
  int32_t spacingIndexX = 2;
  int32_t spacingIndexY = 2;  // always moves together with spacingIndexX
  GraphFilter filterState = GraphFilter::ShowAll;
  bool dragging = false;
  int32_t dragLastX = 0;
  int32_t dragLastY = 0;
  // W and H: the graph window's client size, kept up to date by the window.
  int32_t clientWidth = 874;
  int32_t clientHeight = 457;

  double Z() const { return ZoomFactor[zoomIndex]; }
  int32_t SX() const { return LevelSpacing[spacingIndexX]; }
  int32_t SY() const { return LevelSpacing[spacingIndexY]; }
  int32_t R() const { return NodeRadius[nodeSizeIndex]; }
};

// A node circle's bounding box; right and bottom are exclusive, as for Ellipse.
struct NodeBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(NodeBox, NodeBox) = default;
};

// Window position of the centre of a node at (level, row).
Point NodeCentre(const GraphView& view, int32_t level, int32_t row);
// The box of that node's circle.
NodeBox NodeCircleBox(const GraphView& view, int32_t level, int32_t row);

// The graph part of ResetToDefaults: view defaults, and every switch and selection off.
// Retrieve keeps hintsOn across the reset; its caller restores it.
void ResetGraphViewState(GraphView& view, ViewFlags& flags);

// The first node (by number) whose square of half-side R, in unzoomed units, holds the point;
// 0 when none does.
int32_t GraphHitTest(const ModelState& s, const GraphView& view, int32_t x, int32_t y);
// Centres the picture on node v along each axis where v lies closer than its radius to an edge.
void EnsureNodeVisible(const ModelState& s, GraphView& view, int32_t v);
// Whether the centre of some node lies in the window's client area.
bool AnyNodeInView(const ModelState& s, const GraphView& view);
// The node of the first level with the smallest row (the lowest number among equals); 0
// without nodes.
int32_t FirstNodeOfFirstLevel(const ModelState& s);
// The anchor (mx, my) stays over the same point of the picture, to within rounding.
void ZoomKeepingAnchor(GraphView& view, int32_t newZoomIndex, int32_t mx, int32_t my);
// Moves both spacing indexes by delta (+1 or -1).
void SpacingKeepingAnchor(GraphView& view, int32_t delta, int32_t mx, int32_t my);
// Scrolls to the last level and/or the last row.
void AlignToEnd(const ModelState& s, GraphView& view, bool levels, bool rows);
// Critical nodes with the smallest and greatest level (lowest number among equals); node 1
// and node NumberOfNodes without potentials or when none qualifies.
int32_t FirstCriticalNodeByLevel(const ModelState& s);
int32_t LastCriticalNodeByLevel(const ModelState& s);

}  // namespace veskgen
