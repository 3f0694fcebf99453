// Figures of the statistics panel and the report export, and the histogram of the weights.
// Relation classes tell which time potentials a relation binds; they are Undefined while no
// potentials are present (maxEarly <= 0). ComputeStatistics and ComputeWeightHistogram make a
// few passes over the store and allocate nothing; statistics use Work[0] of the store as
// scratch for marks on the nodes, so its content is lost.
#pragma once

#include <array>
#include <cstdint>

namespace veskgen {

enum RelationClass : int32_t {
  CanBeDeterminant = 0,
  Effectless = 1,
  DeterminantLate = 2,
  DeterminantEarly = 4,
  DeterminantEarlyAndLate = 6,
  Critical = 8,
  Undefined = 16,
};

struct NetworkStatistics {
  int32_t positiveSources = 0;
  int32_t positiveSinks = 0;
  int32_t maxPredecessors = 0;
  int32_t maxSuccessors = 0;
  int32_t maxLinks = 0;
  int32_t upperTriangleEdges = 0;
  int32_t criticalNodes = 0;
  int32_t criticalRelations = 0;
  int32_t effectlessRelations = 0;
  int64_t maxSlack = 0;
  int64_t meanSlack100 = 0;
  bool multipleCriticalPaths = false;
  bool statisticsValid = false;

  bool operator==(const NetworkStatistics&) const = default;
};

struct WeightHistogram {
  std::array<int32_t, 101> bins{};
  int32_t scale = 100;  // the weight that bin 100 stands for
};

struct ModelState;

// The class of the relation u -> v of weight w; constant time, no side effects.
int32_t ClassifyRelation(const ModelState& s, int32_t u, int32_t v, int32_t w);
// |w| > RangeOfWeight. The graph view uses its own, narrower test (w < -RangeOfWeight).
bool isBandit(const ModelState& s, int32_t w);
// Fills s.statistics; without a network (TrialCount < 1) only clears statisticsValid.
void ComputeStatistics(ModelState& s);
// Fills s.histogram from the weights of a finished network; all zero bins otherwise.
void ComputeWeightHistogram(ModelState& s);
// BuildRunReport, ComputeStatistics and ComputeWeightHistogram: three read-only passes whose
// results are apart, so the report and the histogram go to a helper thread when that pays.
void ComputeRunFigures(ModelState& s);

}  // namespace veskgen
