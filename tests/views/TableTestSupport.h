// Shared set-up of the table tests: a RecordingCanvas (8 px a character, 12 px a line, so the
// probe gives colWidth 44, rowHeight 16, cellWidth 88, headRowHeight 24) and anchors that put
// the frame at (8, 38), so gridLeft = 184 and gridTop = 86.
#pragma once

#include <string>

#include "support/HandNetwork.h"
#include "support/RecordingCanvas.h"
#include "views/TableView.h"

namespace veskgen::testing {

// A network of n nodes without relations, finished and with potentials started, so that the
// table is on show and clicks act.
inline void MakeNetwork(ModelState& s, int32_t n) {
  StartNetwork(s, n);
  s.result.NameWidth = 3;
  s.flags = RunFlags{};
  s.flags.generationStarted = true;
  s.flags.generationFinished = true;
  s.flags.potentialsStarted = true;
}

inline void SetNodePotentials(ModelState& s, int32_t v, int64_t early, int64_t late) {
  s.store.Potentials[v] = {early, late};
}

inline constexpr int32_t kGridLeft = 184, kGridTop = 86, kCell = 88, kRow = 16, kCol = 44;

// Anchors for a table of the given relation columns and rows.
inline TableAnchors AnchorsFor(int32_t cols, int32_t rows) {
  TableAnchors a;
  a.exportLeft = 8;
  a.exportTop = 10;
  a.exportHeight = 20;
  a.edgesLeft = 100;
  a.edgesTop = 400;
  a.edgesWidth = 50;
  a.clientWidth = kGridLeft + cols * kCell + 3;
  a.clientHeight = kGridTop + rows * kRow + 5;
  return a;
}

// The text drawn with its top-left corner inside the rectangle, or nullptr.
inline const DrawOp* TextIn(const RecordingCanvas& c, int32_t x1, int32_t y1, int32_t x2,
                            int32_t y2) {
  const DrawOp* found = nullptr;
  for (const auto& op : c.ops)
    if (op.kind == DrawOp::Text && op.x1 >= x1 && op.x1 < x2 && op.y1 >= y1 && op.y1 < y2)
      found = &op;
  return found;
}

// The text of relation cell (row r, column k), "" when the cell shows none.
inline const DrawOp* CellOp(const RecordingCanvas& c, int32_t r, int32_t k) {
  const int32_t left = kGridLeft + (k - 1) * kCell, top = kGridTop + (r - 1) * kRow;
  return TextIn(c, left, top, left + kCell, top + kRow);
}
inline std::string CellText(const RecordingCanvas& c, int32_t r, int32_t k) {
  const DrawOp* op = CellOp(c, r, k);
  return op ? op->text : std::string();
}

// The text of left column col (0 Early, 1 Late, 2 Name, 3 Time) in row r.
inline const DrawOp* LabelOp(const RecordingCanvas& c, int32_t r, int32_t col) {
  const int32_t left = 8 + col * kCol, top = kGridTop + (r - 1) * kRow;
  return TextIn(c, left, top, left + kCol, top + kRow);
}

}  // namespace veskgen::testing
