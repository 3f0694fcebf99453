// The strongly connected components of the full graph (every relation, ordinary or
// maximum-type) with more than one node: the only places a cycle can lie. A component holding
// most of the network (as maximum-type relations running far back make) is found first as the
// nodes that the tail of the longest relation against the order reaches and that reach it, in
// a few sweeps along the order; Pearce's space-saving form of Tarjan's algorithm, iterative so
// that a path of millions of nodes needs no call stack, then finds the others among the nodes
// left. Cost: a few sequential reads of every relation and one visit of the relations of the
// nodes outside the large component; 5 bytes a node for the component ids and the sweeps' marks
// and up to 12 bytes a node for the search stacks while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"

namespace veskgen {

struct CycleComponents {
  // node -> a number of its component when that has more than one node, else 0; empty when
  // no node lies on a cycle
  std::vector<int32_t> component;
  int32_t count = 0;              // components of more than one node
  int32_t largest = 0;            // nodes of the largest of them; 0 when there is none
  int64_t nodesInCycles = 0;      // nodes in them
  bool positiveSelfLoop = false;  // a relation from a node to itself with a weight above 0
};

// order: the minimum-lag graph's order; when no relation runs against it, there is no cycle and
// the search is skipped. False when aborted.
template <typename Graph>
bool FindCycleComponents(const Graph& graph, const TopologicalOrder& order, MeasureControl& control,
                         CycleComponents& out);

}  // namespace veskgen
