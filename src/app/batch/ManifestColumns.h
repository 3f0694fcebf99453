// The columns of a manifest row: one list in order, each column with its name, its value for an
// instance and whether it describes the set (place, seed, settings, outputs), so that a resumed
// set compares exactly what it would write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/Figures.h"
#include "app/batch/InstanceSet.h"
#include "app/batch/SetKeys.h"

namespace veskgen {
struct GeneratorSettings;
struct ModelState;
struct ResourceAssignment;
struct WeightDistribution;
}  // namespace veskgen

namespace veskgen::batch {

// What a manifest row says about an instance. Columns that describe the set (its place, seed,
// settings, outputs) must agree for a resumed set; the figures of the run may not.
struct ManifestInputs {
  InstancePlace place;
  const GeneratorSettings& madeFrom;  // before the run stored the relations it made
  const WeightDistribution& distribution;
  int32_t newWeightSets;
  const std::vector<std::string>& files;
  const SetKeyValues& setKeys;
  int32_t rejected = 0;  // candidates drawn before the one kept
  // The measures and the resources' figures; the measure columns are empty without them.
  const InstanceFigures* figures = nullptr;
  const ResourceAssignment* resources = nullptr;  // null or K = 0: no capacities
};
struct ManifestColumn {
  std::string_view name;  // static text
  std::string value;
  bool describesSet;
};
// Every column in order; without state the figures are empty.
std::vector<ManifestColumn> ManifestColumns(const ManifestInputs& inputs, const ModelState* state);

// The column names, in order.
std::vector<std::string> ManifestHeader();

// The row of a finished instance.
std::vector<std::string> ManifestRow(const ManifestInputs& inputs, const ModelState& state);

// The first difference between a previous row and the columns that describe the set, as a
// text ("seed is 5, not 7"); empty when they agree.
std::string ManifestRowDifference(const std::vector<std::string>& fields,
                                  const std::vector<ManifestColumn>& expected);

// The program's version and the source revision it was built from.
std::string GeneratorText();

}  // namespace veskgen::batch
