#include "analysis/CycleComponents.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// True when some relation runs against the order (or to its own node).
template <typename Graph>
bool AnyRelationBackward(const Graph& graph, const TopologicalOrder& order) {
  const int32_t n = graph.Nodes();
  for (int32_t u = 1; u <= n; ++u) {
    const int32_t pu = order.PositionOf(u);
    for (const int32_t slot : graph.Heads(u))
      if (order.PositionOf(std::abs(slot)) <= pu) return true;
  }
  return false;
}

// 8 bytes a level of the search, which can be as deep as the network has nodes.
struct Frame {
  int32_t node;  // negative once the node is known not to be its component's root
  int32_t next;  // the slot to look at next
  int32_t Node() const { return node < 0 ? -node : node; }
  bool Root() const { return node > 0; }
  void NotRoot() { node = -Node(); }
};

}  // namespace

template <typename Graph>
bool FindCycleComponents(const Graph& graph, const TopologicalOrder& order, MeasureControl& control,
                         CycleComponents& out) {
  out = {};
  const int32_t n = graph.Nodes();
  if (n <= 0) return true;
  if (order.acyclic && !AnyRelationBackward(graph, order)) return !control.Aborted();

  // rindex: the visit index of a node on the stack, the component number once it is placed;
  // numbers count down from n and stay above every live index.
  std::vector<int32_t> rindex(static_cast<size_t>(n) + 1, 0);
  std::vector<uint8_t> cyclic(static_cast<size_t>(n) + 1, 0);  // by component number
  std::vector<int32_t> members;
  std::vector<Frame> frames;
  int32_t index = 1;
  int32_t number = n;
  int64_t visited = 0;

  const auto enter = [&](int32_t v) {
    rindex[v] = index++;
    frames.push_back({v, 0});
    // Every head is looked up soon: ask for them all at once, so that the misses overlap.
    for (const int32_t slot : graph.Heads(v)) {
      const int32_t w = std::abs(slot);
      __builtin_prefetch(&rindex[w]);
      graph.PrefetchHeads(w);
    }
    if (++visited % kPollNodes == 0) {
      control.Progress("cycle components", 100.0 * static_cast<double>(visited) / n);
      return !control.Aborted();
    }
    return true;
  };
  for (int32_t start = 1; start <= n; ++start) {
    if (rindex[start] != 0) continue;
    if (!enter(start)) return false;
    while (!frames.empty()) {
      Frame& f = frames.back();
      const int32_t v = f.Node();
      const std::span<const int32_t> heads = graph.Heads(v);
      if (f.next < static_cast<int32_t>(heads.size())) {
        const int32_t w = std::abs(heads[f.next]);
        if (w == v && graph.Weights(v)[f.next] > 0) out.positiveSelfLoop = true;
        if (rindex[w] == 0) {
          if (!enter(w)) return false;
          continue;
        }
        if (rindex[w] < rindex[v]) {
          rindex[v] = rindex[w];
          f.NotRoot();
        }
        ++f.next;
        continue;
      }
      const bool root = f.Root();
      frames.pop_back();
      if (root) {
        --index;
        int32_t size = 1;
        while (!members.empty() && rindex[v] <= rindex[members.back()]) {
          rindex[members.back()] = number;
          members.pop_back();
          --index;
          ++size;
        }
        rindex[v] = number;
        if (size > 1) {
          cyclic[number] = 1;
          ++out.count;
          out.largest = std::max(out.largest, size);
          out.nodesInCycles += size;
        }
        --number;
      } else {
        members.push_back(v);
      }
      if (!frames.empty()) {
        Frame& parent = frames.back();
        if (rindex[v] < rindex[parent.Node()]) {
          rindex[parent.Node()] = rindex[v];
          parent.NotRoot();
        }
        ++parent.next;
      }
    }
  }
  frames = {};
  members = {};
  if (out.count == 0) return true;
  for (int32_t v = 1; v <= n; ++v)
    if (cyclic[rindex[v]] == 0) rindex[v] = 0;
  out.component = std::move(rindex);
  return true;
}

template bool FindCycleComponents(const StoreGraph&, const TopologicalOrder&, MeasureControl&,
                                  CycleComponents&);
template bool FindCycleComponents(const FileGraph&, const TopologicalOrder&, MeasureControl&,
                                  CycleComponents&);

}  // namespace veskgen
