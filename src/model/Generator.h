// The random network generator: fills the store from the settings and returns RelationCount.
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;

int32_t GenerateNetwork(ModelState& s);

}  // namespace veskgen
