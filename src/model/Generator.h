// Builds one random network from the generator settings into the network store: spanning
// structure (trunk and pieces), closing relations, pair relations, random relations, levelled
// layout, No Mix renumbering and degree tallies. With a kept seed the same settings give the same
// network, because every draw is made in a fixed order. Allocates nothing; the attempt loops
// are bounded by the trial budget 4 x max(E, N). Needs 2 <= NumberOfNodes <= store capacity.
#pragma once

#include <cstdint>

#include "model/ModelState.h"

namespace veskgen {

// Returns RelationCount. Pumps messages every 65,536 attempts and between phases, so that a
// front end can show progress and set abortRequested; an abort ends the run early.
int32_t GenerateNetwork(ModelState& s);

}  // namespace veskgen
