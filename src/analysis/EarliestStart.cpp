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

// Whether start times are the least ones: all >= 0, every relation met, and every start above
// 0 reached from a start of 0 by relations met exactly (so it is the length of a path from the
// dummy start, no more than the longest). Two passes, much less than computing them afresh.
template <typename Graph>
bool AreEarliest(const Graph& graph, const std::vector<int64_t>& start) {
  const int32_t n = graph.Nodes();
  std::vector<int32_t> reached;
  reached.reserve(static_cast<size_t>(n));
  std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
  for (int32_t u = 1; u <= n; ++u) {
    if (start[u] < 0) return false;
    const std::span<const int32_t> heads = graph.Heads(u);
    const int32_t* weights = graph.Weights(u);
    for (size_t k = 0; k < heads.size(); ++k)
      if (start[u] + weights[k] > start[std::abs(heads[k])]) return false;
    if (start[u] == 0) {
      seen[u] = 1;
      reached.push_back(u);
    }
  }
  for (size_t p = 0; p < reached.size(); ++p) {
    const int32_t u = reached[p];
    const std::span<const int32_t> heads = graph.Heads(u);
    const int32_t* weights = graph.Weights(u);
    for (size_t k = 0; k < heads.size(); ++k) {
      const int32_t v = std::abs(heads[k]);
      if (!seen[v] && start[u] + weights[k] == start[v]) {
        seen[v] = 1;
        reached.push_back(v);
      }
    }
  }
  return reached.size() == static_cast<size_t>(n);
}

template <typename Graph, typename Duration>
void SetProjectEnd(const Graph& graph, Duration duration, EarliestStart& out) {
  out.exists = true;
  out.projectEnd = 0;
  for (int32_t j = 1; j <= graph.Nodes(); ++j)
    out.projectEnd = std::max(out.projectEnd, out.start[j] + duration(j));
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
  SetProjectEnd(graph, duration, out);
  return out;
}

}  // namespace

EarliestStart EarliestStartOf(const NetworkStore& store, int32_t nodes) {
  const StoreGraph graph(store, nodes, StoreGraph::SignsAsStored{});
  const auto duration = [&](int32_t j) -> int64_t { return store.Weights[j].Duration; };
  // The run's early potentials are these times when it placed no node later (a single critical
  // path) and found no positive loop: checked, not trusted.
  EarliestStart out;
  out.start.resize(static_cast<size_t>(nodes) + 1, 0);
  for (int32_t j = 1; j <= nodes; ++j) out.start[j] = store.Potentials[j].Early;
  if (AreEarliest(graph, out.start)) {
    SetProjectEnd(graph, duration, out);
    return out;
  }
  return Compute(graph, duration);
}

EarliestStart EarliestStartOf(const RelationGraph& graph) {
  return Compute(FileGraph(graph), [&](int32_t j) -> int64_t {
    return static_cast<size_t>(j) < graph.duration.size() ? graph.duration[j] : 0;
  });
}

}  // namespace veskgen
