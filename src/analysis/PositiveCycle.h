// Whether the relations admit start times at all: a relation u -> v of weight w asks
// start(v) >= start(u) + w, and a cycle of positive total weight asks the impossible. Longest
// paths are relaxed in sweeps, restricted to the relations between nodes of components of more
// than one node (no other relation lies on a cycle), from the early potentials the store holds
// (0 for a network read from a file): whatever labels they start from, two sound stops end it:
// - a sweep in which nothing changes: the labels are feasible start times, no positive cycle
//   (after a settled run, the first sweep);
// - a cycle among the last improving relations (the parent graph): such a cycle is positive
//   (Cherkassky and Goldberg's lemma); it is looked for after sweeps 1, 2, 4, 8, ...;
// and one bound makes the answer certain in every case: in the absence of a positive cycle a
// path with k relations against the sweep order settles within k + 1 sweeps, so a change in
// sweep min(K, V - 1) + 2 (K relations against the order, V nodes) proves a positive cycle.
// Memory: 13 bytes a node (label, parent, a mark for the parent walks).
#pragma once

#include <cstdint>

#include "analysis/CycleComponents.h"
#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"

namespace veskgen {

// Takes over components.component (left empty). False when aborted; positive is set otherwise.
template <typename Graph>
bool FindPositiveCycle(const Graph& graph, const TopologicalOrder& order,
                       CycleComponents& components, MeasureControl& control, bool& positive);

}  // namespace veskgen
