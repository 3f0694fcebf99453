#include "analysis/OrderStrength.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

#include "analysis/ComparablePairs.h"
#include "analysis/MeasuredGraph.h"
#include "model/HelperThread.h"

namespace veskgen {

double SampleHalfwidth(int32_t sample) {
  return sample <= 0 ? 1.0 : std::sqrt(std::log(2.0 / 0.05) / (2.0 * sample));
}

namespace {

// A block of targets: positions [first, last).
struct Job {
  int32_t first;
  int32_t last;
  int64_t cost;  // positions its pass visits
};

struct JobQueue {
  std::vector<Job> jobs;
  int64_t total = 0;
  std::atomic<size_t> next{0};
  std::atomic<int64_t> done{0};
};

template <typename Graph>
class BlockPasses {
 public:
  BlockPasses(const Graph& graph, const TopologicalOrder& order, int32_t words,
              MeasureControl& control)
      : graph_(graph), order_(order), n_(graph.Nodes()), words_(words), control_(control) {}

  // Runs jobs from the shared queue until it is empty or the measuring stops; the caller's
  // thread also reports progress.
  void Work(JobQueue& queue) {
    for (;;) {
      const size_t j = queue.next.fetch_add(1);
      if (j >= queue.jobs.size() || Stop(true)) return;
      if (bits_.empty()) {
        bits_.assign(static_cast<size_t>(n_) * words_, 0);
        once_.assign(static_cast<size_t>(words_), 0);
        twice_.assign(static_cast<size_t>(words_), 0);
      }
      const Job& job = queue.jobs[j];
      if (!Backward(job)) return;
      const int64_t done = queue.done.fetch_add(job.cost) + job.cost;
      control_.Progress("order strength",
                        100.0 * static_cast<double>(done) / static_cast<double>(queue.total));
    }
  }

  int64_t pairs = 0;      // sum over nodes of the targets they reach
  int64_t redundant = 0;  // arcs (i, j) with j a target reached from another successor of i

 private:
  bool Stop(bool now) { return now && control_.Aborted(); }
  uint64_t* Row(int32_t p) { return bits_.data() + static_cast<size_t>(p) * words_; }
  // Asks early for the rows of a node's heads a few places ahead, so that the misses overlap.
  void Ask(int32_t u, int32_t top) {
    for (const int32_t v : graph_.Heads(u)) {
      if (v <= 0) continue;
      const int32_t q = order_.PositionOf(v);
      if (q <= top) __builtin_prefetch(Row(q));
    }
  }

  // Targets reached from every node at or before the block's last target, descending.
  bool Backward(const Job& job) {
    const int32_t top = job.last - 1;
    uint64_t* once = once_.data();
    uint64_t* twice = twice_.data();
    const bool byIds = order_.order.empty();
    for (int32_t p = top; p >= 0; --p) {
      if (Stop(p % kPollNodes == 0)) return false;
      if (prefetch_ && !byIds && p >= 16) graph_.PrefetchHeads(order_.order[p - 16]);
      if (prefetch_ && p >= 8) Ask(order_.NodeAt(p - 8), top);
      const int32_t u = order_.NodeAt(p);
      std::fill_n(once, words_, 0);
      std::fill_n(twice, words_, 0);
      const std::span<const int32_t> heads = graph_.Heads(u);
      ForEachOrdinaryArc(heads, [&](int32_t v) {
        const int32_t q = order_.PositionOf(v);
        if (q > top) return;
        const uint64_t* x = Row(q);
        for (int32_t w = 0; w < words_; ++w) twice[w] |= once[w] & x[w];
        for (int32_t w = 0; w < words_; ++w) once[w] |= x[w];
      });
      ForEachOrdinaryArc(heads, [&](int32_t v) {
        const int32_t q = order_.PositionOf(v);
        if (q < job.first || q > top) return;
        const int32_t bit = q - job.first;
        redundant += (twice[bit >> 6] >> (bit & 63)) & 1u;
      });
      int32_t self = 0;
      if (p >= job.first) {
        const int32_t bit = p - job.first;
        once[bit >> 6] |= uint64_t{1} << (bit & 63);
        self = 1;
      }
      int64_t count = 0;
      uint64_t* row = Row(p);
      for (int32_t w = 0; w < words_; ++w) {
        row[w] = once[w];
        count += std::popcount(once[w]);
      }
      pairs += count - self;
    }
    return true;
  }

  const Graph& graph_;
  const TopologicalOrder& order_;
  int32_t n_;
  bool prefetch_ = n_ >= kPrefetchFromNodes;
  int32_t words_;
  MeasureControl& control_;
  std::vector<uint64_t> bits_;  // a row of words_ a position
  std::vector<uint64_t> once_, twice_;
};

}  // namespace

template <typename Graph>
bool MeasureOrderStrength(const Graph& graph, const TopologicalOrder& order, bool exact,
                          int32_t sample, uint32_t seed, MeasureControl& control,
                          OrderStrength& out) {
  out = {};
  const int32_t n = graph.Nodes();
  if (n <= 1) {
    out.exact = true;
    return true;
  }
  sample = std::max(sample, 1);
  if (!exact && sample < n) {
    int64_t comparable = 0;
    if (!CountComparablePairs(graph, order, sample, seed, control, comparable)) return false;
    out.os = static_cast<double>(comparable) / sample;
    out.halfwidth = SampleHalfwidth(sample);
    return true;
  }
  int64_t relations = 0;
  for (int32_t u = 1; u <= n; ++u) relations += static_cast<int64_t>(graph.Heads(u).size());
  const bool helper = HelperThreadPays(relations);
  const int32_t threads = helper ? 2 : 1;
  const int64_t fit = kOrderStrengthBytes / (threads * 8 * static_cast<int64_t>(n));
  const auto words =
      static_cast<int32_t>(std::clamp<int64_t>(fit, 1, (n + threads * 64 - 1) / (threads * 64)));
  const int32_t block = words * 64;
  JobQueue queue;
  for (int32_t first = 0; first < n; first += block) {
    const int32_t last = std::min(first + block, n);
    queue.jobs.push_back({first, last, last});
  }
  // The longest first, so that both threads end close together.
  std::sort(queue.jobs.begin(), queue.jobs.end(),
            [](const Job& a, const Job& b) { return a.cost > b.cost; });
  for (const Job& job : queue.jobs) queue.total += job.cost;

  BlockPasses<Graph> caller(graph, order, words, control);
  BlockPasses<Graph> second(graph, order, words, control);
  {
    // Run here when no thread could be had, the second set of bit sets then takes every job.
    std::jthread worker = StartHelper(helper, [&] { second.Work(queue); });
    caller.Work(queue);
  }
  if (control.Aborted()) return false;
  out.exact = true;
  out.os =
      2.0 * static_cast<double>(caller.pairs + second.pairs) / (static_cast<double>(n) * (n - 1));
  out.redundantArcs = caller.redundant + second.redundant;
  return true;
}

template bool MeasureOrderStrength(const StoreGraph&, const TopologicalOrder&, bool, int32_t,
                                   uint32_t, MeasureControl&, OrderStrength&);
template bool MeasureOrderStrength(const FileGraph&, const TopologicalOrder&, bool, int32_t,
                                   uint32_t, MeasureControl&, OrderStrength&);

}  // namespace veskgen
