/*
 * Counts the durations and lags of a network into LagFigures, taking it either as the solver
 * instance built from the model or as a relation graph read from a file. Both overloads feed one
 * Tally activity by activity and then close it with End.
 */
#include "instance/LagFigures.h"

#include <algorithm>

#include "analysis/RelationGraph.h"
#include "instance/SolverInstance.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

class Tally {
 public:
  explicit Tally(LagFigures& f) : f_(f) {}
  void Activity(int64_t duration) {
    // The first activity sets both bounds, because the fields start at 0.
    f_.durationMin = f_.activities == 0 ? duration : std::min(f_.durationMin, duration);
    f_.durationMax = f_.activities == 0 ? duration : std::max(f_.durationMax, duration);
    ++f_.activities;
    sum_ += duration;
  }
  void Lag(int64_t lag, int64_t tailDuration) {
    ++f_.relations;
    if (lag == 0) {
      ++f_.zero;
    } else if (lag > 0) {
      ++f_.positive;
      // A positive lag is counted as finish-to-start when it equals the tail's duration.
      f_.finishStart += lag == tailDuration ? 1 : 0;
    } else {
      ++f_.maximum;
    }
  }
  void End() {
    // With no activities the mean stays 0.
    f_.durationMean = f_.activities > 0 ? static_cast<double>(sum_) / f_.activities : 0;
  }

 private:
  LagFigures& f_;
  int64_t sum_ = 0;
};

}  // namespace

LagFigures LagFiguresOf(const ModelState& state) {
  LagFigures f;
  Tally tally(f);
  const SolverInstance instance(state, nullptr);
  SolverArc arcs[MaxSuccessors];
  for (int32_t j = 1; j <= instance.Activities(); ++j) {
    const int64_t d = instance.Duration(j);
    tally.Activity(d);
    const int32_t count = instance.Successors(j, arcs);
    for (int32_t i = 0; i < count; ++i) tally.Lag(arcs[i].lag, d);
  }
  tally.End();
  return f;
}

LagFigures LagFiguresOf(const RelationGraph& graph) {
  LagFigures f;
  Tally tally(f);
  for (int32_t j = 1; j <= graph.nodes; ++j) {
    // Activities beyond the duration vector's end read as 0.
    const int64_t d = static_cast<size_t>(j) < graph.duration.size() ? graph.duration[j] : 0;
    tally.Activity(d);
    // The relations of j are stored at first[j] .. first[j + 1] - 1.
    for (int64_t i = graph.first[j]; i < graph.first[j + 1]; ++i) tally.Lag(graph.weight[i], d);
  }
  tally.End();
  return f;
}

}  // namespace veskgen
