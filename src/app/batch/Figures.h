// The figures of one made instance that a set can be judged by: the run's counts, the
// structural measures and the resources drawn, each with its manifest column name and its
// kind. One table serves the manifest's measure columns, the requirements that pick
// instances, the set summary and --describe, so a requirement sees exactly what a row shows:
// ratios are kept as written (6 decimals), so "os >= 0.5" agrees with the text "0.500000".
// Formatting is locale independent (std::to_chars); building a record allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/RatioText.h"

namespace veskgen {
struct ModelState;
struct NetworkMeasures;
struct ResourceAssignment;
struct ResourceMeasures;
struct LagFigures;
}  // namespace veskgen

namespace veskgen::batch {

enum class FigureKind { Integer, Ratio, Boolean };

// In manifest order. The run time is no figure: it differs from run to run, and a set picked
// by it could not be made again.
enum class Figure : int32_t {
  Nodes,
  Relations,
  Negative,
  Zero,
  Bandits,
  PositiveLoopSuspected,
  Spanning,
  Closing,
  Sources,
  Sinks,
  MaxEarly,
  ProjectEnd,
  Levels,
  Cnc,
  Os,
  OsHalfwidth,
  Nc,
  I2Sp,
  I3Ad,
  I4Sa,
  I5La,
  I6Tf,
  CycleComponents,
  LargestCycleComponent,
  NodesInCycles,
  PositiveCycle,
  ResourceFactorMade,
  ResourceConstrainedness,
  ResourceUtilization,
  ResourceConflict,
  DurationMin,
  DurationMax,
  DurationMean,
  ZeroLagShare,
  PositiveLagShare,
  MaximumLagShare,
  FinishStartShare,
  EndOverDuration,
  DemandMin,
  DemandMax,
  ResourceStrengthMade,
};
inline constexpr size_t kFigureCount = static_cast<size_t>(Figure::ResourceStrengthMade) + 1;

struct FigureColumn {
  std::string_view name;
  FigureKind kind;
};
std::span<const FigureColumn, kFigureCount> FigureColumns();
const FigureColumn& ColumnOf(Figure figure);

// The manifest's measure columns, levels .. positive_cycle, in order.
inline constexpr Figure kFirstMeasure = Figure::Levels;
inline constexpr Figure kLastMeasure = Figure::PositiveCycle;

struct InstanceFigures {
  std::array<double, kFigureCount> value{};
  // False where the figure is not known: nc beside a sampled os, the resources' figures
  // without resources (and those of instance/ResourceMeasures.h where they do not exist).
  std::array<bool, kFigureCount> known{};

  double operator[](Figure f) const { return value[static_cast<size_t>(f)]; }
  bool Known(Figure f) const { return known[static_cast<size_t>(f)]; }
  void Set(Figure f, double v, bool isKnown = true);
};

// The measure figures alone (levels .. positive_cycle), as a described file has them.
void SetMeasureFigures(InstanceFigures& figures, const NetworkMeasures& measures);
// resource_constrainedness, resource_utilization and resource_conflict.
void SetResourceFigures(InstanceFigures& figures, const ResourceMeasures& measures);
// The resources' figures in manifest order, after capacities.
inline constexpr std::array<Figure, 3> kResourceMeasures = {
    Figure::ResourceConstrainedness, Figure::ResourceUtilization, Figure::ResourceConflict};
// The figures of the durations, lags and demands beside the published sets', in manifest
// order after the resources' (the manifest's last figures).
inline constexpr std::array<Figure, 11> kShapeFigures = {
    Figure::DurationMin,      Figure::DurationMax,         Figure::DurationMean,
    Figure::ZeroLagShare,     Figure::PositiveLagShare,    Figure::MaximumLagShare,
    Figure::FinishStartShare, Figure::EndOverDuration,     Figure::DemandMin,
    Figure::DemandMax,        Figure::ResourceStrengthMade};
// The durations' and lags' figures; end_over_duration from projectEnd where endKnown (a
// schedule exists) and the mean duration is above 0.
void SetLagFigures(InstanceFigures& figures, const LagFigures& lags, bool endKnown,
                   double projectEnd);
// Every figure of a made instance; resources may be null (none drawn).
InstanceFigures FiguresOf(const ModelState& state, const NetworkMeasures& measures,
                          const ResourceAssignment* resources);

// The value a ratio's text denotes, so that comparisons see what the file shows.
double RatioAsWritten(double value);
// A figure as its column writes it; empty when not known.
std::string FigureText(const InstanceFigures& figures, Figure figure);
// The measure columns' fields, levels .. positive_cycle, appended to a row.
void AppendMeasureFields(const InstanceFigures& figures, std::vector<std::string>& row);
// The names of the measure columns, appended to a header.
void AppendMeasureColumns(std::vector<std::string>& header);

// The figure of a column name, or false for a name that is none.
bool FigureOfName(std::string_view name, Figure& figure);
// The figures of a manifest row read back (for a set continued later): the fields of
// columns that are figures, by name; a field that is empty or does not parse stays unknown.
InstanceFigures FiguresFromRow(std::span<const std::string> header,
                               std::span<const std::string> fields);

}  // namespace veskgen::batch
