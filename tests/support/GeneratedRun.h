// A whole run on a generated network, as the run driver makes it without its views.
#pragma once

#include <cstdint>

#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"

namespace veskgen::testing {

// Generation, weights and potentials from a kept seed, on the other settings of s.
inline void MakeRun(ModelState& s, int32_t nodes, int32_t edges, int32_t seed) {
  s.settings.NumberOfNodes = nodes;
  s.settings.NumberOfEdges = edges;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = seed;
  s.settings.NumberOfEdges = GenerateNetwork(s);
  AssignWeights(s, true);
  ComputeTimePotentials(s);
}

}  // namespace veskgen::testing
