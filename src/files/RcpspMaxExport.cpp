#include "files/RcpspMaxExport.h"

#include <cstdlib>

#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// The most one activity line of a real node takes: "j 1 s", 16 relations and the end as
// successors, each lag in brackets; every number at most 11 characters.
constexpr size_t kActivityLineRoom = 3 * 12 + 2 + (MaxSuccessors + 1) * (12 + 14);

}  // namespace

void EmitRcpspMax(LineSink& sink, const ModelState& state) {
  sink.UseLfLineEnds();
  const NetworkStore& store = state.store;
  const int32_t n = NodesToWrite(state);
  const int32_t end = n + 1;
  LineBuilder line;
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(64);
    out.Int(n);
    out.Text(" 0 0 0");
    out.EndLine();

    // The dummy start: every node follows it with lag 0. One line of about 12 bytes a node,
    // built outside the sink's buffer when it does not fit.
    out.Room(static_cast<size_t>(n) * (static_cast<size_t>(DecimalLength(end)) + 5) + 64);
    out.Text("0 1 ");
    out.Int(n);
    for (int32_t j = 1; j <= n; ++j) {
      out.Char(' ');
      out.Int(j);
    }
    for (int32_t j = 1; j <= n; ++j) out.Text(" [0]");
    out.EndLine();

    out.Room(kActivityLineRoom);
    for (int32_t j = 1; j <= n; ++j) {
      const SuccessorEntry& successors = store.Successors[j];
      const WeightEntry& weights = store.Weights[j];
      out.Int(j);
      out.Text(" 1 ");
      out.Int(successors.Count + 1);
      for (int32_t k = 0; k < successors.Count; ++k) {
        out.Char(' ');
        out.Int(std::abs(successors.Slot[k]));
      }
      out.Char(' ');
      out.Int(end);
      for (int32_t k = 0; k < successors.Count; ++k) {
        out.Text(" [");
        out.Int(weights.Weight[k]);
        out.Char(']');
      }
      out.Text(" [");
      out.Int(weights.Duration);
      out.Char(']');
      out.EndLine();
    }
    out.Int(end);
    out.Text(" 1 0");
    out.EndLine();

    out.Text("0 1 0");
    out.EndLine();
    for (int32_t j = 1; j <= n; ++j) {
      out.Int(j);
      out.Text(" 1 ");
      out.Int(store.Weights[j].Duration);
      out.EndLine();
    }
    out.Int(end);
    out.Text(" 1 0");
    out.EndLine();
    // The resource capacities: none.
    out.EndLine();
  });
}

bool WriteRcpspMaxFile(const ModelState& state, const std::string& path) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitRcpspMax(sink, state);
  sink.Close();
  return true;
}

int64_t RcpspMaxSize(const ModelState& state) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitRcpspMax(sink, state);
  return sink.CountedSize();
}

bool ExportRcpspMax(const ModelState& state) {
  return WriteRcpspMaxFile(state, state.constants.SettingsFileName);
}

void CountRcpspMax(ModelState& state) {
  state.countTotals.Sch = RcpspMaxSize(state);
}

}  // namespace veskgen
