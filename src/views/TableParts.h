// The pieces of the relation table that a redraw can select: a bit set, so that scrolling
// redraws only the rows or the columns that moved.
#pragma once

#include <cstdint>

namespace veskgen {

struct TableParts {
  static constexpr int32_t FramePanels = 1;  // layout, frame, colour key, statistics panel
  static constexpr int32_t Headings = 2;
  static constexpr int32_t ColumnNumbers = 4;
  static constexpr int32_t RowLabels = 8;  // the four left columns of every visible row
  static constexpr int32_t Cells = 16;
  static constexpr int32_t All = 31;
  static constexpr int32_t AllButFrame = 30;
  static constexpr int32_t Rows = 24;     // vertical scrolling
  static constexpr int32_t Columns = 20;  // horizontal scrolling
};

}  // namespace veskgen
