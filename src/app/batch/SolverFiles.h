// What the batch tool gives its files for solvers (.sch, .json, .dzn) beyond the network: the
// set keys that made an instance, for the .json, and the sizes of the files as it writes them,
// for --estimate.
#pragma once

#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/batch/SetKeys.h"
#include "files/JsonInstanceExport.h"

namespace veskgen::batch {

// Every set key with its value as the manifest writes it, in manifest order; the cycle-structure
// keys only when cycle structures are made.
std::vector<NamedValue> SetKeyItems(const SetKeyValues& values);

// After EstimateFileSizes: report and status line 6 count the .sch with the instance's
// resources, as the batch tool writes it (the desktop program writes none), and the line
// returned, for after it, gives the sizes of the .json and .dzn: "( json: J; dzn: D )".
// Nothing while no network is on show.
std::string EstimateSolverFiles(CommandContext& context, const SolverFileInputs& inputs);

}  // namespace veskgen::batch
