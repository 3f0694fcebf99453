// Summary values of the time potentials. maxEarly and projectEnd live in entry 0 of
// Potentials (Late and Early); potentials are present exactly when maxEarly > 0.
#pragma once

#include <cstdint>

namespace veskgen {

struct PotentialSummary {
  int32_t projectEndNode = 0;
  int32_t potentialPasses = 0;
  int32_t passCounter = 0;  // read by the progress display while a pass runs
  int32_t trialBound = 0;
};

struct ModelState;

void ComputeTimePotentials(ModelState& s);

}  // namespace veskgen
