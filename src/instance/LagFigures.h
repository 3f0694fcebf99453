// The durations and lags of an instance as its solver files give them, so that a set made here
// and a published one read from its ".sch" files can be held side by side: the duration range
// and mean, and how the relations between activities (one per ordered pair, the largest lag,
// as SolverInstance gives them; the dummies' arcs not counted) divide into zero lags, positive
// lags and maximum lags (negative), with the finish-to-start ones (a positive lag equal to the
// predecessor's duration). One pass, O(nodes + relations).
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;
struct RelationGraph;

struct LagFigures {
  int32_t activities = 0;
  int64_t durationMin = 0;  // 0 without activities
  int64_t durationMax = 0;
  double durationMean = 0;
  int64_t relations = 0;
  int64_t zero = 0;
  int64_t positive = 0;
  int64_t maximum = 0;
  int64_t finishStart = 0;  // among the positive ones

  double Share(int64_t part) const {
    return relations > 0 ? static_cast<double>(part) / static_cast<double>(relations) : 0;
  }
};

// The network on show, as the .sch writer writes it.
LagFigures LagFiguresOf(const ModelState& state);
// A network read from a file, as read (durations 0 where it has none).
LagFigures LagFiguresOf(const RelationGraph& graph);

}  // namespace veskgen
