// The manifests of a set's shards merged into the one manifest of the whole set (--merge), and
// with --summary the set's summary. Every row must be a row of the set the options describe,
// compared as --resume compares them, and every instance of the set must be there exactly
// once; otherwise the missing and doubled instances (or the first difference) are named and
// nothing is written. The rows keep their text, in instance order, so the result is the
// manifest one process would have written up to runtime_ms.
#pragma once

#include "app/batch/BatchOptions.h"

namespace veskgen::batch {

// Returns the exit code: 0, 1 (a file not written), 2 (a shard unreadable, of another set,
// instances missing or doubled, or a name that clashes).
int MergeShards(const BatchOptions& options);

}  // namespace veskgen::batch
