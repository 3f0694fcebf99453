// Point tests on the relation table and the searches that move its window to the next or
// previous node with a property. The searches change only firstRow (the caller redraws) and
// report whether it moved; a target node becomes the top row, as near as the last page allows.
#pragma once

#include <cstdint>

#include "model/ModelState.h"
#include "views/TableView.h"

namespace veskgen {

struct TableHit {
  // -2 Early, -1 Late, 0 Name, > 0 relation column (counted from the first, scrolled past
  // included), -3 anything else.
  int32_t columnCode = -3;
  // -2 the title band over the relation columns; else the node of the row, or for a relation
  // cell the other node of its relation (0 for an empty cell); 0 outside the rows.
  int32_t rowCode = 0;
  friend bool operator==(TableHit, TableHit) = default;
};

// Reads the predecessor window, so in the predecessor view it must be the one last drawn.
TableHit HitTestTable(const ModelState& s, const TableView& t, int32_t x, int32_t y);
// 0 outside the table, 1 the heading and column-number band over the relation columns, 2 rows.
int32_t WheelZone(const TableView& t, int32_t x, int32_t y);

// Sources (no relation in) in the predecessor view, sinks (none out) otherwise; positiveOnly
// also accepts nodes whose relations in that direction are all maximum-type.
bool StepToSourceOrSink(const ModelState& s, TableView& t, bool forward, bool positiveOnly);
// Nodes with a bandit relation in (predecessor view) or out (successor view).
bool StepToBanditNode(const ModelState& s, TableView& t, bool forward);
// Nodes where two or more critical relations join (predecessor view) or fork (successor view).
bool StepToCriticalFork(const ModelState& s, TableView& t, bool forward);
// The end of the last random relation that shows it in the top row's cells.
bool JumpToLastRelation(const ModelState& s, TableView& t);
// The first node with the greatest Early + Duration.
bool JumpToProjectEnd(const ModelState& s, TableView& t);

// firstRow = node - 1 kept within 0..NumberOfNodes - visibleRows; whether it changed.
bool ScrollToTopRow(const ModelState& s, TableView& t, int32_t node);

}  // namespace veskgen
