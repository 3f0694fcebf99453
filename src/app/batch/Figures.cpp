/*
 * Builds, prints and reads back the per-instance figures that a batch set is judged by, driven by
 * one constant table of column names and kinds indexed by the Figure enum. FiguresOf fills an
 * InstanceFigures from a run state, its network measures and optional resources by way of
 * SetMeasureFigures, SetLagFigures and SetResourceFigures, marking each figure known or not.
 * FigureText and the Append helpers turn figures into manifest fields and header names, and
 * FiguresFromRow parses such a row back. Every value and name lookup goes through the enum's
 * integer value, so the table's entries must stay in the enum's order.
 */
#include "app/batch/Figures.h"

#include <charconv>
#include <cmath>

#include "analysis/NetworkMeasures.h"
#include "instance/LagFigures.h"
#include "instance/ResourceMeasures.h"
#include "instance/Resources.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

// One entry per Figure, in enum order: kColumns[k] describes static_cast<Figure>(k), and the
// array's fixed size kFigureCount makes a missing or extra entry fail to compile.
constexpr std::array<FigureColumn, kFigureCount> kColumns = {{
    {"nodes", FigureKind::Integer},
    {"relations", FigureKind::Integer},
    {"negative", FigureKind::Integer},
    {"zero", FigureKind::Integer},
    {"bandits", FigureKind::Integer},
    {"positive_loop_suspected", FigureKind::Boolean},
    {"spanning", FigureKind::Integer},
    {"closing", FigureKind::Integer},
    {"sources", FigureKind::Integer},
    {"sinks", FigureKind::Integer},
    {"max_early", FigureKind::Integer},
    {"project_end", FigureKind::Integer},
    {"levels", FigureKind::Integer},
    {"cnc", FigureKind::Ratio},
    {"os", FigureKind::Ratio},
    {"os_halfwidth", FigureKind::Ratio},
    {"nc", FigureKind::Ratio},
    {"i2_sp", FigureKind::Ratio},
    {"i3_ad", FigureKind::Ratio},
    {"i4_sa", FigureKind::Ratio},
    {"i5_la", FigureKind::Ratio},
    {"i6_tf", FigureKind::Ratio},
    {"cycle_components", FigureKind::Integer},
    {"largest_cycle_component", FigureKind::Integer},
    {"nodes_in_cycles", FigureKind::Ratio},
    {"positive_cycle", FigureKind::Boolean},
    {"resource_factor_made", FigureKind::Ratio},
    {"resource_constrainedness", FigureKind::Ratio},
    {"resource_utilization", FigureKind::Ratio},
    {"resource_conflict", FigureKind::Boolean},
    {"duration_min", FigureKind::Integer},
    {"duration_max", FigureKind::Integer},
    {"duration_mean", FigureKind::Ratio},
    {"zero_lag_share", FigureKind::Ratio},
    {"positive_lag_share", FigureKind::Ratio},
    {"maximum_lag_share", FigureKind::Ratio},
    {"finish_start_share", FigureKind::Ratio},
    {"end_over_duration", FigureKind::Ratio},
    {"demand_min", FigureKind::Integer},
    {"demand_max", FigureKind::Integer},
    {"resource_strength_made", FigureKind::Ratio},
}};

// The position of a figure in kColumns and in the value and known arrays.
constexpr size_t Index(Figure f) {
  return static_cast<size_t>(f);
}

}  // namespace

std::span<const FigureColumn, kFigureCount> FigureColumns() {
  return kColumns;
}

const FigureColumn& ColumnOf(Figure figure) {
  return kColumns[Index(figure)];
}

// Writes value and known flag together, so a later Set of the same figure replaces both.
void InstanceFigures::Set(Figure f, double v, bool isKnown) {
  // Only known ratios are rounded through their text. Unknown values and integer or boolean
  // figures are stored unchanged.
  value[Index(f)] = ColumnOf(f).kind == FigureKind::Ratio && isKnown ? RatioAsWritten(v) : v;
  known[Index(f)] = isKnown;
}

