#include "analysis/EarliestStart.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "analysis/MeasureControl.h"
#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// Longest paths from all-zero labels. Nodes come in a topological order of every relation
// (Kahn), each final when taken, so that a network without cycles is settled in one pass that
// relaxes each relation once. The nodes left over lie on cycles or after them; every relation
// out of them stays among them. Those are taken one strongly connected component at a time, in
// a topological order of the components (Pearce's iterative form of Tarjan's search closes a
// component only after every one it reaches), so a relation between two components is read
// once. Inside a component of more than one node, label-correcting sweeps in the sweep order
// (the topological order of its relations of weight >= 0 where one exists, the rest by id)
// visit only the nodes whose label rose: without a positive cycle a path with k relations
// against the order settles in k + 1 sweeps, so a change in sweep min(K, size - 1) + 2 (K
// relations of the component against the order) proves a positive cycle; so does a cycle among
// the relations that last raised a label (Cherkassky and Goldberg), looked for after sweeps 1,
// 2, 4, 8, ...
template <typename Graph>
class Settle {
 public:
  explicit Settle(const Graph& graph) : graph_(graph) {}

  // False on a positive cycle.
  bool Run(std::vector<int64_t>& start) {
    const int32_t n = graph_.Nodes();
    start.assign(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> left = SettleAcyclicPart(start);
    if (left.empty()) return true;
    const int32_t count = NumberComponents(left);
    // slots_: the nodes left by component, in sweep order within each.
    std::vector<int32_t> first(static_cast<size_t>(count) + 1, 0);
    for (const int32_t v : left) ++first[component_[v] + 1];
    for (int32_t c = 0; c < count; ++c) first[c + 1] += first[c];
    slots_.resize(left.size());
    {
      std::vector<int32_t> next(first.begin(), first.end() - 1);
      for (const int32_t v : SweepOrder(left)) slots_[next[component_[v]]++] = v;
    }
    const auto size = static_cast<int32_t>(slots_.size());
    slotOf_.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t s = 0; s < size; ++s) slotOf_[slots_[s]] = s;
    pending_.assign(static_cast<size_t>(size) / 64 + 1, 0);
    parent_.assign(static_cast<size_t>(size), -1);

    for (int32_t c = 0; c < count; ++c) {
      const int32_t b = first[c];
      const int32_t e = first[c + 1];
      if (e - b > 1 && !SettleComponent(c, b, e, start)) return false;
      for (int32_t s = b; s < e; ++s) {
        const int32_t u = slots_[s];
        const std::span<const int32_t> heads = graph_.Heads(u);
        const int32_t* weights = graph_.Weights(u);
        for (size_t k = 0; k < heads.size(); ++k) {
          const int32_t v = std::abs(heads[k]);
          if (v == u && weights[k] > 0) return false;
          if (component_[v] != c) start[v] = std::max(start[v], start[u] + weights[k]);
        }
      }
    }
    return true;
  }

