#include "files/RcpspMaxExport.h"

#include <string>

#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "instance/SolverInstance.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// The most one activity line of a real node takes: "j 1 s", 16 relations and the end as
// successors, each lag in brackets; every number at most 11 characters.
constexpr size_t kActivityLineRoom = 3 * 12 + 2 + (MaxSuccessors + 1) * (12 + 14);

}  // namespace

void EmitRcpspMax(LineSink& sink, const ModelState& state, const ResourceAssignment* resources) {
  sink.UseLfLineEnds();
  const SolverInstance instance(state, resources);
  const int32_t n = instance.Activities();
  const int32_t end = n + 1;
  const int32_t k = instance.Resources();
  // " 0" for every resource, the dummies' demands.
  const std::string noDemands = [&] {
    std::string text;
    for (int32_t r = 0; r < k; ++r) text += " 0";
    return text;
  }();
  LineBuilder line;
  SolverArc arcs[MaxSuccessors];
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
      const int32_t count = instance.Successors(j, arcs);
      out.Int(j);
      out.Text(" 1 ");
      out.Int(count + 1);
      for (int32_t i = 0; i < count; ++i) {
        out.Char(' ');
        out.Int(arcs[i].to);
      }
      out.Char(' ');
      out.Int(end);
      for (int32_t i = 0; i < count; ++i) {
        out.Text(" [");
        out.Int(arcs[i].lag);
        out.Char(']');
      }
      out.Text(" [");
      out.Int(instance.Duration(j));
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
      out.Int(instance.Duration(j));
      instance.ForEachDemand(j, [&](int32_t, int32_t demand) {
        out.Char(' ');
        out.Int(demand);
      });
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
      out.Int(instance.Capacity(r));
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
