// Durations and relation weights drawn from the weight distribution; counts the bandits.
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;
struct GeneratorSettings;

void AssignWeights(ModelState& s, bool reseed);
int32_t DrawWeight(ModelState& s, int32_t range);
int32_t TighteningAllowance(const GeneratorSettings&);

}  // namespace veskgen
