// The main window's keys, character commands, clicks, pointer moves and wheel as they act on the
// relation table, without any window toolkit: each handler changes the table's scroll state and
// the view flags and returns the TableParts to redraw and what else the window must do (ask a
// confirmation, show a message, tell the graph view). The window only translates its events.
#pragma once

#include <cstdint>
#include <string>

#include "model/ModelState.h"
#include "views/TableView.h"
#include "views/ViewFlags.h"

namespace veskgen {

enum class MainKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, Enter, F1, Other };
enum class MouseButton { Left, Right, Middle };

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
};

// Which control of the main window has the keyboard focus.
enum class MainFocus { None, GenerateButton, SettingsEdit, OtherControl };

// What the window does besides redrawing the table.
enum class WindowAction {
  None,
  // Ask text (Yes/No); on Yes NewWeightSetByKey (the run, then the weight set number + 1).
  ConfirmNewWeightSet,
  ShowInformation,           // an information box with OK showing text
  WriteHungarianDictionary,  // Ctrl+F1
  ApplyHints,                // both windows show hints exactly when hintsOn; both captions
  FocusGenerateButton,       // Enter in a settings edit
  ShowNodeInGraph,           // node: EnsureNodeVisible, dimmed picture, node highlighted
  RefreshGraph,              // repaint the graph view and DrawGraph(0)
};

// The main window's pointer state.
struct MainPointer {
  int32_t x = 0, y = 0;  // last pointer position, read by the wheel
  bool mouseDownOnMain = false;
  bool syncPending = false;
};

struct TableCommandResult {
  TableParts redraw = TableParts::None;  // for RedrawTableView
  // DrawNameCell(nameCellNode, nameCellPressed) after the redraw when nameCellNode > 0.
  int32_t nameCellNode = 0;
  bool nameCellPressed = false;
  WindowAction action = WindowAction::None;
  int32_t node = 0;         // for ShowNodeInGraph
  std::string text;         // for ConfirmNewWeightSet and ShowInformation
  bool clearFocus = false;  // afterwards no control of the main window has the focus
};

struct TableCommandContext {
  ModelState& model;
  TableView& table;
  ViewFlags& views;
  MainPointer& pointer;
};

// FormKeyDown without the graph view's keys (F2..F5) and the arrangement registers (F11, F12).
TableCommandResult TableKeyDown(TableCommandContext& c, MainKey key, KeyModifiers mods,
                                MainFocus focus);
// FormKeyPress: while a run is in progress any character requests the abort.
TableCommandResult TableKeyPress(TableCommandContext& c, char ch, MainFocus focus);
// FormMouseDown, for its table part; shaping the settings diagram stays with the window.
TableCommandResult TableMouseDown(TableCommandContext& c, MouseButton button, int32_t x, int32_t y,
                                  bool graphVisible);
// FormMouseMove: remembers the position.
void TableMouseMove(TableCommandContext& c, int32_t x, int32_t y);
TableCommandResult TableMouseUp(TableCommandContext& c);
TableCommandResult TableWheel(TableCommandContext& c, bool down, KeyModifiers mods);

// What ResetToDefaults resets of the table and the pointer: the successor view, the last
// pointer position and the pointer marks.
void ResetTableState(TableView& t, MainPointer& pointer);

// Performs the drawing a result asks for: the redraw, then the name cell.
void DrawTableResult(Canvas& canvas, const ModelState& s, TableView& t, const TableAnchors& anchors,
                     const TableCommandResult& result);

// The main window's caption for the version text and the flags that are on.
std::string MainCaption(const SettingsConstants& constants, const ViewFlags& views);

inline constexpr const char* kHelpMessage =
    "For help please find \"VeskGen - User's Guide in brief.txt\"";

}  // namespace veskgen
