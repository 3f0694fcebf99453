#include "analysis/ComparablePairs.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "analysis/MeasuredGraph.h"
#include "base/SplitMix64.h"
#include "model/HelperThread.h"

namespace veskgen {

namespace {

constexpr int32_t kLandmarks = 64;
constexpr int32_t kPairsATurn = 64;  // pairs a thread takes at a time, between two polls
constexpr int32_t kAhead = 8;

// What a node knows of what lies before it; the landmarks it reaches (itself included) are
// kept apart, so that the two passes run side by side without sharing a cache line they write.
struct [[gnu::packed]] Before {
  uint64_t landmarks;  // those that reach it, itself included
  int32_t level;       // the longest path from a source, in arcs
};

// Marks of the nodes one search has visited, cleared by the list of them.
class Visited {
 public:
  explicit Visited(int32_t n) : bits_(static_cast<size_t>(n) / 64 + 1, 0) {}
  bool Mark(int32_t v) {
    uint64_t& word = bits_[static_cast<size_t>(v) >> 6];
    const uint64_t bit = uint64_t{1} << (v & 63);
    if (word & bit) return false;
    word |= bit;
    marked_.push_back(v);
    return true;
  }
  void Clear() {
    for (const int32_t v : marked_) bits_[static_cast<size_t>(v) >> 6] = 0;
    marked_.clear();
  }
  std::vector<int32_t> stack;

 private:
  std::vector<uint64_t> bits_;
  std::vector<int32_t> marked_;
};

template <typename Graph>
class PairIndex {
 public:
  PairIndex(const Graph& graph, const TopologicalOrder& order)
      : graph_(graph),
        order_(order),
        n_(graph.Nodes()),
        before_(static_cast<size_t>(n_) + 1, Before{0, 0}),
        after_(static_cast<size_t>(n_) + 1, 0) {}

  // In each 64th of the order, the node with the most heads: a hub reaches much and a
  // landmark that many pairs straddle decides them.
  bool PlaceLandmarks(MeasureControl& control) {
    for (int32_t k = 0; k < kLandmarks; ++k) {
      const auto first = static_cast<int32_t>(int64_t{k} * n_ / kLandmarks);
      const auto last = static_cast<int32_t>(int64_t{k + 1} * n_ / kLandmarks);
      if (first == last) continue;
      int32_t hub = order_.NodeAt(first);
      int32_t most = -1;
      for (int32_t p = first; p < last; ++p) {
        if (p % kPollNodes == 0 && control.Aborted()) return false;
        const int32_t u = order_.NodeAt(p);
        int32_t heads = 0;
        for (const int32_t v : graph_.Heads(u)) heads += v > 0;
        if (heads > most) {
          most = heads;
          hub = u;
        }
      }
      const uint64_t bit = uint64_t{1} << k;
      before_[hub].landmarks |= bit;
      after_[hub] |= bit;
    }
    return true;
  }

  // Along the order, each node hands what reaches it on to its heads.
  bool Forward(MeasureControl& control) {
    for (int32_t p = 0; p < n_; ++p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      if (p + kAhead < n_) {
        for (const int32_t v : graph_.Heads(order_.NodeAt(p + kAhead)))
          if (v > 0) __builtin_prefetch(&before_[v], 1);
      }
      const Before from = before_[order_.NodeAt(p)];
      for (const int32_t v : graph_.Heads(order_.NodeAt(p))) {
        if (v <= 0) continue;
        Before& to = before_[v];
        to.landmarks |= from.landmarks;
        if (to.level <= from.level) to.level = from.level + 1;
      }
    }
    return true;
  }

  // Against the order, each node gathers what its heads reach.
  bool Backward(MeasureControl& control) {
    for (int32_t p = n_ - 1; p >= 0; --p) {
      if (p % kPollNodes == 0 && control.Aborted()) return false;
      if (p >= kAhead) {
        for (const int32_t v : graph_.Heads(order_.NodeAt(p - kAhead)))
          if (v > 0) __builtin_prefetch(&after_[v]);
      }
      const int32_t u = order_.NodeAt(p);
      uint64_t reached = after_[u];
      for (const int32_t v : graph_.Heads(u))
        if (v > 0) reached |= after_[v];
      after_[u] = reached;
    }
    return true;
  }

