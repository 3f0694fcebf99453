// What the graph view window and the main window's graph keys do, without a window system:
// each handler changes GraphView, ViewFlags or the layout rows and returns what the front end
// must then do: redraw the picture, update caption or buttons, show or hide the window, and
// act on the relation table. The front end does the picture first, then the table.
#pragma once

#include <cstdint>
#include <string>

#include "model/ModelState.h"
#include "views/GraphView.h"
#include "views/ViewFlags.h"

namespace veskgen {

// The state every handler works on; all referenced objects outlive the context.
struct GraphWindowContext {
  ModelState& model;
  GraphView& view;
  ViewFlags& flags;
};

enum class GraphKey {
  Home,
  End,
  Up,
  Down,
  PageUp,
  PageDown,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  Other
};
enum class MouseButton { Left, Right, Middle };

// How the picture is to be redrawn on the bitmap before it is copied to the window.
enum class GraphPicture {
  Unchanged,
  Normal,     // DrawGraph(0)
  Selection,  // DrawGraph(-1), then DrawGraph(selectedNode)
};

// What the relation table of the main window must do.
enum class TableRequestKind {
  None,
  // firstCol = 0; firstRow = node - 1 lowered to maxFirstRow; RedrawTableView(24);
  // DrawNameCell(node, pressed).
  ShowNodePressed,
  PressNameCell,    // DrawNameCell(node, pressed)
  ReleaseNameCell,  // DrawNameCell(node, not pressed)
  // The letter commands, each with its own redraw (see TableLetterCommand).
  JumpToProjectEnd,
  CriticalForkForward,
  CriticalForkBackward,
  JumpToLastRelation,
  PredecessorView,
  SuccessorView,
};

struct TableRequest {
  TableRequestKind kind = TableRequestKind::None;
  int32_t node = 0;
  friend bool operator==(TableRequest, TableRequest) = default;
};

struct GraphResponse {
  GraphPicture picture = GraphPicture::Unchanged;
  int32_t selectedNode = 0;
  bool repaintWindow = false;  // repaint the graph window itself before drawing the picture
  bool updateButtons = false;  // the filter buttons as GraphCaption sets them
  bool updateCaption = false;  // GraphCaption (buttons included)
  bool hintsChanged = false;   // the graph window shows hints exactly when hintsOn
  bool showWindow = false;     // show the graph window (the picture is then drawn too)
  bool hideWindow = false;
  TableRequest table;
};

struct FilterButtons {
  bool visible = false;  // all four at once
  int32_t pressed = 0;   // the button (1..4) shown lowered; the others raised
};

struct GraphCaptionState {
  std::string caption;
  FilterButtons buttons;
};

inline constexpr const char* kGraphCaption = "VeskGen - Graph View";
inline constexpr const char* kFilterHints[5] = {"", "Show Critical", "Show Determinant",
                                                "Show All but Effectless", "Show All"};

FilterButtons FilterButtonsFor(const ModelState& s, const GraphView& view, const ViewFlags& flags);
GraphCaptionState GraphCaption(const ModelState& s, const GraphView& view, const ViewFlags& flags);

// Graph window events.
GraphResponse GraphPaint();
GraphResponse GraphFilterButtonClick(GraphWindowContext& g, int32_t button);
GraphResponse GraphKeyDown(GraphWindowContext& g, GraphKey key, bool ctrl);
GraphResponse GraphKeyPress(GraphWindowContext& g, char key);
GraphResponse GraphMouseDown(GraphWindowContext& g, MouseButton button, int32_t x, int32_t y);
GraphResponse GraphMouseMove(GraphWindowContext& g, int32_t x, int32_t y);
GraphResponse GraphMouseUp(GraphWindowContext& g, MouseButton button, int32_t x, int32_t y);
GraphResponse GraphWheel(GraphWindowContext& g, bool up, bool shift, bool ctrl, int32_t mx,
                         int32_t my);

// The table command of a navigation letter, or None. Shared by both windows.
TableRequestKind TableLetterCommand(char key);

// The anchor (mx, my) stays over the same point of the picture, to within rounding.
void ZoomKeepingAnchor(GraphView& view, int32_t newZoomIndex, int32_t mx, int32_t my);
// Moves both spacing indexes by delta (+1 or -1).
void SpacingKeepingAnchor(GraphView& view, int32_t delta, int32_t mx, int32_t my);

// Main window: F2 shows or hides the graph window; F3, F4, F5 act only while it is visible.
GraphResponse MainGraphKey(GraphWindowContext& g, GraphKey key, bool graphVisible);
// A press on the Name cell of node r, and the release of any button on the main window.
GraphResponse MainNameCellPress(GraphWindowContext& g, int32_t r, bool graphVisible);
GraphResponse MainMouseRelease(GraphWindowContext& g);
// What the graph view does when the table shows node n: centre it if needed and highlight it.
GraphResponse ShowTableNodeInGraph(GraphWindowContext& g, int32_t n);

}  // namespace veskgen
