// Report lines 5 and 6: the byte size of every export file of the network on show, from the
// totals of the Count passes plus the four report lines that those passes skip.
#pragma once

namespace veskgen {

struct ModelState;

// Fills SizeEstimates and report lines 5 and 6; changes nothing unless TableAvailable.
void BuildSizeReport(ModelState& state);

}  // namespace veskgen