  // Whether a reaches b.
  bool Reaches(int32_t a, int32_t b, Visited& visited) const {
    const Before target = before_[b];
    const uint64_t beyond = after_[b];
    // 1: w surely reaches b; -1: surely not; 0: open.
    const auto cut = [&](int32_t w) {
      const Before wb = before_[w];
      if (wb.level >= target.level) return -1;
      const uint64_t wa = after_[w];
      if (wa & target.landmarks) return 1;
      // A landmark reaching w but not b, or reached from b but not from w.
      if ((wb.landmarks & ~target.landmarks) | (beyond & ~wa)) return -1;
      return 0;
    };
    const int first = cut(a);
    if (first != 0) return first > 0;
    bool found = false;
    visited.Mark(a);
    visited.stack.assign(1, a);
    while (!found && !visited.stack.empty()) {
      const int32_t u = visited.stack.back();
      visited.stack.pop_back();
      for (const int32_t v : graph_.Heads(u)) {
        if (v <= 0 || !visited.Mark(v)) continue;
        const int verdict = v == b ? 1 : cut(v);
        if (verdict > 0) {
          found = true;
          break;
        }
        if (verdict == 0) visited.stack.push_back(v);
      }
    }
    visited.Clear();
    return found;
  }

 private:
  const Graph& graph_;
  const TopologicalOrder& order_;
  int32_t n_;
  std::vector<Before> before_;
  std::vector<uint64_t> after_;  // the landmarks a node reaches, itself included
};

}  // namespace

template <typename Graph>
bool CountComparablePairs(const Graph& graph, const TopologicalOrder& order, int32_t pairs,
                          uint32_t seed, MeasureControl& control, int64_t& comparable) {
  comparable = 0;
  const int32_t n = graph.Nodes();
  if (n < 2 || pairs <= 0) return !control.Aborted();
  // Earlier node first: only it can reach the other.
  std::vector<std::pair<int32_t, int32_t>> drawn(static_cast<size_t>(pairs));
  SplitMix64 stream(seed);
  for (auto& [a, b] : drawn) {
    a = 1 + static_cast<int32_t>(stream.Below(static_cast<uint64_t>(n)));
    b = 1 + static_cast<int32_t>(stream.Below(static_cast<uint64_t>(n) - 1));
    if (b >= a) ++b;
    if (order.PositionOf(a) > order.PositionOf(b)) std::swap(a, b);
  }

  int64_t relations = 0;
  for (int32_t u = 1; u <= n; ++u) relations += static_cast<int64_t>(graph.Heads(u).size());
  const bool helper = HelperThreadPays(relations);
  PairIndex<Graph> index(graph, order);
  control.Progress("order strength", 0);
  if (!index.PlaceLandmarks(control)) return false;
  {
    std::atomic<bool> forwardDone{false};
    std::jthread second = StartHelper(helper, [&] {
      index.Forward(control);
      forwardDone = true;
    });
    if (!index.Backward(control)) return false;
    control.WaitFor(forwardDone);
  }
  if (control.Aborted()) return false;
  control.Progress("order strength", 30);

  std::atomic<int32_t> next{0};
  std::atomic<int64_t> found{0};
  const auto work = [&] {
    Visited visited(n);
    int64_t mine = 0;
    for (;;) {
      const int32_t first = next.fetch_add(kPairsATurn);
      if (first >= pairs || control.Aborted()) break;
      const int32_t last = std::min(pairs, first + kPairsATurn);
      for (int32_t i = first; i < last; ++i)
        mine += index.Reaches(drawn[i].first, drawn[i].second, visited);
      control.Progress("order strength", 30 + 70.0 * last / pairs);
    }
    found += mine;
  };
  {
    std::jthread second = StartHelper(helper, work);
    work();
  }
  if (control.Aborted()) return false;
  comparable = found;
  return true;
}

template bool CountComparablePairs(const StoreGraph&, const TopologicalOrder&, int32_t, uint32_t,
                                   MeasureControl&, int64_t&);
template bool CountComparablePairs(const FileGraph&, const TopologicalOrder&, int32_t, uint32_t,
                                   MeasureControl&, int64_t&);

}  // namespace veskgen
