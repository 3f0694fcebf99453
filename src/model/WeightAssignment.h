// Durations of the nodes and weights of the relations, drawn from the weight distribution.
// The draws follow a fixed order (durations, then 16 per node in generation order, used slot
// or not), so slot k of generation-order node p always takes the same draw after a reseed.
#pragma once

#include <cstdint>

#include "model/GeneratorSettings.h"

namespace veskgen {

struct ModelState;

// reseed: start the random source from RandomSeed so that a kept seed repeats the weights.
void AssignWeights(ModelState& s, bool reseed);
// An integer in 0..range; exactly one step of the random source.
int32_t DrawWeight(ModelState& s, int32_t range);
// x: the extra weight per level spanned by a bandit, RangeOfWeight scaled by Tightening.
int32_t TighteningAllowance(const GeneratorSettings& settings);

}  // namespace veskgen
