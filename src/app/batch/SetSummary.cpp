/*
 * Gathers per-cell tallies and running statistics of each instance's figures, then writes them as
 * one CSV row per cell. Add and AddWithoutCandidate create a cell's entry on first use through
 * CellEntry, which gives it one Statistic per summarised figure. Header and Row lay out the
 * columns in the same order: the cell's --set values, the counts and shares, the statistics of
 * kSummarised, the rejection columns, then the statistics of kShapeSummarised. Write emits the
 * header and then every cell from 1 to the set's cell count, so a cell never added still gets a
 * row.
 */
#include "app/batch/SetSummary.h"

#include <array>
#include <cmath>

#include "app/batch/Manifest.h"
#include "files/LineSink.h"

namespace veskgen::batch {

namespace {

// The figures summarised, in column order.
constexpr std::array<Figure, 16> kSummarised = {Figure::Relations,
                                                Figure::ProjectEnd,
                                                Figure::Levels,
                                                Figure::Cnc,
                                                Figure::Os,
                                                Figure::Nc,
                                                Figure::I2Sp,
                                                Figure::I3Ad,
                                                Figure::I4Sa,
                                                Figure::I5La,
                                                Figure::I6Tf,
                                                Figure::CycleComponents,
                                                Figure::LargestCycleComponent,
                                                Figure::NodesInCycles,
                                                Figure::ResourceConstrainedness,
                                                Figure::ResourceUtilization};

// The figures of the durations, lags and resources, after the columns above (so that the
// columns of earlier summaries keep their places).
constexpr std::array<Figure, 12> kShapeSummarised = {
    Figure::ResourceFactorMade, Figure::DurationMin,      Figure::DurationMax,
    Figure::DurationMean,       Figure::ZeroLagShare,     Figure::PositiveLagShare,
    Figure::MaximumLagShare,    Figure::FinishStartShare, Figure::EndOverDuration,
    Figure::DemandMin,          Figure::DemandMax,        Figure::ResourceStrengthMade};

// Statistic indexes run from 0 to 27: the 16 of kSummarised come first, then the 12 of
// kShapeSummarised.
constexpr size_t kAllSummarised = kSummarised.size() + kShapeSummarised.size();

// Maps a statistic's index to its figure, across both tables: for example, k = 17 gives
// kShapeSummarised[1], DurationMin.
Figure SummarisedFigure(size_t k) {
  return k < kSummarised.size() ? kSummarised[k] : kShapeSummarised[k - kSummarised.size()];
}

// A zero whole gives an empty field rather than a division by zero, for example when no instance
// of the cell had resource_conflict known.
std::string ShareText(int64_t part, int64_t whole) {
  return whole == 0 ? std::string() : RatioText(static_cast<double>(part) / whole);
}

// A least or largest value in the figure's own form.
std::string ValueText(Figure figure, double value) {
  // Integer figures print their extremes truncated to whole numbers; the mean and standard
  // deviation are always printed as ratios.
  if (ColumnOf(figure).kind == FigureKind::Integer)
    return std::to_string(static_cast<int64_t>(value));
  return RatioText(value);
}

}  // namespace

// Welford's update takes delta against the old mean and multiplies it by the deviation from the
// new mean, so squares / (n - 1) is the sample variance. With values 2 then 4: after 2, mean 2 and
// squares 0; after 4, delta 2, mean 3 and squares 2, so the variance is 2. The first value sets
// both extremes, whatever their zero defaults.
void SetSummary::Statistic::Add(double value) {
  ++n;
  const double delta = value - mean;
  mean += delta / static_cast<double>(n);
  squares += delta * (value - mean);
  if (n == 1 || value < least) least = value;
  if (n == 1 || value > largest) largest = value;
}

// operator[] creates the entry on first use; resize leaves an entry that is already sized as it
// is, so repeated calls reset nothing.
SetSummary::Cell& SetSummary::CellEntry(int64_t cell) {
  Cell& entry = cells_[cell];
  entry.statistics.resize(kAllSummarised);
  return entry;
}

void SetSummary::AddWithoutCandidate(int64_t cell) {
  ++CellEntry(cell).withoutCandidate;
}

void SetSummary::Add(int64_t cell, const InstanceFigures& figures, int64_t rejected) {
  Cell& entry = CellEntry(cell);
  ++entry.instances;
  // Each kept instance adds its rejection count, for the mean and largest; a cell reached only
  // through AddWithoutCandidate keeps rejected.n at zero.
  entry.rejected.Add(static_cast<double>(rejected));
  const bool positiveCycle =
      figures.Known(Figure::PositiveCycle) && figures[Figure::PositiveCycle] != 0;
  if (positiveCycle) ++entry.positiveCycles;
  if (figures.Known(Figure::PositiveLoopSuspected) && figures[Figure::PositiveLoopSuspected] != 0)
    ++entry.suspectedLoops;
  // Only instances whose resource_conflict is known count in the share's denominator.
  if (figures.Known(Figure::ResourceConflict)) {
    ++entry.conflictsLookedFor;
    entry.conflicts += figures[Figure::ResourceConflict] != 0;
  }
  for (size_t k = 0; k < kAllSummarised; ++k) {
    const Figure figure = SummarisedFigure(k);
    // Unknown figures are skipped, so a statistic's n can be smaller than the cell's instance
    // count.
    if (!figures.Known(figure)) continue;
    // A project end exists only where no positive cycle is.
    if (figure == Figure::ProjectEnd && (positiveCycle || !figures.Known(Figure::PositiveCycle)))
      continue;
    entry.statistics[k].Add(figures[figure]);
  }
}

// The order here must match Row exactly: cell, one column per --set list key, four counts and
// shares, four columns per kSummarised figure, three rejection columns, then four columns per
// kShapeSummarised figure.
std::vector<std::string> SetSummary::Header() const {
  std::vector<std::string> header = {"cell"};
  for (const SettingList& list : set_.lists()) header.push_back(list.key);
  for (const char* column : {"instances", "positive_cycle_share", "positive_loop_suspected_share",
                             "resource_conflict_share"}) {
    header.emplace_back(column);
  }
  const auto statistics = [&header](Figure figure) {
    const std::string name(ColumnOf(figure).name);
    for (const char* suffix : {"_mean", "_sd", "_min", "_max"}) header.push_back(name + suffix);
  };
  for (const Figure figure : kSummarised) statistics(figure);
  for (const char* column : {"rejected_mean", "rejected_max", "instances_without_candidate"})
    header.emplace_back(column);
  for (const Figure figure : kShapeSummarised) statistics(figure);
  return header;
}

std::vector<std::string> SetSummary::Row(int64_t cell) const {
  std::vector<std::string> row = {std::to_string(cell)};
  for (size_t k = 0; k < set_.lists().size(); ++k) row.emplace_back(set_.Value(cell, k));
  const auto found = cells_.find(cell);
  // For a cell without an entry: instances is "0"; then empty fields for the three shares, the 64
  // kSummarised statistics and the two rejection columns; then instances_without_candidate is "0",
  // followed by 48 empty shape fields. These counts must follow Header.
  if (found == cells_.end()) {
    row.emplace_back("0");
    row.resize(row.size() + 3 + 4 * kSummarised.size() + 2);
    row.emplace_back("0");
    row.resize(row.size() + 4 * kShapeSummarised.size());
    return row;
  }
  const Cell& entry = found->second;
  row.push_back(std::to_string(entry.instances));
  row.push_back(ShareText(entry.positiveCycles, entry.instances));
  row.push_back(ShareText(entry.suspectedLoops, entry.instances));
  row.push_back(ShareText(entry.conflicts, entry.conflictsLookedFor));
  const auto statistics = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      const Statistic& s = entry.statistics[k];
      // A figure that no instance of the cell gave fills its four columns with empty fields.
      if (s.n == 0) {
        row.resize(row.size() + 4);
        continue;
      }
      row.push_back(RatioText(s.mean));
      // With a single value the standard deviation field stays empty, since n - 1 would be zero.
      row.push_back(s.n < 2 ? std::string()
                            : RatioText(std::sqrt(s.squares / static_cast<double>(s.n - 1))));
      row.push_back(ValueText(SummarisedFigure(k), s.least));
      row.push_back(ValueText(SummarisedFigure(k), s.largest));
    }
  };
  statistics(0, kSummarised.size());
  // rejected.n is zero when the cell holds only instances without a candidate.
  if (entry.rejected.n == 0) {
    row.resize(row.size() + 2);
  } else {
    row.push_back(RatioText(entry.rejected.mean));
    row.push_back(std::to_string(static_cast<int64_t>(entry.rejected.largest)));
  }
  row.push_back(std::to_string(entry.withoutCandidate));
  statistics(kSummarised.size(), kAllSummarised);
  return row;
}

void SetSummary::Write(const std::string& path) const {
  LineSink sink(path);
  std::string line;
  auto emit = [&](const std::vector<std::string>& fields) {
    line.clear();
    for (size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) line += ',';
      line += CsvField(fields[k]);
    }
    sink.EmitLine(line);
  };
  emit(Header());
  // Cells are numbered from 1, so the loop runs to cells() inclusive.
  for (int64_t cell = 1; cell <= set_.cells(); ++cell) emit(Row(cell));
  sink.Close();
}

}  // namespace veskgen::batch
