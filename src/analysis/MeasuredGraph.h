// The two shapes a measured network comes in, behind one small interface: the store's fixed
// slot records and a RelationGraph's compressed rows. Both give a node's heads (signed as store
// slots) and their weights as spans, so every measure is written once as a template and reads
// the store in place, without a copy. Neither adapter owns anything: the network must outlive it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/RelationGraph.h"
#include "model/NetworkStore.h"

namespace veskgen {

class StoreGraph {
 public:
  StoreGraph(const NetworkStore& store, int32_t nodes) : store_(store), nodes_(nodes) {}

  int32_t Nodes() const { return nodes_; }
  std::span<const int32_t> Heads(int32_t u) const {
    const SuccessorEntry& e = store_.Successors[u];
    return {e.Slot, static_cast<size_t>(e.Count)};
  }
  const int32_t* Weights(int32_t u) const { return store_.Weights[u].Weight; }
  void PrefetchHeads(int32_t u) const {
    __builtin_prefetch(&store_.Successors[u]);
    __builtin_prefetch(&store_.Successors[u].Slot[MaxSuccessors - 1]);
  }
  void PrefetchWeights(int32_t u) const {
    __builtin_prefetch(&store_.Weights[u]);
    __builtin_prefetch(&store_.Weights[u].Weight[MaxSuccessors - 1]);
  }
  // The generation-order id of every node (entry u for node u), a candidate order in which
  // every ordinary relation runs forward and only the bandits backward; checked before use.
  const int32_t* GenerationIds() const { return store_.OriginalId.data(); }
  // The early potential the last run left for a node. Any values are a sound start for the
  // positive-cycle sweeps; those of a run that settled leave them nothing to do.
  int64_t StartLabel(int32_t u) const { return store_.Potentials[u].Early; }

 private:
  const NetworkStore& store_;
  int32_t nodes_;
};

class FileGraph {
 public:
  explicit FileGraph(const RelationGraph& graph) : graph_(graph) {}

  int32_t Nodes() const { return graph_.nodes; }
  std::span<const int32_t> Heads(int32_t u) const {
    const int64_t begin = graph_.first[u];
    return {graph_.head.data() + begin, static_cast<size_t>(graph_.first[u + 1] - begin)};
  }
  const int32_t* Weights(int32_t u) const { return graph_.weight.data() + graph_.first[u]; }
  void PrefetchHeads(int32_t u) const { __builtin_prefetch(graph_.head.data() + graph_.first[u]); }
  void PrefetchWeights(int32_t u) const {
    __builtin_prefetch(graph_.weight.data() + graph_.first[u]);
  }
  const int32_t* GenerationIds() const { return nullptr; }
  int64_t StartLabel(int32_t) const { return 0; }

 private:
  const RelationGraph& graph_;
};

// Calls f(v) once for every distinct ordinary head v of a node (a pair that occurs twice counts
// once). Short rows are checked against their earlier slots; long rows (only in files) through a
// sorted copy of their own.
template <typename F>
inline void ForEachOrdinaryArc(std::span<const int32_t> heads, F&& f) {
  constexpr size_t kScanned = 32;
  if (heads.size() <= kScanned) {
    for (size_t k = 0; k < heads.size(); ++k) {
      const int32_t v = heads[k];
      if (v <= 0) continue;
      bool seen = false;
      for (size_t j = 0; j < k && !seen; ++j) seen = heads[j] == v;
      if (!seen) f(v);
    }
    return;
  }
  thread_local std::vector<int32_t> row;
  row.clear();
  for (const int32_t v : heads)
    if (v > 0) row.push_back(v);
  std::sort(row.begin(), row.end());
  row.erase(std::unique(row.begin(), row.end()), row.end());
  for (const int32_t v : row) f(v);
}

}  // namespace veskgen
