/*
 * Emits the MFW settings lines and the A0 matrix into a LineSink. The settings come from the
 * state's NetworkSettings, with a few items written as fixed text. The matrix walks the store's
 * successor and weight rows of nodes 1..NodesToWrite through a line layout, and line serves as
 * scratch between lines.
 */
#include "files/MfwExport.h"

#include <cstdlib>

#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

void EmitMfwSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line) {
  const GeneratorSettings& s = state.NetworkSettings();
  line = "UpperTriangleCoding=";
  AppendBool(line, s.UpperTriangleCoding);
  line += "; NoNegativeWeights=";
  AppendBool(line, s.NoNegativeWeights);
  line += "; ConnectedForSure=";
  AppendBool(line, s.ConnectedForSure);
  line += "; KeepRandomSeed=true";
  sink.EmitLine(line);

  line = "RandomSeed=";
  AppendInt(line, s.RandomSeed);
  line += "; ManualDataAccess=true";
  sink.EmitLine(line);

  sink.EmitLine("Scheme=DiGr; TestSizing=Custom; TestCycles=1");

  line = "NumberOfNodes=";
  AppendInt(line, s.NumberOfNodes);
  line += "; NumberOfEdges=";
  AppendInt(line, s.NumberOfEdges);
  line += "; RateOfNegative=";
  AppendInt(line, s.RateOfNegative);
  line += "; RangeOfWeight=";
  AppendInt(line, s.RangeOfWeight);
  sink.EmitLine(line);

  line = "SkipFW=true; SingleCP=";
  AppendBool(line, s.SingleCriticalPath);
  line += "; Show=GR";
  sink.EmitLine(line);
}

void EmitA0Matrix(LineSink& sink, const ModelState& state, LineBuilder& line) {
  const NetworkStore& store = state.store;
  const int32_t n = NodesToWrite(state);
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(MaxSuccessors * 64);
    for (int32_t i = 1; i <= n; ++i) {
      const SuccessorEntry& successors = store.Successors[i];
      const WeightEntry& weights = store.Weights[i];
      const int32_t count = successors.Count;
      for (int32_t k = 1; k <= count; ++k) {
        out.Text("A0[");
        out.Int(i);
        out.Char(',');
        // std::abs drops any sign a slot carries, so only the node number goes into the index.
        out.Int(std::abs(successors.Slot[k - 1]));
        out.Text("]=");
        out.Int(weights.Weight[k - 1]);
        // Item ten always ends its line, and the check after the loop then adds no second end.
        if (k == 10) {
          out.EndLine();
        } else if (k < count) {
          out.Text("; ");
        }
      }
      // A node with fewer than ten items ends its line after its last one, and a node with none
      // writes an empty line. For example, three relations give "A0[1,2]=5; A0[1,4]=-3;
      // A0[1,7]=2".
      if (count != 10) out.EndLine();
    }
  });
}

}  // namespace veskgen
