// The start-up both programs share, run once their state and front end exist and before the
// first command: whatever a program shows first is the state this leaves.
#pragma once

#include "app/Commands.h"

namespace veskgen {

// The random source seeded from the clock, the network cleared, the default settings,
// dictionary and weight distribution, an empty weight histogram, the settings on the boxes
// and inputs, the relation table scrolled home and the focus taken.
void StartUp(CommandContext& context);

}  // namespace veskgen
