/*
 * Draws the relation table on a canvas the caller passes in, piece by piece as a TableParts set
 * selects. RedrawTableView is the entry point. When the frame is selected, LayoutTable measures
 * the geometry and clears the frame, and the legend and statistics panel are drawn. In the
 * predecessor view the cell window is then rebuilt. DrawTable draws the selected labels, and
 * DrawCells draws the relation cells. The geometry is measured at font size 8, so each drawer sets
 * that size again. All cell text is built in a fixed stack buffer.
 */
#include "views/TableView.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "model/NodeNames.h"

namespace veskgen {

namespace {

// Shown instead of text that would not leave a pixel free on each side of its cell.
constexpr std::string_view kOverflow = "####";

// Small stack text for the hot drawing loops.
struct CellText {
  // Sized well above the longest int64 (20 characters); Name's length comes from NodeNameTo.
  char data[48];
  int len = 0;
  std::string_view view() const { return {data, static_cast<size_t>(len)}; }
  void Number(int64_t value) {
    // Appends after the current text, so calls chain: "12." followed by Number(7) gives "12.7",
    // with len 4, the end pointer minus data.
    len = static_cast<int>(std::to_chars(data + len, data + sizeof data, value).ptr - data);
  }
  void Char(char c) { data[len++] = c; }
  void Name(int32_t width, int32_t id) { len += NodeNameTo(data + len, width, id); }
};

// Text centred in [left, left + width) at y.
void Centred(Canvas& c, int32_t left, int32_t width, int32_t y, std::string_view text) {
  // A text wider than width gives a negative offset and spills over both edges.
  c.TextOut(left + (width - c.TextWidth(text)) / 2, y, text);
}

// Text centred in [left, left + width), or "####" when wider than width - 2.
void CentredOrOverflow(Canvas& c, int32_t left, int32_t width, int32_t y, std::string_view text) {
  int32_t w = c.TextWidth(text);
  // Example: width 40 and text width 39 > 38, so "####" is drawn.
  if (w > width - 2) {
    text = kOverflow;
    w = c.TextWidth(text);
  }
  c.TextOut(left + (width - w) / 2, y, text);
}

// One of the four left heading cells, spanning both heading rows. The +1 on the right and bottom
// lets neighbouring frames share a line.
void HeadingCell(const TableView& t, Canvas& c, int32_t column, std::string_view text, Rgb colour) {
  const int32_t left = t.frameLeft + column * t.colWidth;
  const int32_t height = 2 * t.headRowHeight;
  c.Rectangle(left, t.frameTop, left + t.colWidth + 1, t.frameTop + height + 1);
  c.SetFontColour(colour);
  c.TextOut(left + (t.colWidth - c.TextWidth(text)) / 2,
            t.frameTop + (height - c.TextHeight(text)) / 2, text);
}

void DrawHeadings(const ModelState& s, const TableView& t, Canvas& c) {
  // Early/Late are shown only once potentials exist; otherwise the same two columns show counts
  // and levels, matching DrawRowLabels.
  const bool potentials = s.maxEarly() > 0;
  HeadingCell(t, c, 0, potentials ? "Early" : "Pred.Suc", potentials ? kNavy : kBlack);
  HeadingCell(t, c, 1, potentials ? "Late" : "Level", potentials ? kGreen : kBlack);
  HeadingCell(t, c, 2, "Name", kBlack);
  HeadingCell(t, c, 3, "Time", kBlack);
  const int32_t width = t.visibleCols * t.cellWidth;
  // The title band takes only the first heading row; DrawColumnNumbers fills the second.
  c.Rectangle(t.gridLeft, t.frameTop, t.gridLeft + width + 1, t.frameTop + t.headRowHeight + 1);
  const std::string_view title =
      t.predecessorView ? "Predecessors ( SS equivalent )" : "Successors ( SS equivalent )";
  c.TextOut(t.gridLeft + (width - c.TextWidth(title)) / 2,
            t.frameTop + (t.headRowHeight - c.TextHeight(title)) / 2, title);
}

void DrawColumnNumbers(const TableView& t, Canvas& c) {
  c.SetFontColour(kBlack);
  const int32_t top = t.frameTop + t.headRowHeight;
  // Centred on the probe height, not the text's own height, so every number sits on one line.
  const int32_t textY = top + (t.headRowHeight - t.probeHeight) / 2;
  for (int32_t k = 1; k <= t.visibleCols; ++k) {
    const int32_t left = t.gridLeft + (k - 1) * t.cellWidth;
    c.Rectangle(left, top, left + t.cellWidth + 1, top + t.headRowHeight + 1);
    CellText text;
    // Numbers count the columns scrolled past: with firstCol 3, the first visible column reads 4.
    text.Number(static_cast<int64_t>(t.firstCol) + k);
    Centred(c, left, t.cellWidth, textY, text.view());
  }
}

// The name cell of node v in the row whose top is y: frame, red inner frame for the node that
// ends the project, name.
void NameCell(const ModelState& s, const TableView& t, Canvas& c, int32_t v, int32_t y,
              int32_t textY) {
  const int32_t left = t.frameLeft + 2 * t.colWidth, right = left + t.colWidth;
  c.Rectangle(left, y, right + 1, y + t.rowHeight + 1);
  // The projectEndNode > 0 test keeps node 0 from ever matching.
  if (s.potentials.projectEndNode > 0 && v == s.potentials.projectEndNode) {
    c.SetPenColour(kRed);
    c.Rectangle(left + 1, y + 1, right, y + t.rowHeight);
    c.SetPenColour(kBlack);
  }
  CellText name;
  name.Name(s.result.NameWidth, v);
  Centred(c, left, t.colWidth, textY, name.view());
}

void DrawRowLabels(const ModelState& s, const TableView& t, Canvas& c) {
  const bool potentials = s.maxEarly() > 0;
  const int32_t col1 = t.frameLeft, col2 = col1 + t.colWidth, col4 = col1 + 3 * t.colWidth;
  // Row r shows node firstRow + r, as in DrawCells and BuildPredecessorWindow.
  for (int32_t r = 1; r <= t.visibleRows; ++r) {
    const int32_t v = t.firstRow + r;
    const int32_t y = t.gridTop + (r - 1) * t.rowHeight;
    const int32_t textY = y + (t.rowHeight - t.probeHeight) / 2;
    const int32_t bottom = y + t.rowHeight + 1;

    c.Rectangle(col1, y, col2 + 1, bottom);
    if (potentials) {
      const PotentialEntry& p = s.store.Potentials[v];
      // A node with no slack (Early == Late) is red in both columns.
      const bool critical = p.Early == p.Late;
      CellText early;
      early.Number(p.Early);
      c.SetFontColour(critical ? kRed : kNavy);
      CentredOrOverflow(c, col1, t.colWidth, textY, early.view());
      c.Rectangle(col2, y, col2 + t.colWidth + 1, bottom);
      CellText late;
      late.Number(p.Late);
      c.SetFontColour(critical ? kRed : kGreen);
      CentredOrOverflow(c, col2, t.colWidth, textY, late.view());
    } else {
      c.SetFontColour(kBlack);
      CellText counts;
      counts.Number(s.store.PredecessorCount[v]);
      counts.Char('.');
      // Remembers the length up to the dot. If "123.456" is too wide, it is cut back to "123.",
      // keeping the predecessor count.
      const int predecessorsOnly = counts.len;
      counts.Number(s.store.SuccessorCount[v]);
      if (c.TextWidth(counts.view()) > t.colWidth - 2) counts.len = predecessorsOnly;
      Centred(c, col1, t.colWidth, textY, counts.view());
      c.Rectangle(col2, y, col2 + t.colWidth + 1, bottom);
      CellText level;
      level.Number(s.store.Layout[v].Level);
      Centred(c, col2, t.colWidth, textY, level.view());
    }
    c.SetFontColour(kBlack);
    NameCell(s, t, c, v, y, textY);
    c.Rectangle(col4, y, col4 + t.colWidth + 1, bottom);
    CellText duration;
    duration.Number(s.store.Weights[v].Duration);
    Centred(c, col4, t.colWidth, textY, duration.view());
  }
}

}  // namespace

int32_t TableNodeCount(const ModelState& s) {
  // A negative N gives 0, and an N beyond the store's capacity gives the capacity, so row indices
  // stay inside the store.
  return std::clamp(s.N(), 0, s.store.Capacity());
}

void RedrawTableView(Canvas& c, const ModelState& s, TableView& t, const TableAnchors& a,
                     TableParts parts) {
  if (Selects(parts, TableParts::FramePanels)) {
    // The table starts below the Export button, with a gap equal to the button's left offset, and
    // runs to the client's right and bottom.
    LayoutTable(s, t, c, a.exportLeft, a.exportTop + a.exportHeight + a.exportLeft, a.clientWidth,
                a.clientHeight);
    const bool network = s.result.TrialCount > 0;
    DrawLegend(c, t.panels, a.edgesLeft + 2 * a.edgesWidth, a.edgesTop - 8, network);
    DrawStatisticsPanel(c, t.panels, s, network);
  }
  // Built after the layout so that the cells match the rows and columns being drawn.
  if (t.predecessorView) BuildPredecessorWindow(s, t);
  // The frame and panels may already be drawn at this point; only the table contents wait for
  // TableAvailable.
  if (!s.TableAvailable()) return;
  DrawTable(c, s, t,
            parts & (TableParts::Headings | TableParts::ColumnNumbers | TableParts::RowLabels));
  if (Selects(parts, TableParts::Cells)) DrawCells(c, s, t);
}

void LayoutTable(const ModelState& s, TableView& t, Canvas& c, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  t.frameLeft = left;
  t.frameTop = top;
  t.frameRight = right;
  t.frameBottom = bottom;
  c.SetFontSize(8);
  // Example: a probe 40 wide and 12 high gives colWidth 44, rowHeight 16, cellWidth 88,
  // headRowHeight 24, gridLeft left + 176 and gridTop top + 48.
  t.colWidth = c.TextWidth(TableView::probe) + 4;
  t.probeHeight = c.TextHeight(TableView::probe);
  t.rowHeight = t.probeHeight + 4;
  t.cellWidth = 2 * t.colWidth;
  t.headRowHeight = (3 * t.rowHeight) / 2;
  t.gridLeft = left + 4 * t.colWidth;
  t.gridTop = top + 2 * t.headRowHeight;

  // At least one column even without room, at most 16.
  t.visibleCols = std::clamp((right - t.gridLeft) / t.cellWidth, 1, kMaxTableCols);
  t.maxFirstCol = std::max(0, kMaxTableCols - t.visibleCols);
  const int32_t n = TableNodeCount(s);
  // Space gives at least one row, but the node count can bring it down to 0. Example: room for 30
  // rows with 10 nodes gives 10 rows and maxFirstRow 0.
  t.visibleRows =
      std::min(std::min(std::max((bottom - t.gridTop) / t.rowHeight, 1), n), kMaxTableRows);
  t.maxFirstRow = std::max(0, n - t.visibleRows);
  // Scrolling is pulled back so the window ends at the last column or node. With no nodes,
  // firstRow becomes 0.
  if (t.firstCol + t.visibleCols > kMaxTableCols) t.firstCol = kMaxTableCols - t.visibleCols;
  if (t.firstRow + t.visibleRows > n) t.firstRow = n - t.visibleRows;

  c.SetPenStyle(PenStyle::Solid);
  c.SetPenWidth(1);
  c.SetPenMode(PenMode::Copy);
  c.SetPenColour(kSilver);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(kSilver);
  // Silver fill over the whole frame, right and bottom edges included, clears what was drawn
  // before. The pen, brush and font are then left as the drawers expect.
  c.Rectangle(left, top, right + 1, bottom + 1);
  c.SetBrushColour(kWhite);
  c.SetPenColour(kBlack);
  c.SetFontColour(kBlack);
}

void DrawTable(Canvas& c, const ModelState& s, TableView& t, TableParts parts) {
  // Other drawings share this canvas; the geometry was measured in this font and state.
  c.SetFontSize(8);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(kWhite);
  c.SetPenColour(kBlack);
  if (Selects(parts, TableParts::Headings)) DrawHeadings(s, t, c);
  if (Selects(parts, TableParts::ColumnNumbers)) DrawColumnNumbers(t, c);
  if (Selects(parts, TableParts::RowLabels)) DrawRowLabels(s, t, c);
  c.SetFontColour(kBlack);
}

void DrawCells(Canvas& c, const ModelState& s, TableView& t) {
  c.SetFontSize(8);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetPenColour(kBlack);
  // Class colours need both a trial and potentials; otherwise one black font serves every cell.
  const bool potentials = s.result.TrialCount > 0 && s.maxEarly() > 0;
  if (!potentials) c.SetFontColour(kBlack);
  const int32_t lastFrom = s.result.LastRelationFrom, lastTo = s.result.LastRelationTo;

  for (int32_t r = 1; r <= t.visibleRows; ++r) {
    const int32_t v = t.firstRow + r;
    const int32_t top = t.gridTop + (r - 1) * t.rowHeight;
    const int32_t bottom = top + t.rowHeight;
    const int32_t textY = top + (t.rowHeight - t.probeHeight) / 2;
    const SuccessorEntry& successors = s.store.Successors[v];
    const WeightEntry& weights = s.store.Weights[v];
    for (int32_t k = 1; k <= t.visibleCols; ++k) {
      int32_t other = 0, weight = 0, tail = 0, head = 0;
      // The predecessor window already holds the tail and weight for row r and column k, so this
      // node v is the head.
      if (t.predecessorView) {
        other = t.predecessorWindow[r][k].node;
        weight = t.predecessorWindow[r][k].weight;
        tail = other;
        head = v;
      } else {
        // Column k shows successor slot firstCol + k - 1. Slots past MaxSuccessors stay empty, and
        // the sign of the stored id is dropped for display.
        const int32_t slot = t.firstCol + k - 1;
        if (slot < MaxSuccessors) {
          other = std::abs(successors.Slot[slot]);
          weight = weights.Weight[slot];
        }
        tail = v;
        head = other;
      }
      // lastTo == 0 means there is no last relation to mark.
      const bool highlighted = lastTo != 0 && lastFrom == tail && lastTo == head;
      c.SetBrushColour(other != 0 && isBandit(s, weight) ? BanditColour : kWhite);
      if (potentials && other != 0) {
        const int32_t code = ClassifyRelation(s, tail, head, weight);
        if (IsClassCode(code)) c.SetFontColour(ClassColour(code));
      }
      const int32_t left = t.gridLeft + (k - 1) * t.cellWidth;
      const int32_t right = left + t.cellWidth;
      c.Rectangle(left, top, right + 1, bottom + 1);
      if (highlighted) {
        // The marking frame takes the current font colour, so it matches the relation's class
        // colour.
        c.SetPenColour(c.FontColour());
        c.Rectangle(left + 1, top + 1, right, bottom);
        c.SetPenColour(kBlack);
      }
      c.SetBrushColour(kWhite);
      if (other != 0) {
        CellText text;
        text.Name(s.result.NameWidth, other);
        // Name then weight: a weight of 5 gives "A+5", -2 gives "A-2" (the sign comes from
        // to_chars), and 0 gives the name alone.
        if (weight > 0) text.Char('+');
        if (weight != 0) text.Number(weight);
        CentredOrOverflow(c, left, t.cellWidth, textY, text.view());
      }
    }
  }
  // Leaves the canvas as the other drawers on this surface expect.
  c.SetFontColour(kBlack);
  c.SetBrushColour(kWhite);
}

void BuildPredecessorWindow(const ModelState& s, TableView& t) {
  // Cleared first, so rows and columns beyond the data read as node 0, an empty cell.
  for (auto& row : t.predecessorWindow) row.fill(PredecessorCell{});
  const int32_t n = TableNodeCount(s);
  const int32_t firstNode = t.firstRow + 1;
  // The last node is limited by the visible rows, the 50-row array and the node count; the index
  // is refreshed for this range only.
  const int32_t lastNode = std::min(t.firstRow + std::min(t.visibleRows, kMaxTableRows), n);
  if (firstNode > lastNode) return;
  t.predecessorIndex.Refresh(s, firstNode, lastNode);
  const int32_t cols = std::min(t.visibleCols, kMaxTableCols);
  for (int32_t d = firstNode; d <= lastNode; ++d) {
    const auto list = t.predecessorIndex.Of(d);
    auto& row = t.predecessorWindow[d - t.firstRow];
    row[0].node = static_cast<int32_t>(list.size());
    // Example: firstCol 2, 5 columns and 9 predecessors fill columns 1..5 from predecessors 3..7.
    // With 4 predecessors, only columns 1..2 are filled. The bound is computed in 64 bits.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(list.size()),
                                          static_cast<int64_t>(t.firstCol) + cols);
    for (int64_t f = static_cast<int64_t>(t.firstCol) + 1; f <= end; ++f) {
      const PredecessorRef ref = PredecessorIndex::Decode(list[f - 1]);
      // The weight is read from the tail's own slot that holds this relation.
      row[f - t.firstCol] = {ref.tail, s.store.Weights[ref.tail].Weight[ref.slot]};
    }
  }
}

void DrawNameCell(Canvas& c, const ModelState& s, TableView& t, int32_t node, bool pressed) {
  // Nodes outside 1..TableNodeCount have no row.
  if (node < 1 || node > TableNodeCount(s)) return;
  const int32_t r = node - t.firstRow;
  // Only a visible row has a cell to draw; anything else would paint over the window.
  if (r < 1 || r > t.visibleRows) return;
  c.SetFontSize(8);
  c.SetBrushStyle(BrushStyle::Solid);
  // Yellow marks a pressed name; white redraws it released.
  c.SetBrushColour(pressed ? kYellow : kWhite);
  c.SetPenColour(kBlack);
  c.SetFontColour(kBlack);
  const int32_t y = t.gridTop + (r - 1) * t.rowHeight;
  NameCell(s, t, c, node, y, y + (t.rowHeight - t.probeHeight) / 2);
  c.SetBrushColour(kWhite);
}

}  // namespace veskgen
