// Small networks for the measures, given once as a list of relations and built both in a
// store and as a RelationGraph; and the references the measures are checked against, written
// the plain way (Floyd-Warshall closures, levels by repeated relaxation).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "analysis/RelationGraph.h"
#include "model/NetworkStore.h"
#include "model/RandomSource.h"

namespace veskgen::testing {

struct Arc {
  int32_t from, to;
  int32_t weight = 0;
  bool maximumType = false;
};

inline void FillStore(NetworkStore& store, int32_t n, const std::vector<Arc>& arcs) {
  ClearSuccessors(store);
  store.UseNodes(n);
  for (const Arc& a : arcs) {
    SuccessorEntry& e = store.Successors[a.from];
    store.Weights[a.from].Weight[e.Count] = a.weight;
    e.Slot[e.Count++] = a.maximumType ? -a.to : a.to;
  }
}

inline RelationGraph GraphOf(int32_t n, const std::vector<Arc>& arcs) {
  RelationGraph g;
  g.nodes = n;
  g.first.assign(static_cast<size_t>(n) + 2, 0);
  for (const Arc& a : arcs) ++g.first[a.from + 1];
  for (int32_t u = 1; u <= n; ++u) g.first[u + 1] += g.first[u];
  g.first[0] = g.first[1];
  g.head.resize(arcs.size());
  g.weight.resize(arcs.size());
  std::vector<int64_t> at(g.first.begin(), g.first.end());
  for (const Arc& a : arcs) {  // in list order within a row, as in the store
    g.head[at[a.from]] = a.weight >= 0 ? a.to : -a.to;  // as the readers sign it
    g.weight[at[a.from]++] = a.weight;
  }
  return g;
}

inline RelationGraph GraphOfStore(const NetworkStore& store, int32_t n) {
  std::vector<Arc> arcs;
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k)
      arcs.push_back({u, std::abs(e.Slot[k]), store.Weights[u].Weight[k], e.Slot[k] < 0});
  }
  return GraphOf(n, arcs);
}

// reach[i][j]: j reachable from i by one arc or more, over the arcs kept.
template <typename Keep>
std::vector<std::vector<bool>> Closure(int32_t n, const std::vector<Arc>& arcs, Keep keep) {
  std::vector<std::vector<bool>> reach(n + 1, std::vector<bool>(n + 1, false));
  for (const Arc& a : arcs)
    if (keep(a)) reach[a.from][a.to] = true;
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t i = 1; i <= n; ++i)
      if (reach[i][k])
        for (int32_t j = 1; j <= n; ++j)
          if (reach[k][j]) reach[i][j] = true;
  return reach;
}

// A minimum time lag: a relation of weight >= 0, of either type.
inline bool MinimumLag(const Arc& a) {
  return a.weight >= 0;
}

// A random network in the generator's manner: ordinary relations forward in a hidden order
// (the ids scrambled, as by No Mix), weights 0..range; maximum-type ones either way, weights
// -(0..range) forward and -(1..range) back, so that a weight of 0 (a minimum lag) never closes
// a cycle of minimum lags; at most 16 relations a node, no pair twice unless duplicates are
// asked for.
inline std::vector<Arc> RandomArcs(RandomSource& random, int32_t n, int32_t count, int32_t range,
                                   int32_t maximumPercent, bool scramble, bool duplicates = false) {
  std::vector<int32_t> id(n + 1);
  for (int32_t i = 0; i <= n; ++i) id[i] = i;
  if (scramble)
    for (int32_t i = n; i > 1; --i) std::swap(id[i], id[1 + random.NextInt(i)]);
  std::vector<int32_t> out(n + 1, 0);
  std::vector<Arc> arcs;
  for (int32_t t = 0; t < count * 4 && static_cast<int32_t>(arcs.size()) < count; ++t) {
    int32_t a = 1 + random.NextInt(n), b = 1 + random.NextInt(n);
    if (a == b) continue;
    const bool maximumType = random.NextInt(100) < maximumPercent;
    if (!maximumType && a > b) std::swap(a, b);
    const int32_t from = id[a], to = id[b];
    if (out[from] >= MaxSuccessors) continue;
    if (!duplicates && std::any_of(arcs.begin(), arcs.end(),
                                   [&](const Arc& x) { return x.from == from && x.to == to; }))
      continue;
    const int32_t w = random.NextInt(range + 1);
    const int32_t back = maximumType && a > b && w == 0 ? 1 : 0;
    arcs.push_back({from, to, maximumType ? -(w + back) : w, maximumType});
    ++out[from];
  }
  return arcs;
}

}  // namespace veskgen::testing
