/*
 * Supplies two things for the batch tool's solver files: the set keys with their values for the
 * .json, and the size line that --estimate prints for the .sch, .json and .dzn files.
 */
#include "app/batch/SolverFiles.h"

#include "app/ConcurrentExports.h"
#include "files/RcpspMaxExport.h"
#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "model/SizeEstimates.h"

namespace veskgen::batch {

// Keys come in SetKeyNames order; a key is dropped when it belongs to the cycle structures and
// those are off, or when SetKeyOff says so.
std::vector<NamedValue> SetKeyItems(const SetKeyValues& values) {
  std::vector<NamedValue> items;
  for (const std::string_view key : SetKeyNames()) {
    // Cycle structures that were not made leave the files as without their keys.
    if (key.starts_with("Cycle") && !values.cycles.on()) continue;
    if (SetKeyOff(values, key)) continue;
    items.push_back({key, SetKeyText(values, key)});
  }
  return items;
}

std::string EstimateSolverFiles(CommandContext& context, const SolverFileInputs& inputs) {
  ModelState& model = context.model;
  if (!model.TableAvailable()) return {};
  model.countTotals.Sch = RcpspMaxSize(model, inputs.resources);
  BuildSizeReport(model);
  context.status.Show(6, model.report.lines[6]);
  return "( json: " + Grouped(SolverFileSize(model, kJsonFilter, inputs)) +
         "; dzn: " + Grouped(SolverFileSize(model, kDznFilter, inputs)) + " )";
}

}  // namespace veskgen::batch
