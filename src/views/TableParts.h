// The pieces of the relation table that a redraw can select: a bit set, so that scrolling
// redraws only the rows or the columns that moved.
#pragma once

#include <cstdint>

namespace veskgen {

enum class TableParts : int32_t {
  None = 0,
  FramePanels = 1,  // layout, frame, colour key, statistics panel
  Headings = 2,
  ColumnNumbers = 4,
  RowLabels = 8,  // the four left columns of every visible row
  Cells = 16,
  All = 31,
  AllButFrame = 30,
  Rows = 24,     // vertical scrolling
  Columns = 20,  // horizontal scrolling
};

constexpr TableParts operator|(TableParts a, TableParts b) {
  return static_cast<TableParts>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TableParts operator&(TableParts a, TableParts b) {
  return static_cast<TableParts>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether parts selects any of the pieces in of.
constexpr bool Selects(TableParts parts, TableParts of) {
  return (parts & of) != TableParts::None;
}

}  // namespace veskgen
