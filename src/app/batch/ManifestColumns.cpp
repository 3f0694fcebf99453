/*
 * Builds every column of a manifest row, in order, as one list of name, value and whether the
 * column describes the set. ManifestHeader takes only the names from a call without state,
 * ManifestRow takes only the values from a call with state, and ManifestRowDifference compares a
 * previous row against such a list. Because all three go through ManifestColumns, the header, the
 * rows and the comparison of a resumed set cannot fall out of step in order or in count.
 * Set-describing columns are filled even without state; figure columns are then empty.
 */
#include "app/batch/ManifestColumns.h"

#include <string>

#include "base/Version.h"
#include "files/SettingsFile.h"
#include "instance/Resources.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

// The text of a bool figure: "true" or "false", as the positive_loop_suspected column writes it.
std::string FigureText(bool value) {
  return value ? "true" : "false";
}
std::string FigureText(int32_t value) {
  return std::to_string(value);
}
std::string FigureText(int64_t value) {
  return std::to_string(value);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// Without state, figure columns are empty strings but still present, so the header gets their
// names and the count matches a full row.
std::vector<ManifestColumn> ManifestColumns(const ManifestInputs& in, const ModelState* state) {
  std::vector<ManifestColumn> columns;
  // Room for the columns made below, so pushing them rarely reallocates.
  columns.reserve(80);
  // Adds a column that describes the set: its value comes from the inputs and must agree for a
  // resumed set.
  const auto set = [&](const char* name, std::string value) {
    columns.push_back({name, std::move(value), true});
  };
  // Adds a figure of the run, empty without state; the FigureText overload is chosen by the type
  // that get returns.
  const auto figure = [&](const char* name, auto get) {
    columns.push_back({name, state ? FigureText(get(*state)) : "", false});
  };
  set("instance", std::to_string(in.place.instance));
  set("cell", std::to_string(in.place.cell));
  set("replicate", std::to_string(in.place.replicate));
  set("seed", std::to_string(in.madeFrom.RandomSeed));
  // One column per settings key, in the keys' order, with its value as the settings were before
  // the run.
  for (std::string_view key : SettingsKeys())
    columns.push_back({key, SettingValueText(in.madeFrom, in.distribution, key), true});
  // Then one column per set key, taken from the set's key values.
  for (std::string_view key : SetKeyNames()) columns.push_back({key, SetKeyText(in.setKeys, key), true});
  set("new_weight_sets", std::to_string(in.newWeightSets));
  // Not a set column: the count of rejected candidates depends on the run, and it is empty without
  // state.
  columns.push_back({"rejected", state ? std::to_string(in.rejected) : "", false});
  using S = const ModelState&;
  figure("nodes", [](S s) { return s.summary.nodes; });
  figure("relations", [](S s) { return s.summary.edges; });
  figure("negative", [](S s) { return s.summary.negativeEdges; });
  figure("zero", [](S s) { return s.summary.zeroEdges; });
  figure("bandits", [](S s) { return s.summary.bandits; });
  figure("positive_loop_suspected", [](S s) { return !s.summary.noPositiveLoop; });
  figure("spanning", [](S s) { return s.result.SpanningCount; });
  // Closing relations alone: the combined count minus the spanning ones, e.g. 12 combined and 9
  // spanning give 3; 0 when the combined count is 0.
  figure("closing", [](S s) {
    return s.result.SpanningAndClosingCount > 0
               ? s.result.SpanningAndClosingCount - s.result.SpanningCount
               : 0;
  });
  figure("sources", [](S s) { return s.summary.sources; });
  figure("sinks", [](S s) { return s.summary.sinks; });
  figure("max_early", [](S s) { return s.maxEarly(); });
  figure("project_end", [](S s) { return s.projectEnd(); });
  figure("runtime_ms", [](S s) { return s.result.RuntimeMs; });
  static const InstanceFigures kNone;
  // Without state or figures, the same calls read a default object, so no column needs a null
  // check of its own.
  const InstanceFigures& figures = state && in.figures ? *in.figures : kNone;
  // Every Figure value from kFirstMeasure to kLastMeasure becomes a column, so the measures must
  // stay next to one another in the enumeration.
  for (auto f = static_cast<int32_t>(kFirstMeasure); f <= static_cast<int32_t>(kLastMeasure); ++f)
    columns.push_back({ColumnOf(static_cast<Figure>(f)).name,
                       batch::FigureText(figures, static_cast<Figure>(f)), false});
  columns.push_back(
      {"resource_factor_made", batch::FigureText(figures, Figure::ResourceFactorMade), false});
  // Capacities joined by single spaces, e.g. "4 6 3"; empty without state or resources.
  std::string capacities;
  if (state && in.resources) {
    for (const int64_t capacity : in.resources->capacity) {
      if (!capacities.empty()) capacities += ' ';
      capacities += std::to_string(capacity);
    }
  }
  columns.push_back({"capacities", capacities, false});
  for (const Figure f : kResourceMeasures)
    columns.push_back({ColumnOf(f).name, batch::FigureText(figures, f), false});
  for (const Figure f : kShapeFigures)
    columns.push_back({ColumnOf(f).name, batch::FigureText(figures, f), false});
  // Output file names joined by ";", e.g. "a.sch;a.VeskS".
  std::string joined;
  for (size_t k = 0; k < in.files.size(); ++k) {
    if (k > 0) joined += ';';
    joined += in.files[k];
  }
  set("files", joined);
  // Another build may resume a set; which one made each row is recorded, not compared.
  columns.push_back({"generator", state ? GeneratorText() : "", false});
  return columns;
}

// Empty inputs, kept static and built once, serve only to get the names; with a null state no
// figure is computed.
std::vector<std::string> ManifestHeader() {
  static const GeneratorSettings settings;
  static const WeightDistribution distribution;
  static const std::vector<std::string> files;
  static const SetKeyValues setKeys;
  std::vector<std::string> header;
  for (ManifestColumn& column :
       ManifestColumns({{1, 1, 1}, settings, distribution, 0, files, setKeys}, nullptr))
    header.emplace_back(column.name);
  return header;
}

std::vector<std::string> ManifestRow(const ManifestInputs& inputs, const ModelState& state) {
  std::vector<ManifestColumn> columns = ManifestColumns(inputs, &state);
  std::vector<std::string> row;
  row.reserve(columns.size());
  for (ManifestColumn& column : columns) row.push_back(std::move(column.value));
  return row;
}

// Returns the first mismatch only; a different field count is reported before any value.
std::string ManifestRowDifference(const std::vector<std::string>& fields,
                                  const std::vector<ManifestColumn>& expected) {
  if (fields.size() != expected.size())
    return "a row has " + std::to_string(fields.size()) + " fields, not " +
           std::to_string(expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    // Only set-describing columns are compared, so figures of the run may differ, e.g. a seed of 5
    // against an expected 7 gives "seed is \"5\", not \"7\"".
    if (expected[k].describesSet && fields[k] != expected[k].value)
      return std::string(expected[k].name) + " is " + Quoted(fields[k]) + ", not " +
             Quoted(expected[k].value);
  }
  return {};
}

std::string GeneratorText() {
  return std::string("veskgen-batch ") + kVersionText + " (" + SourceRevision() + ")";
}

}  // namespace veskgen::batch
