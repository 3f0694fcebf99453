#include "analysis/PositiveCycle.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// A cycle among the parent links: walks from every node until a node already walked; meeting
// one's own walk again closes a cycle.
bool ParentCycle(const std::vector<int32_t>& parent, const std::vector<int32_t>& component,
                 std::vector<int32_t>& mark) {
  std::fill(mark.begin(), mark.end(), 0);
  const int32_t n = static_cast<int32_t>(parent.size()) - 1;
  for (int32_t v = 1; v <= n; ++v) {
    if (component[v] == 0 || mark[v] != 0) continue;
    int32_t x = v;
    while (x != 0 && mark[x] == 0) {
      mark[x] = v;
      x = parent[x];
    }
    if (x != 0 && mark[x] == v) return true;
  }
  return false;
}

}  // namespace

template <typename Graph>
bool FindPositiveCycle(const Graph& graph, const TopologicalOrder& order,
                       const CycleComponents& components, MeasureControl& control, bool& positive) {
  positive = components.positiveSelfLoop;
  if (positive || components.count == 0) return true;
  const int32_t n = graph.Nodes();
  const std::vector<int32_t>& component = components.component;
  // The minimum-lag order puts every ordinary relation forward; without it, the ids.
  const bool byOrder = order.acyclic && !order.order.empty();
  const auto nodeAt = [&](int32_t p) { return byOrder ? order.order[p] : p + 1; };
  const auto positionOf = [&](int32_t v) { return byOrder ? order.position[v] : v - 1; };

  int64_t against = 0;  // K: relations inside a component that run against the sweep order
  for (int32_t p = 0; p < n; ++p) {
    const int32_t u = nodeAt(p);
    const int32_t c = component[u];
    if (c == 0) continue;
    for (const int32_t slot : graph.Heads(u)) {
      const int32_t v = std::abs(slot);
      if (component[v] == c && positionOf(v) <= p) ++against;
    }
  }
  const int64_t proof = std::min(against, components.nodesInCycles - 1) + 2;

  std::vector<int64_t> label(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> parent(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> mark;
  constexpr int32_t kAhead = 8;
  for (int64_t sweep = 1;; ++sweep) {
    bool changed = false;
    for (int32_t p = 0; p < n; ++p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      if (byOrder && p + kAhead < n) {
        graph.PrefetchHeads(order.order[p + kAhead]);
        graph.PrefetchWeights(order.order[p + kAhead]);
      }
      const int32_t u = nodeAt(p);
      const int32_t c = component[u];
      if (c == 0) continue;
      const std::span<const int32_t> heads = graph.Heads(u);
      const int32_t* weights = graph.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k) {
        const int32_t v = std::abs(heads[k]);
        if (component[v] != c) continue;
        const int64_t reach = label[u] + weights[k];
        if (reach > label[v]) {
          label[v] = reach;
          parent[v] = u;
          changed = true;
        }
      }
    }
    control.Progress("positive cycle", std::min(99.0, 100.0 * static_cast<double>(sweep) /
                                                          static_cast<double>(proof)));
    if (!changed) {
      positive = false;
      return true;
    }
    if (sweep >= proof) {
      positive = true;
      return true;
    }
    if (sweep >= 2 && (sweep & (sweep - 1)) == 0) {
      if (mark.empty()) mark.resize(static_cast<size_t>(n) + 1);
      if (ParentCycle(parent, component, mark)) {
        positive = true;
        return true;
      }
    }
  }
}

template bool FindPositiveCycle(const StoreGraph&, const TopologicalOrder&, const CycleComponents&,
                                MeasureControl&, bool&);
template bool FindPositiveCycle(const FileGraph&, const TopologicalOrder&, const CycleComponents&,
                                MeasureControl&, bool&);

}  // namespace veskgen
