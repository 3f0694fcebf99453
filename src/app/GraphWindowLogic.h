// What the graph view window and the main window's graph keys do, without a window system:
// each handler changes GraphView, ViewFlags or the layout rows and returns what the front end
// must then do: redraw the picture, update caption or buttons, show or hide the window, and
// act on the relation table. The front end does the picture first, then the table.
#pragma once

#include <cstdint>
#include <string>

#include "app/TableCommands.h"
#include "model/ModelState.h"
#include "views/GraphView.h"
#include "views/TableView.h"
#include "views/ViewFlags.h"

namespace veskgen {

// The state every handler works on; all referenced objects outlive the context. The table is
// the main window's: the graph window scrolls it and presses its Name cells.
struct GraphWindowContext {
  ModelState& model;
  GraphView& view;
  ViewFlags& flags;
  TableView& table;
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

// How the picture is to be redrawn on the bitmap before it is copied to the window.
enum class GraphPicture {
  Unchanged,
  Normal,     // DrawGraph(0)
  Selection,  // DrawGraph(-1), then DrawGraph(selectedNode)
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
  // The table's redraw and Name cell, for DrawTableResult; the table's scroll state is
  // already changed.
  TableCommandResult table;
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

// Main window: F2 shows or hides the graph window; F3, F4, F5 act only while it is visible.
GraphResponse MainGraphKey(GraphWindowContext& g, GraphKey key, bool graphVisible);
// The table's WindowAction::ShowNodeInGraph: node n is brought into view if it lies near an
// edge, and shown selected. (RefreshGraph is a repaint of the window and DrawGraph(0).)
GraphResponse ShowTableNodeInGraph(GraphWindowContext& g, int32_t n);

}  // namespace veskgen
