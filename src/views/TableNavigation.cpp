/*
 * Moves the relation table's first row, either to a given node or to the next node in cyclic order
 * that is a source or sink, has a bandit relation, or forks the critical path. Matches are marked
 * across the whole network in TableView's scratch vector. CyclicSearch then walks on from the top
 * row, and ScrollToTopRow clamps and applies the result. The hit and wheel tests map a mouse point
 * to the table's column and row codes.
 */
#include "views/TableNavigation.h"

#include <cstdlib>
#include <vector>

#include "base/Rounding.h"

namespace veskgen {

namespace {

// Visits the nodes after the top row cyclically (forward: t + 1 .. N, 1 .. t; backward:
// t - 1 .. 1, N .. t) and scrolls to the first match.
template <class Match>
bool CyclicSearch(const ModelState& s, TableView& t, bool forward, Match match) {
  const int32_t n = TableNodeCount(s);
  if (n <= 0) return false;
  const int64_t top = static_cast<int64_t>(t.firstRow) + 1;
  for (int64_t k = 1; k <= n; ++k) {
    const int64_t offset = forward ? top - 1 + k : top - 1 - k;
    // Adding n before the second modulo keeps the C++ remainder non-negative when going backward.
    // Example: N 5, top node 3, backward: offsets 1, 0, −1 give nodes 2, 1, 5.
    const int32_t m = static_cast<int32_t>(((offset % n) + n) % n + 1);
    if (match(m)) return ScrollToTopRow(s, t, m);
  }
  return false;
}

std::vector<int32_t>& ZeroedScratch(TableView& t, int32_t n) {
  t.searchScratch.assign(static_cast<size_t>(n) + 1, 0);
  return t.searchScratch;
}

}  // namespace

bool ScrollToTopRow(const ModelState& s, TableView& t, int32_t node) {
  // Example: 100 nodes, 20 visible rows and node 95 give first 94, which is clamped to 80 so the
  // last page stays full. With fewer nodes than visible rows, first becomes 0.
  int64_t first = static_cast<int64_t>(node) - 1;
  const int64_t last = static_cast<int64_t>(TableNodeCount(s)) - t.visibleRows;
  if (first > last) first = last;
  if (first < 0) first = 0;
  if (first == t.firstRow) return false;
  t.firstRow = static_cast<int32_t>(first);
  return true;
}

TableHit HitTestTable(const ModelState& s, const TableView& t, int32_t x, int32_t y) {
  TableHit hit;
  const int32_t gridRight = t.gridLeft + t.visibleCols * t.cellWidth;
  if (t.frameLeft < x && x < t.frameLeft + 3 * t.colWidth) {
    // The three frame columns left of the grid get codes −2, −1 and 0; grid columns are 1-based
    // and offset by firstCol.
    hit.columnCode = x < t.frameLeft + t.colWidth ? -2 : x < t.frameLeft + 2 * t.colWidth ? -1 : 0;
  } else if (t.gridLeft < x && x < gridRight) {
    hit.columnCode = (x - t.gridLeft) / t.cellWidth + 1 + t.firstCol;
  }
  const int32_t c = hit.columnCode;
  // Row code −2 marks the heading band, and only over grid columns. Inside the grid, a cell's row
  // code becomes the node it shows, or 0 where it shows none.
  if (c > 0 && t.gridTop - 3 * t.rowHeight < y && y < t.gridTop - t.headRowHeight) {
    hit.rowCode = -2;
  } else if (t.gridTop <= y && y < t.gridTop + t.visibleRows * t.rowHeight) {
    const int32_t n = (y - t.gridTop) / t.rowHeight + 1 + t.firstRow;
    hit.rowCode = n;
    if (c > 0) {
      if (t.predecessorView) {
        const int32_t r = n - t.firstRow, k = c - t.firstCol;
        hit.rowCode = r >= 1 && r <= kMaxTableRows && k >= 1 && k <= kMaxTableCols
                          ? t.predecessorWindow[r][k].node
                          : 0;
      } else {
        hit.rowCode = c <= MaxSuccessors && n >= 1 && n <= TableNodeCount(s)
                          ? std::abs(s.store.Successors[n].Slot[c - 1])
                          : 0;
      }
    }
  }
  return hit;
}

int32_t WheelZone(const TableView& t, int32_t x, int32_t y) {
  if (x < t.gridLeft - 2 * t.cellWidth || x > t.gridLeft + t.visibleCols * t.cellWidth ||
      y < t.gridTop - RoundHalfEven(1.5 * t.rowHeight) ||
      y > t.gridTop + t.visibleRows * t.rowHeight)
    return 0;
  // Zone 1 is the heading over the grid and zone 2 the grid rows; the heading band left of the
  // grid gives 0.
  if (y <= t.gridTop) return x >= t.gridLeft ? 1 : 0;
  return 2;
}

bool StepToSourceOrSink(const ModelState& s, TableView& t, bool forward, bool positiveOnly) {
  const auto counts = t.predecessorView ? s.store.PredecessorCount : s.store.SuccessorCount;
  // With positiveOnly, negative tallies also match; otherwise only an exact zero does.
  return CyclicSearch(s, t, forward,
                      [&](int32_t m) { return positiveOnly ? counts[m] <= 0 : counts[m] == 0; });
}

bool StepToBanditNode(const ModelState& s, TableView& t, bool forward) {
  const int32_t n = TableNodeCount(s);
  std::vector<int32_t>& marked = ZeroedScratch(t, n);
  const int64_t range = s.NetworkSettings().RangeOfWeight;
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& e = s.store.Successors[i];
    const WeightEntry& w = s.store.Weights[i];
    for (int32_t j = 0, used = UsedSlots(e); j < used; ++j) {
      // A relation whose weight exceeds RangeOfWeight in magnitude is a bandit. Its head is marked
      // in the predecessor view, its tail otherwise.
      if (std::abs(static_cast<int64_t>(w.Weight[j])) <= range) continue;
      const int32_t head = std::abs(e.Slot[j]);
      const int32_t at = t.predecessorView ? head : i;
      if (at >= 0 && at <= n) marked[at] = 1;
    }
  }
  return CyclicSearch(s, t, forward, [&](int32_t m) { return marked[m] != 0; });
}