// Rounds a ratio by printing it and parsing the printed text again; if parsing fails, back keeps
// its starting 0.
double RatioAsWritten(double value) {
  const std::string text = RatioText(value);
  double back = 0;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

// Unknown figures print as an empty field whatever their stored value.
std::string FigureText(const InstanceFigures& figures, Figure figure) {
  if (!figures.Known(figure)) return {};
  const double value = figures[figure];
  switch (ColumnOf(figure).kind) {
    case FigureKind::Integer:
      // The cast truncates toward zero, so a stored 3.9 prints as "3".
      return std::to_string(static_cast<int64_t>(value));
    case FigureKind::Ratio:
      return RatioText(value);
    case FigureKind::Boolean:
      return value != 0 ? "true" : "false";
  }
  // Reached only for a kind outside the three enumerators.
  return {};
}

// Fills the measure figures alone; figures it does not set keep their earlier value and known
// flag.
void SetMeasureFigures(InstanceFigures& figures, const NetworkMeasures& m) {
  // Where ordinary relations close a cycle (a file can hold one) the level-based measures do
  // not exist: their fields stay empty.
  const bool levelled = m.minimumLagAcyclic;
  figures.Set(Figure::Levels, m.levels, levelled);
  figures.Set(Figure::Cnc, m.cnc);
  figures.Set(Figure::Os, m.os, levelled);
  figures.Set(Figure::OsHalfwidth, m.osHalfwidth, levelled);
  // nc needs both a levelled network and its own ncKnown flag.
  figures.Set(Figure::Nc, m.nc, levelled && m.ncKnown);
  figures.Set(Figure::I2Sp, m.i2Sp, levelled);
  figures.Set(Figure::I3Ad, m.i3Ad, levelled);
  figures.Set(Figure::I4Sa, m.i4Sa, levelled);
  figures.Set(Figure::I5La, m.i5La, levelled);
  figures.Set(Figure::I6Tf, m.i6Tf, levelled);
  // The cycle figures and cnc are always known, levelled or not.
  figures.Set(Figure::CycleComponents, m.cycleComponents);
  figures.Set(Figure::LargestCycleComponent, m.largestCycleComponent);
  figures.Set(Figure::NodesInCycles, m.nodesInCycles);
  figures.Set(Figure::PositiveCycle, m.positiveCycle ? 1 : 0);
}

// Fills every figure, because each is Set at least once here or through the three Set helpers.
InstanceFigures FiguresOf(const ModelState& state, const NetworkMeasures& measures,
                          const ResourceAssignment* resources) {
  const RunSummary& summary = state.summary;
  const GenerationResult& result = state.result;
  InstanceFigures figures;
  figures.Set(Figure::Nodes, summary.nodes);
  figures.Set(Figure::Relations, summary.edges);
  figures.Set(Figure::Negative, summary.negativeEdges);
  figures.Set(Figure::Zero, summary.zeroEdges);
  figures.Set(Figure::Bandits, summary.bandits);
  // Inverted: the run reports that no positive loop was found, so suspected is 1 exactly when that
  // report is false.
  figures.Set(Figure::PositiveLoopSuspected, summary.noPositiveLoop ? 0 : 1);
  figures.Set(Figure::Spanning, result.SpanningCount);
  // The closing count is the spanning-and-closing count less the spanning one, e.g. 12 and 9 give
  // 3; a zero combined count gives 0 rather than a negative number.
  figures.Set(Figure::Closing, result.SpanningAndClosingCount > 0
                                   ? result.SpanningAndClosingCount - result.SpanningCount
                                   : 0);
  figures.Set(Figure::Sources, summary.sources);
  figures.Set(Figure::Sinks, summary.sinks);
  figures.Set(Figure::MaxEarly, static_cast<double>(state.maxEarly()));
  figures.Set(Figure::ProjectEnd, static_cast<double>(state.projectEnd()));
  SetMeasureFigures(figures, measures);
  // end_over_duration is known only when the measures are complete and found no positive cycle.
  SetLagFigures(figures, LagFiguresOf(state), measures.complete && !measures.positiveCycle,
                static_cast<double>(state.projectEnd()));
  // Resources count as drawn only when the pointer is non-null and at least one resource exists;
  // otherwise resource_factor_made is unknown.
  const bool drawn = resources != nullptr && resources->resources > 0;
  figures.Set(Figure::ResourceFactorMade, drawn ? resources->factorMade : 0, drawn);
  ResourceMeasures none;
  // Without drawn resources a default-constructed ResourceMeasures is passed, so its own known
  // flags decide what stays unknown.
  SetResourceFigures(figures, drawn ? MeasureResources(state.store, resources->nodes,
                                                       DemandsOf(*resources), resources->schedule)
                                    : none);
  return figures;
}

void SetResourceFigures(InstanceFigures& figures, const ResourceMeasures& m) {
  figures.Set(Figure::ResourceConstrainedness, m.constrainedness, m.constrainednessKnown);
  figures.Set(Figure::ResourceUtilization, m.utilization, m.utilizationKnown);
  figures.Set(Figure::ResourceConflict, m.conflict ? 1 : 0, m.conflictKnown);
  figures.Set(Figure::DemandMin, static_cast<double>(m.demandMin), m.demandsKnown);
  figures.Set(Figure::DemandMax, static_cast<double>(m.demandMax), m.demandsKnown);
  figures.Set(Figure::ResourceStrengthMade, m.strength, m.strengthKnown);
}

void SetLagFigures(InstanceFigures& figures, const LagFigures& lags, bool endKnown,
                   double projectEnd) {
  // The duration figures need at least one activity and the lag shares at least one relation;
  // otherwise they stay unknown.
  const bool any = lags.activities > 0;
  figures.Set(Figure::DurationMin, static_cast<double>(lags.durationMin), any);
  figures.Set(Figure::DurationMax, static_cast<double>(lags.durationMax), any);
  figures.Set(Figure::DurationMean, lags.durationMean, any);
  const bool related = lags.relations > 0;
  figures.Set(Figure::ZeroLagShare, lags.Share(lags.zero), related);
  figures.Set(Figure::PositiveLagShare, lags.Share(lags.positive), related);
  figures.Set(Figure::MaximumLagShare, lags.Share(lags.maximum), related);
  figures.Set(Figure::FinishStartShare, lags.Share(lags.finishStart), related);
  // For example a project end of 120 and a mean duration of 8 give 15. A mean of 0 stores 0 as
  // unknown, which avoids a division by zero.
  figures.Set(Figure::EndOverDuration, lags.durationMean > 0 ? projectEnd / lags.durationMean : 0,
              endKnown && lags.durationMean > 0);
}

void AppendMeasureFields(const InstanceFigures& figures, std::vector<std::string>& row) {
  // Inclusive range, so positive_cycle is appended too; it relies on the measure figures being
  // contiguous in the enum.
  for (size_t k = Index(kFirstMeasure); k <= Index(kLastMeasure); ++k)
    row.push_back(FigureText(figures, static_cast<Figure>(k)));
}

void AppendMeasureColumns(std::vector<std::string>& header) {
  for (size_t k = Index(kFirstMeasure); k <= Index(kLastMeasure); ++k)
    header.emplace_back(kColumns[k].name);
}

// Linear search over all names; on a miss, figure is left untouched.
bool FigureOfName(std::string_view name, Figure& figure) {
  for (size_t k = 0; k < kFigureCount; ++k) {
    if (kColumns[k].name == name) {
      figure = static_cast<Figure>(k);
      return true;
    }
  }
  return false;
}

// The result starts all unknown, so columns that are missing from the header stay unknown.
InstanceFigures FiguresFromRow(std::span<const std::string> header,
                               std::span<const std::string> fields) {
  InstanceFigures figures;
  // Pairs header and field by position and stops at the shorter of the two, so extra fields or
  // extra header names are ignored.
  for (size_t c = 0; c < header.size() && c < fields.size(); ++c) {
    Figure figure;
    const std::string& text = fields[c];
    // Columns whose names are no figure, and empty fields, are skipped.
    if (!FigureOfName(header[c], figure) || text.empty()) continue;
    if (ColumnOf(figure).kind == FigureKind::Boolean) {
      // Only the exact words "true" and "false" are accepted; any other text leaves the figure
      // unknown.
      if (text == "true" || text == "false") figures.Set(figure, text == "true" ? 1 : 0);
      continue;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must parse and be finite, so "0.5x", "inf" and "nan" stay unknown. Ratios
    // are rounded again by Set.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value))
      figures.Set(figure, value);
  }
  return figures;
}

}  // namespace veskgen::batch
