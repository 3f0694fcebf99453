#include "analysis/PositiveCycle.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// What a sweep looks up per head, side by side in 12 bytes: mostly one cache line a relation.
constexpr int32_t kOutside = -1;  // parent of a node in no cycle component
// Starting labels are kept where no sum of weights can carry them out of 64 bits.
constexpr int64_t kLabelBound = int64_t{1} << 56;
struct [[gnu::packed]] Node {
  int64_t label = 0;
  int32_t parent = kOutside;  // 0: none yet
};

// A cycle among the parent links: walks from every node until a node already walked; meeting
// the walk in progress again closes a cycle.
bool ParentCycle(const std::vector<Node>& nodes, std::vector<uint8_t>& mark) {
  enum : uint8_t { kUnwalked, kOnWalk, kWalked };
  std::fill(mark.begin(), mark.end(), kUnwalked);
  const int32_t n = static_cast<int32_t>(nodes.size()) - 1;
  for (int32_t v = 1; v <= n; ++v) {
    if (nodes[v].parent == kOutside || mark[v] != kUnwalked) continue;
    int32_t x = v;
    while (x > 0 && mark[x] == kUnwalked) {
      mark[x] = kOnWalk;
      x = nodes[x].parent;
    }
    if (x > 0 && mark[x] == kOnWalk) return true;
    for (int32_t y = v; y != x; y = nodes[y].parent) mark[y] = kWalked;
  }
  return false;
}

}  // namespace

template <typename Graph>
bool FindPositiveCycle(const Graph& graph, const TopologicalOrder& order,
                       CycleComponents& components, MeasureControl& control, bool& positive) {
  positive = components.positiveSelfLoop;
  if (positive || components.count == 0) return true;
  const int32_t n = graph.Nodes();
  // The minimum-lag order puts every ordinary relation forward; without it, the ids.
  const bool byOrder = order.acyclic && !order.order.empty();
  const auto nodeAt = [&](int32_t p) { return byOrder ? order.order[p] : p + 1; };
  const auto positionOf = [&](int32_t v) { return byOrder ? order.position[v] : v - 1; };

  // Only whether a node lies in a cycle component matters: a relation between two components
  // lies on no cycle, and relaxing it too changes no verdict (the bound below counts it).
  std::vector<Node> nodes(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) {
    if (components.component[v] == 0) continue;
    nodes[v].parent = 0;
    nodes[v].label = std::clamp(graph.StartLabel(v), -kLabelBound, kLabelBound);
  }
  components.component = {};
  std::vector<uint8_t> mark;
  constexpr int32_t kAhead = 8;
  int64_t against = 0;  // K: relations between cycle components' nodes against the order
  int64_t proof = 0;
  for (int64_t sweep = 1;; ++sweep) {
    bool changed = false;
    for (int32_t p = 0; p < n; ++p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      if (byOrder && p + 2 * kAhead < n) {
        graph.PrefetchHeads(order.order[p + 2 * kAhead]);
        graph.PrefetchWeights(order.order[p + 2 * kAhead]);
      }
      if (p + kAhead < n) {
        for (const int32_t slot : graph.Heads(nodeAt(p + kAhead)))
          __builtin_prefetch(&nodes[std::abs(slot)]);
      }
      const int32_t u = nodeAt(p);
      if (nodes[u].parent == kOutside) continue;
      const std::span<const int32_t> heads = graph.Heads(u);
      const int32_t* weights = graph.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k) {
        const int32_t v = std::abs(heads[k]);
        Node& to = nodes[v];
        if (to.parent == kOutside) continue;
        if (sweep == 1 && positionOf(v) <= p) ++against;
        const int64_t reach = nodes[u].label + weights[k];
        if (reach > to.label) {
          to.label = reach;
          to.parent = u;
          changed = true;
        }
      }
    }
    if (sweep == 1) proof = std::min(against, components.nodesInCycles - 1) + 2;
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
    if ((sweep & (sweep - 1)) == 0) {
      if (mark.empty()) mark.resize(static_cast<size_t>(n) + 1);
      if (ParentCycle(nodes, mark)) {
        positive = true;
        return true;
      }
    }
  }
}

template bool FindPositiveCycle(const StoreGraph&, const TopologicalOrder&, CycleComponents&,
                                MeasureControl&, bool&);
template bool FindPositiveCycle(const FileGraph&, const TopologicalOrder&, CycleComponents&,
                                MeasureControl&, bool&);

}  // namespace veskgen
