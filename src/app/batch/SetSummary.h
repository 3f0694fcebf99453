// The summary of a set: one row per cell of the design with its --set values, the number of
// instances made, the shares with a positive cycle and with a suspected positive loop, the
// share with a resource conflict among those where it was looked for, and the mean, sample
// standard deviation (n - 1 in the denominator), least and largest value of relations,
// project_end (over the instances without a positive cycle only), each structural measure (nc
// only where it is known) and the resources' constrainedness and utilization; last, how hard
// instances were to find under --require: the candidates rejected before the one kept (mean and
// largest, over the instances made) and the instances that found no candidate; after them the
// same statistics of resource_factor_made and the durations', lags' and demands' figures
// (Figures.h kShapeFigures), so that the columns of earlier summaries keep their places. A
// statistic that no instance gives is an empty field; a standard deviation needs two values. RFC
// 4180 CSV with CR LF rows, like the manifest, written whole or not at all once the set ends. Keeps
// a few numbers per cell that has instances, nothing per instance.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/batch/Figures.h"
#include "app/batch/InstanceSet.h"

namespace veskgen::batch {

class SetSummary {
 public:
  // The set must outlive the summary.
  explicit SetSummary(const InstanceSet& set) : set_(set) {}

  // One instance of a cell, made and written, kept after rejecting that many candidates.
  void Add(int64_t cell, const InstanceFigures& figures, int64_t rejected = 0);
  // One instance of a cell that found no candidate meeting the requirements.
  void AddWithoutCandidate(int64_t cell);

  std::vector<std::string> Header() const;
  // The row of a cell (1 .. cells).
  std::vector<std::string> Row(int64_t cell) const;
  // Every row, header first, into path, replacing it whole. Throws FileError.
  void Write(const std::string& path) const;

 private:
  // Running mean and sum of squared deviations (Welford), with the extremes.
  struct Statistic {
    int64_t n = 0;
    double mean = 0;
    double squares = 0;
    double least = 0;
    double largest = 0;
    void Add(double value);
  };
  struct Cell {
    int64_t instances = 0;
    int64_t positiveCycles = 0;
    int64_t suspectedLoops = 0;
    int64_t conflictsLookedFor = 0;  // instances whose resource_conflict is known
    int64_t conflicts = 0;
    std::vector<Statistic> statistics;
    Statistic rejected;
    int64_t withoutCandidate = 0;
  };
  Cell& CellEntry(int64_t cell);

  const InstanceSet& set_;
  std::map<int64_t, Cell> cells_;  // only those with instances
};

}  // namespace veskgen::batch
