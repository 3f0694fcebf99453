// The two shapes a measured network comes in, behind one small interface: the store's fixed
// slot records and a RelationGraph's compressed rows. Both give a node's heads (signed as store
// slots) and their weights as spans, so every measure is written once as a template and reads
// the store in place, without a copy. The network must outlive its adapter.
//
// A head's sign is the relation's meaning as every reader of a file takes it: + for a minimum
// time lag (weight >= 0), - for a negative lag. A maximum-type relation of weight 0 asks
// S_j >= S_i as an ordinary one does, so the minimum-lag graph holds it; the store marks it -,
// and the store's adapter gives such rows (rare: a weight of 0 drawn for a maximum-type
// relation) from a small table of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "analysis/RelationGraph.h"
#include "model/NetworkStore.h"

namespace veskgen {

class StoreGraph {
 public:
  // For passes that take every relation alike (by |head| and weight), whatever its kind.
  struct SignsAsStored {};

  StoreGraph(const NetworkStore& store, int32_t nodes, SignsAsStored)
      : store_(store), nodes_(nodes) {}
  StoreGraph(const NetworkStore& store, int32_t nodes) : store_(store), nodes_(nodes) {
    for (int32_t u = 1; u <= nodes; ++u) {
      const SuccessorEntry& e = store.Successors[u];
      const int32_t* weights = store.Weights[u].Weight;
      // The signs of a slot (never 0) and of its weight differ.
      int32_t differs = 0;
      for (int32_t k = 0; k < e.Count; ++k) differs |= e.Slot[k] ^ weights[k];
      if (differs >= 0) continue;
      if (rowOf_.empty()) rowOf_.assign(static_cast<size_t>(nodes) + 1, -1);
      rowOf_[u] = static_cast<int32_t>(rows_.size());
      std::array<int32_t, MaxSuccessors>& row = rows_.emplace_back();
      for (int32_t k = 0; k < e.Count; ++k)
        row[k] = weights[k] >= 0 ? std::abs(e.Slot[k]) : -std::abs(e.Slot[k]);
    }
  }

  int32_t Nodes() const { return nodes_; }
  std::span<const int32_t> Heads(int32_t u) const {
    const SuccessorEntry& e = store_.Successors[u];
    if (!rowOf_.empty() && rowOf_[u] >= 0)
      return {rows_[static_cast<size_t>(rowOf_[u])].data(), static_cast<size_t>(e.Count)};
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
  // Node -> its row in rows_, -1 where the store's signs stand; empty when they stand for all.
  std::vector<int32_t> rowOf_;
  std::vector<std::array<int32_t, MaxSuccessors>> rows_;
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

// Calls f(v) once for every distinct minimum-lag head v of a node (a pair that occurs twice counts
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
