// The earliest-start schedule of a network as a ".sch" file states it: a dummy start precedes
// every node with lag 0, so node j starts at the longest path to it from that dummy, the least
// start times >= 0 that satisfy every relation (S_v >= S_u + w). It exists exactly when no
// cycle has a positive sum of weights. It does not depend on how a run placed its potentials.
//
// Nodes are taken in a topological order of every relation, so a network without cycles costs
// one pass that relaxes each relation once; what lies on or after a cycle is taken one strongly
// connected component at a time, in their order, with label-correcting sweeps inside a
// component only (the positive-cycle proof is in EarliestStart.cpp). Memory: 16 bytes a node (8
// of them kept), and up to 40 more a node on or after a cycle. From the store, the early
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
