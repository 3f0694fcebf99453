// The relation table on the main window: its geometry and scroll state, and its drawing on a
// Canvas piece by piece under a TableParts bit set, so that scrolling redraws only what changed.
// At most 50 rows x 16 relation columns are drawn; a redraw allocates nothing. The predecessor
// view is served from a PredecessorIndex, so scrolling it does not rescan the network.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/ModelState.h"
#include "views/Canvas.h"
#include "views/Panels.h"
#include "views/PredecessorIndex.h"
#include "views/RelationColours.h"
#include "views/TableParts.h"

namespace veskgen {

// Where the main window's controls are; the table and the panels are placed from them.
struct TableAnchors {
  int32_t exportLeft = 0;  // the Export button
  int32_t exportTop = 0;
  int32_t exportHeight = 0;
  int32_t edgesLeft = 0;  // the NumberOfEdges input
  int32_t edgesTop = 0;
  int32_t edgesWidth = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
};

inline constexpr int32_t kMaxTableRows = 50;
inline constexpr int32_t kMaxTableCols = 16;

struct PredecessorCell {
  int32_t node = 0;
  int32_t weight = 0;
};
// Row r (1..visibleRows) belongs to node firstRow + r; [r][0].node counts the node's
// predecessors, [r][1..visibleCols] hold those shown in the relation columns.
using PredecessorWindow =
    std::array<std::array<PredecessorCell, kMaxTableCols + 1>, kMaxTableRows + 1>;

struct TableView {
  static constexpr std::string_view probe = "WWWWW";

  int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  int32_t colWidth = 0;
  int32_t rowHeight = 0;
  int32_t headRowHeight = 0;
  int32_t cellWidth = 0;
  int32_t gridLeft = 0;  // left edge of the relation cells
  int32_t gridTop = 0;   // top edge of the first row
  int32_t probeHeight = 0;
  int32_t visibleCols = 1;
  int32_t visibleRows = 0;
  int32_t maxFirstCol = 0;
  int32_t maxFirstRow = 0;
  int32_t firstCol = 0;  // relation columns scrolled past
  int32_t firstRow = 0;  // the top row shows node firstRow + 1
  bool predecessorView = false;

  PredecessorWindow predecessorWindow{};
  PredecessorIndex predecessorIndex;
  PanelRects panels;
  std::vector<int32_t> searchScratch;  // NumberOfNodes + 1 entries for the navigation searches
};

// The node count the table works with: NumberOfNodes, kept within the store.
int32_t TableNodeCount(const ModelState& s);

// The main window's redraw entry. Every drawing goes to the canvas passed in, the main window's
// surface; the table keeps no canvas of its own.
void RedrawTableView(Canvas& canvas, const ModelState& s, TableView& t, const TableAnchors& anchors,
                     TableParts parts);
// Geometry from the measured probe, clamping of the scroll state, then the frame is cleared.
void LayoutTable(const ModelState& s, TableView& t, Canvas& canvas, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
// Headings, column numbers and row labels as selected by parts.
void DrawTable(Canvas& canvas, const ModelState& s, TableView& t, TableParts parts);
void DrawCells(Canvas& canvas, const ModelState& s, TableView& t);
void BuildPredecessorWindow(const ModelState& s, TableView& t);
void DrawNameCell(Canvas& canvas, const ModelState& s, TableView& t, int32_t node, bool pressed);

}  // namespace veskgen
