#include "analysis/EarliestStart.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// Nodes whose relations of weight >= 0 allow it come in their topological order (Kahn); those
// left over (on a cycle of such relations) follow by id.
template <typename Graph>
std::vector<int32_t> SweepOrder(const Graph& graph) {
  const int32_t n = graph.Nodes();
  std::vector<int32_t> waiting(static_cast<size_t>(n) + 1, 0);
  for (int32_t u = 1; u <= n; ++u) {
    const std::span<const int32_t> heads = graph.Heads(u);
    const int32_t* weights = graph.Weights(u);
    for (size_t k = 0; k < heads.size(); ++k)
      if (weights[k] >= 0) ++waiting[std::abs(heads[k])];
  }
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(n));
  for (int32_t u = 1; u <= n; ++u)
    if (waiting[u] == 0) order.push_back(u);
  for (size_t p = 0; p < order.size(); ++p) {
    const int32_t u = order[p];
    const std::span<const int32_t> heads = graph.Heads(u);
    const int32_t* weights = graph.Weights(u);
    for (size_t k = 0; k < heads.size(); ++k)
      if (weights[k] >= 0 && --waiting[std::abs(heads[k])] == 0)
        order.push_back(std::abs(heads[k]));
  }
  if (order.size() < static_cast<size_t>(n)) {
    for (int32_t u = 1; u <= n; ++u)
      if (waiting[u] > 0) order.push_back(u);
  }
  return order;
}

template <typename Graph, typename Duration>
EarliestStart Compute(const Graph& graph, Duration duration) {
  const int32_t n = graph.Nodes();
  EarliestStart out;
  const std::vector<int32_t> order = SweepOrder(graph);
  std::vector<int32_t> position(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 0; p < n; ++p) position[order[p]] = p;
  int64_t against = 0;
  for (int32_t u = 1; u <= n; ++u)
    for (const int32_t head : graph.Heads(u)) against += position[std::abs(head)] <= position[u];
  const int64_t sweeps = std::min<int64_t>(against, std::max(n - 1, 0)) + 2;

  std::vector<int64_t>& start = out.start;
  start.assign(static_cast<size_t>(n) + 1, 0);
  // A node is visited in a sweep when its label rose since its last visit.
  std::vector<uint8_t> pending(static_cast<size_t>(n) + 1, 1);
  bool changed = true;
  for (int64_t sweep = 1; changed; ++sweep) {
    if (sweep > sweeps) {
      out.start.clear();
      return out;
    }
    changed = false;
    for (const int32_t u : order) {
      if (!pending[u]) continue;
      pending[u] = 0;
      const std::span<const int32_t> heads = graph.Heads(u);
      const int32_t* weights = graph.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k) {
        const int32_t v = std::abs(heads[k]);
        const int64_t reached = start[u] + weights[k];
        if (reached > start[v]) {
          start[v] = reached;
          pending[v] = 1;
          changed = true;
        }
      }
    }
  }
  out.exists = true;
  for (int32_t j = 1; j <= n; ++j)
    out.projectEnd = std::max(out.projectEnd, start[j] + duration(j));
  return out;
}

}  // namespace

EarliestStart EarliestStartOf(const NetworkStore& store, int32_t nodes) {
  return Compute(StoreGraph(store, nodes),
                 [&](int32_t j) -> int64_t { return store.Weights[j].Duration; });
}

EarliestStart EarliestStartOf(const RelationGraph& graph) {
  return Compute(FileGraph(graph), [&](int32_t j) -> int64_t {
    return static_cast<size_t>(j) < graph.duration.size() ? graph.duration[j] : 0;
  });
}

}  // namespace veskgen
