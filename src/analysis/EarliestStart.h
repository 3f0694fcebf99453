// The earliest-start schedule of a network as a ".sch" file states it: a dummy start precedes
// every node with lag 0, so node j starts at the longest path to it from that dummy, the least
// start times >= 0 that satisfy every relation (S_v >= S_u + w). It exists exactly when no
// cycle has a positive sum of weights. It does not depend on how a run placed its potentials.
//
// The network is taken one strongly connected component at a time, in a topological order of
// the components, so a relation between two of them is read once; inside a component
// label-correcting sweeps settle it (the positive-cycle proof is in EarliestStart.cpp). A network
// whose cycles are small costs a few passes over its relations, about what its potentials cost.
// Memory: about 32 bytes a node while it runs, 8 of them kept. From the store, the early
// potentials a run left are taken when two passes prove them the least start times (as a run
// with a single critical path leaves them).
#pragma once

#include <cstdint>
#include <vector>

namespace veskgen {

struct NetworkStore;
struct RelationGraph;

struct EarliestStart {
  bool exists = false;         // false: a positive cycle; start is then empty
  std::vector<int64_t> start;  // node 1..n, entry 0 unused
  int64_t projectEnd = 0;      // the largest start + duration, 0 for no nodes
};

// Durations from the store's weight records.
EarliestStart EarliestStartOf(const NetworkStore& store, int32_t nodes);
// Durations from the graph (0 where it has none).
EarliestStart EarliestStartOf(const RelationGraph& graph);

}  // namespace veskgen
