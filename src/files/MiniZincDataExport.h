// "NAME.dzn": one RCPSP/max instance as MiniZinc data for the model the project installs
// (share/veskgen/rcpsp-max.mzn): n_activities, n_resources, capacity (per resource), duration
// (per activity 1..N), demand (activities x resources), relation (rows from, to, lag: one per
// ordered pair with its largest lag, SolverInstance) and horizon (no optimal schedule of a
// feasible instance ends later), found in the same pass as the relations and so written last.
// A comment first names the maker and the seed. Ten activities' values a line, the relations
// of one activity a line; LF line ends. Written and counted through one line layout, so an
// estimate equals the file.
#pragma once

#include <cstdint>
#include <string>

#include "files/JsonInstanceExport.h"

namespace veskgen {

struct ModelState;
class LineSink;

// Nothing for a network that is not complete (false, size 0). A failed write leaves no file.
bool WriteMiniZincDataFile(const ModelState& state, const std::string& path,
                           const SolverFileInputs& inputs = {});
int64_t MiniZincDataSize(const ModelState& state, const SolverFileInputs& inputs = {});
// The whole file into a sink; switches the sink to LF line ends.
void EmitMiniZincData(LineSink& sink, const ModelState& state, const SolverFileInputs& inputs);

}  // namespace veskgen
