#include "analysis/CycleComponents.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// The tail of the relation running furthest against the order (or to its own node), 0 when
// none does: the likeliest node of a large component, reached from much and reaching much.
template <typename Graph>
int32_t LongestBackwardTail(const Graph& graph, const TopologicalOrder& order,
                            bool& positiveSelfLoop) {
  const int32_t n = graph.Nodes();
  int32_t tail = 0;
  int32_t longest = -1;
  for (int32_t p = 0; p < n; ++p) {
    const int32_t u = order.NodeAt(p);
    const std::span<const int32_t> heads = graph.Heads(u);
    for (size_t k = 0; k < heads.size(); ++k) {
      const int32_t back = p - order.PositionOf(std::abs(heads[k]));
      if (back < 0) continue;
      if (back == 0 && graph.Weights(u)[k] > 0) positiveSelfLoop = true;
      if (back > longest) {
        longest = back;
        tail = u;
      }
    }
  }
  return tail;
}

// The component of `pivot` as the nodes it reaches that reach it, each found in sweeps along
// the order: as the relations mostly run forward, a few sweeps settle both, reading the
// relations in order instead of at random as a depth-first search does. Gives up (false) after
// kMostSweeps sweeps either way or when the pivot reaches too little for a large component.
constexpr int32_t kMostSweeps = 8;
enum : uint8_t { kNo, kReached, kBoth };

template <typename Graph>
bool SweepComponent(const Graph& graph, const TopologicalOrder& order, int32_t pivot,
                    MeasureControl& control, std::vector<uint8_t>& in, int64_t& size) {
  const int32_t n = graph.Nodes();
  in.assign(static_cast<size_t>(n) + 1, kNo);
  in[pivot] = kReached;
  int64_t reached = 1;
  // Forward: what the pivot reaches. A sweep restarts from the earliest node that a relation
  // against the order newly reached.
  int32_t from = order.PositionOf(pivot);
  for (int32_t sweep = 0; from < n; ++sweep) {
    if (sweep == kMostSweeps) return false;
    int32_t next = n;
    for (int32_t p = from; p < n; ++p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      const int32_t u = order.NodeAt(p);
      if (in[u] == kNo) continue;
      for (const int32_t slot : graph.Heads(u)) {
        const int32_t w = std::abs(slot);
        if (in[w] != kNo) continue;
        in[w] = kReached;
        ++reached;
        if (order.PositionOf(w) < p) next = std::min(next, order.PositionOf(w));
      }
    }
    from = next;
  }
  if (2 * reached < n) return false;
  // Backward, among the reached: whoever has a head that reaches the pivot reaches it.
  in[pivot] = kBoth;
  size = 1;
  for (int32_t sweep = 0;; ++sweep) {
    if (sweep == kMostSweeps) return false;
    bool changed = false;
    for (int32_t p = n - 1; p >= 0; --p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      const int32_t u = order.NodeAt(p);
      if (in[u] != kReached) continue;
      for (const int32_t slot : graph.Heads(u)) {
        if (in[std::abs(slot)] == kBoth) {
          in[u] = kBoth;
          ++size;
          changed = true;
          break;
        }
      }
    }
    if (!changed) return true;
  }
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
  const int32_t pivot = LongestBackwardTail(graph, order, out.positiveSelfLoop);
  if (pivot == 0) return !control.Aborted();

  // rindex: the visit index of a node on the stack, the component number once it is placed;
  // numbers count down from n and stay above every live index.
  std::vector<int32_t> rindex(static_cast<size_t>(n) + 1, 0);
  std::vector<uint8_t> cyclic(static_cast<size_t>(n) + 1, 0);  // by component number
  std::vector<int32_t> members;
  std::vector<Frame> frames;
  int32_t index = 1;
  int32_t number = n;
  int64_t visited = 0;

  // A component holding most of the network is found by sweeps and placed beforehand; the
  // search below then only visits the nodes outside it.
  {
    std::vector<uint8_t> in;
    int64_t size = 0;
    if (n >= control.Options().sweptComponentNodes &&
        SweepComponent(graph, order, pivot, control, in, size) && size > 1) {
      for (int32_t v = 1; v <= n; ++v)
        if (in[v] == kBoth) rindex[v] = number;
      cyclic[number] = 1;
      out.count = 1;
      out.largest = static_cast<int32_t>(size);
      out.nodesInCycles = size;
      visited = size;
      --number;
    }
    if (control.Aborted()) return false;
  }

  const bool prefetch = n >= kPrefetchFromNodes;
  const auto enter = [&](int32_t v) {
    rindex[v] = index++;
    frames.push_back({v, 0});
    // Every head is looked up soon: ask for them all at once, so that the misses overlap.
    if (prefetch) {
      for (const int32_t slot : graph.Heads(v)) {
        const int32_t w = std::abs(slot);
        __builtin_prefetch(&rindex[w]);
        graph.PrefetchHeads(w);
      }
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
