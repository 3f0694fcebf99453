/*
 * Realigns the layout in two passes over nodes 1..N: the first finds each level's lowest and
 * highest row, the second shifts every node so its level starts at row 1, then down by
 * AlignmentOffset of the rows it leaves free.
 */
#include "model/LevelledLayout.h"

#include <algorithm>
#include <span>
#include <vector>

#include "model/ModelState.h"

namespace veskgen {

void RealignLevels(ModelState& s) {
  const int32_t n = std::min(s.N(), s.store.Capacity());
  const int32_t levels = s.store.Layout[0].Level;  // L
  const int32_t rows = s.store.Layout[0].Row;      // P
  if (n < 1 || levels < 1 || rows < 1) return;
  std::vector<int32_t> low(static_cast<size_t>(levels) + 1, rows);
  std::vector<int32_t> high(static_cast<size_t>(levels) + 1, 0);
  std::span<LayoutEntry> layout = s.store.Layout;
  for (int32_t v = 1; v <= n; ++v) {
    const LayoutEntry& e = layout[v];
    // Levels outside 0..L are skipped in both passes, so those nodes keep their rows.
    if (e.Level < 0 || e.Level > levels) continue;  // outside the layout's own bounds
    low[e.Level] = std::min(low[e.Level], e.Row);
    high[e.Level] = std::max(high[e.Level], e.Row);
  }
  for (int32_t v = 1; v <= n; ++v) {
    LayoutEntry& e = layout[v];
    if (e.Level < 0 || e.Level > levels) continue;
    const int32_t k = e.Level;
    // For example, with P = 7 and a level on rows 3..5 under Centre, row 3 becomes 1, the span is
    // 3, and the offset is (7 - 3) / 2 = 2, giving rows 3..5.
    e.Row = e.Row + 1 - low[k];
    const int32_t span = high[k] + 1 - low[k];
    e.Row += static_cast<int32_t>(AlignmentOffset(s.alignMode, rows - span));
  }
}

}  // namespace veskgen
