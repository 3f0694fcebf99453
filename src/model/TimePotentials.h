// Early and late time potentials of every node, relaxed in sweeps over the generation order;
// a first pass still changing after BanditCount + 1 sweeps is taken for a positive loop.
// maxEarly and projectEnd live in entry 0 of Potentials (Late and Early); potentials are
// present exactly when maxEarly > 0. Sweeps visit only nodes whose inputs changed since
// their last visit, which gives the same values and sweep counts as visiting every node.
// The first pass ends as soon as a positive loop is proven, with the outcome the sweeps would
// reach (potentialPasses = trialBound + 1); Early then holds the sweeps actually made.
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;

struct PotentialSummary {
  int32_t projectEndNode = 0;
  int32_t potentialPasses = 0;
  int32_t passCounter = 0;  // read by the progress display while a pass runs
  int32_t trialBound = 0;
};

// Pumps messages once before every sweep; an abort requested there ends the pass after
// the sweep in progress. Works on a compact copy of the network in sweep order, allocated
// once per call (12 bytes per relation and 16 per node) and never inside a sweep;
// Potentials receives each pass's values when the pass ends.
void ComputeTimePotentials(ModelState& s);

}  // namespace veskgen