 private:
  // Kahn's order over every relation, relaxing each relation as its tail is taken. Returns the
  // nodes never taken, by id.
  std::vector<int32_t> SettleAcyclicPart(std::vector<int64_t>& start) {
    const int32_t n = graph_.Nodes();
    std::vector<int32_t> waiting(static_cast<size_t>(n) + 1, 0);
    for (int32_t u = 1; u <= n; ++u)
      for (const int32_t head : graph_.Heads(u)) ++waiting[std::abs(head)];
    std::vector<int32_t> queue;
    queue.reserve(static_cast<size_t>(n));
    for (int32_t u = 1; u <= n; ++u)
      if (waiting[u] == 0) queue.push_back(u);
    // Every step reads the rows of a node far off: ask for them ahead.
    const bool prefetch = n >= kPrefetchFromNodes;
    constexpr size_t kAhead = 8;
    for (size_t p = 0; p < queue.size(); ++p) {
      if (prefetch && p + 2 * kAhead < queue.size()) {
        graph_.PrefetchHeads(queue[p + 2 * kAhead]);
        graph_.PrefetchWeights(queue[p + 2 * kAhead]);
      }
      if (prefetch && p + kAhead < queue.size()) {
        for (const int32_t head : graph_.Heads(queue[p + kAhead])) {
          __builtin_prefetch(&waiting[std::abs(head)]);
          __builtin_prefetch(&start[std::abs(head)]);
        }
      }
      const int32_t u = queue[p];
      const std::span<const int32_t> heads = graph_.Heads(u);
      const int32_t* weights = graph_.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k) {
        const int32_t v = std::abs(heads[k]);
        start[v] = std::max(start[v], start[u] + weights[k]);
        if (--waiting[v] == 0) queue.push_back(v);
      }
    }
    std::vector<int32_t> left;
    if (queue.size() == static_cast<size_t>(n)) return left;
    for (int32_t v = 1; v <= n; ++v)
      if (waiting[v] > 0) left.push_back(v);
    return left;
  }

  // The strongly connected components among the nodes given (whose relations stay among
  // them), numbered 0..count-1 in component_ so that a relation between two of them runs from
  // the lower number to the higher.
  int32_t NumberComponents(const std::vector<int32_t>& nodes) {
    struct Frame {
      int32_t node;  // negative once the node is known not to be its component's root
      int32_t next;  // the slot to look at next
    };
    const int32_t n = graph_.Nodes();
    // The visit index of a node on the stack, then its closing number: numbers count down
    // from n and stay above every live index.
    std::vector<int32_t>& number = component_;
    number.assign(static_cast<size_t>(n) + 1, 0);
    std::vector<Frame> frames;
    std::vector<int32_t> members;
    int32_t index = 1;
    int32_t closing = n;
    const auto enter = [&](int32_t v) {
      number[v] = index++;
      frames.push_back({v, 0});
    };
    for (const int32_t root : nodes) {
      if (number[root] != 0) continue;
      enter(root);
      while (!frames.empty()) {
        Frame& f = frames.back();
        const int32_t v = std::abs(f.node);
        const std::span<const int32_t> heads = graph_.Heads(v);
        if (f.next < static_cast<int32_t>(heads.size())) {
          const int32_t w = std::abs(heads[f.next]);
          if (number[w] == 0) {
            enter(w);
            continue;
          }
          if (number[w] < number[v]) {
            number[v] = number[w];
            f.node = -v;
          }
          ++f.next;
          continue;
        }
        const bool isRoot = f.node > 0;
        frames.pop_back();
        if (isRoot) {
          --index;
          while (!members.empty() && number[v] <= number[members.back()]) {
            number[members.back()] = closing;
            members.pop_back();
            --index;
          }
          number[v] = closing--;
        } else {
          members.push_back(v);
        }
        if (!frames.empty()) {
          Frame& parent = frames.back();
          const int32_t p = std::abs(parent.node);
          if (number[v] < number[p]) {
            number[p] = number[v];
            parent.node = -p;
          }
          ++parent.next;
        }
      }
    }
    // Closed last: numbered lowest, comes first.
    for (const int32_t v : nodes) number[v] -= closing + 1;
    return n - closing;
  }

  // The nodes given (whose relations stay among them, given by id) in their topological order
  // of the relations of weight >= 0 (Kahn); those left over (on a cycle of such relations)
  // follow by id.
  std::vector<int32_t> SweepOrder(const std::vector<int32_t>& nodes) {
    std::vector<int32_t>& waiting = slotOf_;  // not in use yet
    waiting.assign(static_cast<size_t>(graph_.Nodes()) + 1, 0);
    for (const int32_t u : nodes) {
      const std::span<const int32_t> heads = graph_.Heads(u);
      const int32_t* weights = graph_.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k)
        if (weights[k] >= 0) ++waiting[std::abs(heads[k])];
    }
    std::vector<int32_t> order;
    order.reserve(nodes.size());
    for (const int32_t u : nodes)
      if (waiting[u] == 0) order.push_back(u);
    for (size_t p = 0; p < order.size(); ++p) {
      const int32_t u = order[p];
      const std::span<const int32_t> heads = graph_.Heads(u);
      const int32_t* weights = graph_.Weights(u);
      for (size_t k = 0; k < heads.size(); ++k)
        if (weights[k] >= 0 && --waiting[std::abs(heads[k])] == 0)
          order.push_back(std::abs(heads[k]));
    }
    if (order.size() < nodes.size()) {
      for (const int32_t u : nodes)
        if (waiting[u] > 0) order.push_back(u);
    }
    return order;
  }

  void Mark(int32_t s) { pending_[s >> 6] |= uint64_t{1} << (s & 63); }

  // The pending slot at or after s, below e; e when none.
  int32_t NextPending(int32_t s, int32_t e) const {
    while (s < e) {
      const uint64_t bits = pending_[s >> 6] >> (s & 63);
      if (bits != 0) return std::min(e, s + std::countr_zero(bits));
      s = (s | 63) + 1;
    }
    return e;
  }

  bool SettleComponent(int32_t c, int32_t b, int32_t e, std::vector<int64_t>& start) {
    int64_t against = 0;
    for (int32_t s = b; s < e; ++s) {
      for (const int32_t head : graph_.Heads(slots_[s])) {
        const int32_t v = std::abs(head);
        against += component_[v] == c && slotOf_[v] <= s;
      }
      Mark(s);
    }
    const int64_t proof = std::min<int64_t>(against, e - b - 1) + 2;
    for (int64_t sweep = 1;; ++sweep) {
      bool changed = false;
      for (int32_t s = NextPending(b, e); s < e; s = NextPending(s + 1, e)) {
        pending_[s >> 6] &= ~(uint64_t{1} << (s & 63));
        const int32_t u = slots_[s];
        const std::span<const int32_t> heads = graph_.Heads(u);
        const int32_t* weights = graph_.Weights(u);
        for (size_t k = 0; k < heads.size(); ++k) {
          const int32_t v = std::abs(heads[k]);
          if (component_[v] != c) continue;
          const int64_t reached = start[u] + weights[k];
          if (reached > start[v]) {
            start[v] = reached;
            parent_[slotOf_[v]] = s;
            Mark(slotOf_[v]);
            changed = true;
          }
        }
      }
      if (!changed) return true;
      if (sweep >= proof) return false;
      if ((sweep & (sweep - 1)) == 0 && ParentCycle(b, e)) return false;
    }
  }

  // A cycle among the parent links of slots b..e-1: walks from every slot until one already
  // walked; meeting the walk in progress again closes a cycle.
  bool ParentCycle(int32_t b, int32_t e) {
    enum : uint8_t { kUnwalked, kOnWalk, kWalked };
    mark_.assign(static_cast<size_t>(e - b), kUnwalked);
    for (int32_t s = b; s < e; ++s) {
      int32_t x = s;
      while (x >= 0 && mark_[x - b] == kUnwalked) {
        mark_[x - b] = kOnWalk;
        x = parent_[x];
      }
      if (x >= 0 && mark_[x - b] == kOnWalk) return true;
      for (int32_t y = s; y != x; y = parent_[y]) mark_[y - b] = kWalked;
    }
    return false;
  }

  const Graph& graph_;
  // For the nodes left over by Kahn's order:
  std::vector<int32_t> component_;  // node -> component number
  std::vector<int32_t> slots_;      // slot -> node
  std::vector<int32_t> slotOf_;     // node -> slot
  std::vector<uint64_t> pending_;   // a bit a slot: the label rose since the slot's last visit
  std::vector<int32_t> parent_;     // slot -> the slot whose relation last raised it, -1 none
  std::vector<uint8_t> mark_;
};

template <typename Graph, typename Duration>
void SetProjectEnd(const Graph& graph, Duration duration, EarliestStart& out) {
  out.exists = true;
  out.projectEnd = 0;
  for (int32_t j = 1; j <= graph.Nodes(); ++j)
    out.projectEnd = std::max(out.projectEnd, out.start[j] + duration(j));
}

template <typename Graph, typename Duration>
EarliestStart Compute(const Graph& graph, Duration duration) {
  EarliestStart out;
  if (!Settle<Graph>(graph).Run(out.start)) {
    out.start.clear();
    return out;
  }
  SetProjectEnd(graph, duration, out);
  return out;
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
