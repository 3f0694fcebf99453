// A network read from a file rather than made in the store: nodes 1..nodes and their
// relations in compressed rows, with no limit on the relations of one node. The measures take
// it as they take the store, so a file describes itself as the network it holds.
#pragma once

#include <cstdint>
#include <vector>

namespace veskgen {

struct RelationGraph {
  int32_t nodes = 0;
  // The relations of node u are first[u] .. first[u + 1] - 1; first has nodes + 2 entries,
  // entry 0 unused (equal to first[1]).
  std::vector<int64_t> first;
  // As a store slot: +id an ordinary relation, -id a maximum-type relation.
  std::vector<int32_t> head;
  std::vector<int32_t> weight;  // of the relation at the same index
  std::vector<int32_t> duration;  // per node, index 0 unused; empty when the file has none

  int64_t relations() const { return static_cast<int64_t>(head.size()); }
};

}  // namespace veskgen
