#include "model/RunReport.h"

#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen {

namespace {

std::string QuotedName(const ModelState& s, int32_t id) {
  std::string text(1, '"');
  text += NodeName(s.result.NameWidth, id);
  text += '"';
  return text;
}

}  // namespace

std::string PositiveLoopText(const RunSummary& summary) {
  // noPositiveLoop decides first; the unchecked flag only chooses between the other two texts.
  if (summary.noPositiveLoop) return "No pos.loop";
  return summary.positiveLoopUnchecked ? "Pos.loop not checked" : "Pos.loop suspected";
}

void BuildRunReport(ModelState& s) {
  RunSummary& sum = s.summary;
  // The reset comes before the trial check, so a run without trials gets a zeroed summary while
  // its report lines stay as they were.
  sum = RunSummary{};
  const int32_t n = s.N();
  if (s.result.TrialCount <= 0) return;

  // The one source and the one sink are named on line 3 when they are unique.
  int32_t sourceNode = 0;
  int32_t sinkNode = 0;
  if (n > 0 && s.E() > 0) {
    const NetworkStore& store = s.store;
    sum.seed = s.settings.RandomSeed;
    sum.trunk = s.settings.Trunk;
    sum.cutUp = s.settings.CutUp;
    sum.nodes = n;
    for (int32_t u = 1; u <= n; ++u) {
      const SuccessorEntry& succ = store.Successors[u];
      const WeightEntry& wt = store.Weights[u];
      sum.edges += succ.Count;
      for (int32_t k = 0; k < succ.Count; ++k) {
        // A negative slot id marks a maximum-type relation, and the report counts it as a negative
        // edge.
        sum.negativeEdges += succ.Slot[k] < 0;
        sum.zeroEdges += wt.Weight[k] == 0;
      }
      if (store.PredecessorCount[u] == 0) {
        ++sum.sources;
        sourceNode = u;
      }
      if (store.SuccessorCount[u] == 0) {
        ++sum.sinks;
        sinkNode = u;
      }
    }
    sum.bandits = s.result.BanditCount;
    // No positive loop is reported when there is no backward relation, or when the potentials
    // produced maxEarly > 0.
    sum.noPositiveLoop = !s.result.HasBackwardRelation || s.maxEarly() > 0;
    // Passes beyond the bound mean the loop was found before the key came.
    sum.positiveLoopUnchecked = !sum.noPositiveLoop && s.flags.potentialsStarted &&
                                s.flags.potentialsAborted &&
                                s.potentials.potentialPasses <= s.potentials.trialBound;
  }

  auto& lines = s.report.lines;
  // E.g. 1234 nodes and 5678 edges give "1.234 nodes; 5.678 edges ( 0 negative, 12 zero )".
  lines[1] = Grouped(n) + " nodes; " + Grouped(sum.edges) + " edges ( " +
             Grouped(sum.negativeEdges) + " negative, " + Grouped(sum.zeroEdges) + " zero )";

  std::string& line2 = lines[2];
  line2 = PositiveLoopText(sum);
  if (s.settings.ConnectedForSure) {
    line2 += "; " + Grouped(s.result.SpanningCount) + " spanning edges";
    // The closing edges are the difference of the two counts, e.g. 120 and 100 give " + 20 closing
    // edges".
    if (s.settings.SingleCriticalPath && s.result.SpanningAndClosingCount > 0)
      line2 += " + " + Grouped(s.result.SpanningAndClosingCount - s.result.SpanningCount) +
               " closing edges";
  }

  std::string& line3 = lines[3];
  if (sum.sources == 0)
    line3 = "No source; ";
  else if (sum.sources == 1)
    line3 = "1 source (" + QuotedName(s, sourceNode) + "); ";
  else
    line3 = Grouped(sum.sources) + " sources; ";
  if (sum.sinks == 0)
    line3 += "no sink";
  else if (sum.sinks == 1)
    line3 += "1 sink (" + QuotedName(s, sinkNode) + ")";
  else
    line3 += Grouped(sum.sinks) + " sinks";
  // The ID range names node n, the highest id.
  line3 += "; ID range: " + QuotedName(s, n);

  std::string& line4 = lines[4];
  line4 = "Runtime: " + Grouped(s.result.RuntimeMs) + " [msec]; " + Grouped(s.result.TrialCount) +
          " trials";
  // With potentials, the maximum and project end are shown; after an aborted calculation, passes
  // over bandits; otherwise the bandit count, where only counts above 1 take the plural ("0
  // bandit", "2 bandits").
  if (s.maxEarly() > 0) {
    line4 += "; TPMax: " + Grouped(s.maxEarly()) + " ( " + Grouped(s.projectEnd()) + " )";
  } else if (s.flags.potentialsStarted && s.flags.potentialsAborted) {
    line4 +=
        "; Calc.aborted at " + Grouped(s.potentials.potentialPasses) + "/" + Grouped(sum.bandits);
  } else {
    line4 += "; " + Grouped(sum.bandits) + " bandit";
    if (sum.bandits > 1) line4 += "s";
  }
}

}  // namespace veskgen
