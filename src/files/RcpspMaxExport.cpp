#include "files/RcpspMaxExport.h"

#include <cstdlib>
#include <string>

#include "instance/Resources.h"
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

void EmitRcpspMax(LineSink& sink, const ModelState& state, const ResourceAssignment* resources) {
  sink.UseLfLineEnds();
  const NetworkStore& store = state.store;
  const int32_t n = NodesToWrite(state);
  const int32_t end = n + 1;
  const int32_t k = resources != nullptr ? resources->resources : 0;
  const size_t m = k > 0 ? static_cast<size_t>(resources->perActivity) : 0;
  // " 0" for every resource, the dummies' demands.
  const std::string noDemands = [&] {
    std::string text;
    for (int32_t r = 0; r < k; ++r) text += " 0";
    return text;
  }();
  LineBuilder line;
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(64);
    out.Int(n);
    out.Char(' ');
    out.Int(k);
    out.Text(" 0 0");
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

    out.Room(3 * 12 + static_cast<size_t>(k) * 12);
    out.Text("0 1 0");
    out.Text(noDemands);
    out.EndLine();
    for (int32_t j = 1; j <= n; ++j) {
      out.Int(j);
      out.Text(" 1 ");
      out.Int(store.Weights[j].Duration);
      if (k > 0) {
        // The uses of j in ascending resource order, a 0 for every resource between them.
        const bool held = j <= resources->nodes;
        size_t i = held ? static_cast<size_t>(j - 1) * m : 0;
        const size_t last = held ? i + m : 0;
        for (int32_t r = 0; r < k; ++r) {
          out.Char(' ');
          if (i < last && resources->resource[i] == r) {
            out.Int(resources->demand[i]);
            ++i;
          } else {
            out.Char('0');
          }
        }
      }
      out.EndLine();
    }
    out.Int(end);
    out.Text(" 1 0");
    out.Text(noDemands);
    out.EndLine();
    // The resource capacities, none without resources.
    out.Room(static_cast<size_t>(k) * 21 + 8);
    for (int32_t r = 0; r < k; ++r) {
      if (r > 0) out.Char(' ');
      out.Int(resources->capacity[static_cast<size_t>(r)]);
    }
    out.EndLine();
  });
}

bool WriteRcpspMaxFile(const ModelState& state, const std::string& path,
                       const ResourceAssignment* resources) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitRcpspMax(sink, state, resources);
  sink.Close();
  return true;
}

int64_t RcpspMaxSize(const ModelState& state, const ResourceAssignment* resources) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitRcpspMax(sink, state, resources);
  return sink.CountedSize();
}

bool ExportRcpspMax(const ModelState& state) {
  return WriteRcpspMaxFile(state, state.constants.SettingsFileName);
}

void CountRcpspMax(ModelState& state) {
  state.countTotals.Sch = RcpspMaxSize(state);
}

}  // namespace veskgen
