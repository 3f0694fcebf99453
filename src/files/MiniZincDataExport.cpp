#include "files/MiniZincDataExport.h"

#include "base/Version.h"
#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "instance/SolverInstance.h"
#include "model/ModelState.h"

namespace veskgen {

void EmitMiniZincData(LineSink& sink, const ModelState& state, const SolverFileInputs& inputs) {
  sink.UseLfLineEnds();
  const SolverInstance instance(state, inputs.resources);
  const int32_t n = instance.Activities();
  const int32_t k = instance.Resources();
  const SolverInstance::Totals totals = instance.Count();

  LineBuilder line;
  SolverArc arcs[MaxSuccessors];
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(160);
    out.Text("% RCPSP/max instance made by VeskGen ");
    out.Text(kVersionText);
    out.Text(" from seed ");
    out.Int(state.settings.RandomSeed);
    out.EndLine();
    out.Text("% minizinc --solver gecode share/veskgen/rcpsp-max.mzn THIS.dzn");
    out.EndLine();
    out.Text("n_activities = ");
    out.Int(n);
    out.Char(';');
    out.EndLine();
    out.Text("n_resources = ");
    out.Int(k);
    out.Char(';');
    out.EndLine();
    out.Text("n_relations = ");
    out.Int(totals.pairs);
    out.Char(';');
    out.EndLine();
    out.Text("horizon = ");
    out.Int(totals.horizon);
    out.Char(';');
    out.EndLine();

    out.Text("duration = [");
    out.EndLine();
    for (int32_t j = 1; j <= n; ++j) {
      out.Int(instance.Duration(j));
      out.Char(',');
      out.EndLine();
    }
    out.Text("];");
    out.EndLine();

    out.Room(static_cast<size_t>(k) * 21 + 32);
    out.Text("capacity = [");
    for (int32_t r = 0; r < k; ++r) {
      out.Int(instance.Capacity(r));
      out.Char(',');
    }
    out.Text("];");
    out.EndLine();

    out.Room(static_cast<size_t>(k) * 12 + 64);
    out.Text("demand = array2d(1..");
    out.Int(n);
    out.Text(", 1..");
    out.Int(k);
    out.Text(", [");
    if (k > 0) {
      out.EndLine();
      for (int32_t j = 1; j <= n; ++j) {
        instance.ForEachDemand(j, [&](int32_t, int32_t demand) {
          out.Int(demand);
          out.Char(',');
        });
        out.EndLine();
      }
    }
    out.Text("]);");
    out.EndLine();

    out.Text("relation = array2d(1..");
    out.Int(totals.pairs);
    out.Text(", 1..3, [");
    out.EndLine();
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t count = instance.Successors(j, arcs);
      for (int32_t i = 0; i < count; ++i) {
        out.Int(j);
        out.Char(',');
        out.Int(arcs[i].to);
        out.Char(',');
        out.Int(arcs[i].lag);
        out.Char(',');
        out.EndLine();
      }
    }
    out.Text("]);");
    out.EndLine();
  });
}

bool WriteMiniZincDataFile(const ModelState& state, const std::string& path,
                           const SolverFileInputs& inputs) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitMiniZincData(sink, state, inputs);
  sink.Close();
  return true;
}

int64_t MiniZincDataSize(const ModelState& state, const SolverFileInputs& inputs) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitMiniZincData(sink, state, inputs);
  return sink.CountedSize();
}

}  // namespace veskgen
