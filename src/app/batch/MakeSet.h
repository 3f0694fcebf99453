// A set from its options to its exit code: the plan settled from the settings retrieved, the
// checks before the start, the journal opened (and resumed), the instances made one or two at
// a time, and the end of the set.
#pragma once

#include "app/batch/BatchOptions.h"

namespace veskgen::batch {

int MakeSet(const BatchOptions& options);

}  // namespace veskgen::batch
