// Figures of the statistics panel and the report export, and the histogram of the weights.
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
};

struct WeightHistogram {
  std::array<int32_t, 101> bins{};
  int32_t scale = 100;  // the weight that bin 100 stands for
};

}  // namespace veskgen