bool StepToCriticalFork(const ModelState& s, TableView& t, bool forward) {
  if (s.projectEnd() <= 0 || s.maxEarly() <= 0) return false;
  const int32_t n = TableNodeCount(s);
  std::vector<int32_t>& count = ZeroedScratch(t, n);
  const auto p = s.store.Potentials;
  for (int32_t i = 1; i <= n; ++i) {
    if (p[i].Early != p[i].Late) continue;
    const SuccessorEntry& e = s.store.Successors[i];
    const WeightEntry& w = s.store.Weights[i];
    for (int32_t j = 0, used = UsedSlots(e); j < used; ++j) {
      const int32_t head = std::abs(e.Slot[j]);
      if (head < 1 || head > n) continue;
      // A critical relation joins two critical nodes, and the head's Early equals the tail's Early
      // plus the weight. A node with two or more of these in the shown direction is a fork.
      if (p[head].Early == p[head].Late && p[i].Early + w.Weight[j] == p[head].Early)
        ++count[t.predecessorView ? head : i];
    }
  }
  return CyclicSearch(s, t, forward, [&](int32_t m) { return count[m] >= 2; });
}

bool JumpToLastRelation(const ModelState& s, TableView& t) {
  // With LastRelationTo 0 there is nothing to jump to.
  if (s.result.LastRelationTo == 0) return false;
  return ScrollToTopRow(s, t,
                        t.predecessorView ? s.result.LastRelationTo : s.result.LastRelationFrom);
}

bool JumpToProjectEnd(const ModelState& s, TableView& t) {
  if (s.projectEnd() <= 0) return false;
  const int32_t n = TableNodeCount(s);
  int64_t greatest = 0;
  int32_t target = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int64_t end = s.store.Potentials[i].Early + s.store.Weights[i].Duration;
    // Strict > keeps the lowest node among equal ends. If no end is positive, target stays 0 and
    // the table scrolls to the top.
    if (end > greatest) {
      greatest = end;
      target = i;
    }
  }
  return ScrollToTopRow(s, t, target);
}

}  // namespace veskgen
