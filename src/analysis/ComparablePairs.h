// The share of comparable node pairs of a large minimum-lag graph, estimated from pairs drawn
// uniformly: a pair is comparable when its earlier node reaches its later one. Reachability is
// answered through a small index built in two passes along the order: 64 landmark nodes (the
// node with the most heads in each 64th of the order), and for every node the landmarks it
// reaches, those that reach it and its level (longest path from a source). A pair whose earlier
// node reaches a landmark that reaches the later one is comparable; one that a landmark or the
// levels set apart is not; the rest are decided by a depth-first search from the earlier node
// that the same labels cut short.
// Cost: two passes over the relations, then a few thousand nodes visited for the pairs the
// labels leave open; 20 bytes a node, and the pairs shared by both threads where the second
// core pays.
#pragma once

#include <cstdint>

#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"

namespace veskgen {

// pairs pairs of distinct nodes from a splitmix64 stream of seed, the same on every platform
// and with any number of threads; comparable gets how many of them are. order must be
// acyclic. False when aborted.
template <typename Graph>
bool CountComparablePairs(const Graph& graph, const TopologicalOrder& order, int32_t pairs,
                          uint32_t seed, MeasureControl& control, int64_t& comparable);

}  // namespace veskgen
