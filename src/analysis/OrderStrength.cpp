#include "analysis/OrderStrength.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "analysis/MeasuredGraph.h"
#include "model/HelperThread.h"

namespace veskgen {

double SampleHalfwidth(int32_t sample) {
  return sample <= 0 ? 1.0 : std::sqrt(std::log(2.0 / 0.05) / (2.0 * sample));
}

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `count` distinct node ids of 1..n, uniformly (Floyd's method), as sorted positions.
std::vector<int32_t> DrawSample(const TopologicalOrder& order, int32_t n, int32_t count,
                                uint32_t seed) {
  uint64_t state = seed;
  std::vector<uint64_t> chosen(static_cast<size_t>(n) / 64 + 1, 0);
  const auto take = [&](int32_t v) {
    uint64_t& word = chosen[static_cast<size_t>(v - 1) >> 6];
    const uint64_t bit = uint64_t{1} << ((v - 1) & 63);
    const bool was = (word & bit) != 0;
    word |= bit;
    return !was;
  };
  for (int32_t j = n - count + 1; j <= n; ++j) {
    const auto t = static_cast<int32_t>(
        (static_cast<unsigned __int128>(SplitMix64(state)) * static_cast<uint64_t>(j)) >> 64);
    if (!take(t + 1)) take(j);
  }
  std::vector<int32_t> positions;
  positions.reserve(static_cast<size_t>(count));
  for (int32_t v = 1; v <= n; ++v)
    if ((chosen[static_cast<size_t>(v - 1) >> 6] >> ((v - 1) & 63)) & 1u)
      positions.push_back(order.PositionOf(v));
  std::sort(positions.begin(), positions.end());
  return positions;
}

// A block of targets: entries [first, last) of the target list.
struct Job {
  int32_t first;
  int32_t last;
  bool forward;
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
  BlockPasses(const Graph& graph, const TopologicalOrder& order,
              const std::vector<int32_t>* targets, int32_t words, MeasureControl& control)
      : graph_(graph),
        order_(order),
        targets_(targets),
        n_(graph.Nodes()),
        words_(words),
        control_(control) {}

  int32_t TargetAt(int32_t i) const { return targets_ == nullptr ? i : (*targets_)[i]; }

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
      if (!(job.forward ? Forward(job) : Backward(job))) return;
      const int64_t done = queue.done.fetch_add(job.cost) + job.cost;
      control_.Progress("order strength",
                        100.0 * static_cast<double>(done) / static_cast<double>(queue.total));
    }
  }

  int64_t pairs = 0;      // sum over nodes of the targets they reach (or are reached from)
  int64_t redundant = 0;  // arcs (i, j) with j a target reached from another successor of i
  bool countRedundant = false;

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
    const int32_t top = TargetAt(job.last - 1);
    const bool contiguous = targets_ == nullptr;
    const int32_t firstTarget = TargetAt(job.first);
    int32_t own = job.last - 1;
    uint64_t* once = once_.data();
    uint64_t* twice = twice_.data();
    const bool byIds = order_.order.empty();
    for (int32_t p = top; p >= 0; --p) {
      if (Stop(p % kPollNodes == 0)) return false;
      if (!byIds && p >= 16) graph_.PrefetchHeads(order_.order[p - 16]);
      if (p >= 8) Ask(order_.NodeAt(p - 8), top);
      const int32_t u = order_.NodeAt(p);
      std::fill_n(once, words_, 0);
      if (countRedundant) std::fill_n(twice, words_, 0);
      const std::span<const int32_t> heads = graph_.Heads(u);
      ForEachOrdinaryArc(heads, [&](int32_t v) {
        const int32_t q = order_.PositionOf(v);
        if (q > top) return;
        const uint64_t* x = Row(q);
        if (countRedundant) {
          for (int32_t w = 0; w < words_; ++w) twice[w] |= once[w] & x[w];
        }
        for (int32_t w = 0; w < words_; ++w) once[w] |= x[w];
      });
      if (countRedundant && contiguous) {
        ForEachOrdinaryArc(heads, [&](int32_t v) {
          const int32_t q = order_.PositionOf(v);
          if (q < firstTarget || q > top) return;
          const int32_t bit = q - firstTarget;
          redundant += (twice[bit >> 6] >> (bit & 63)) & 1u;
        });
      }
      int32_t self = 0;
      if (own >= job.first && TargetAt(own) == p) {
        const int32_t bit = own - job.first;
        once[bit >> 6] |= uint64_t{1} << (bit & 63);
        self = 1;
        --own;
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

  // Targets that reach every node at or after the block's first target, ascending.
  bool Forward(const Job& job) {
    const int32_t bottom = TargetAt(job.first);
    std::memset(Row(bottom), 0, static_cast<size_t>(n_ - bottom) * words_ * sizeof(uint64_t));
    int32_t own = job.first;
    const bool byIds = order_.order.empty();
    for (int32_t p = bottom; p < n_; ++p) {
      if (Stop(p % kPollNodes == 0)) return false;
      if (!byIds && p + 16 < n_) graph_.PrefetchHeads(order_.order[p + 16]);
      if (p + 8 < n_) Ask(order_.NodeAt(p + 8), n_);
      uint64_t* row = Row(p);
      int32_t self = 0;
      if (own < job.last && TargetAt(own) == p) {
        const int32_t bit = own - job.first;
        row[bit >> 6] |= uint64_t{1} << (bit & 63);
        self = 1;
        ++own;
      }
      int64_t count = 0;
      for (int32_t w = 0; w < words_; ++w) count += std::popcount(row[w]);
      if (count == 0) continue;
      pairs += count - self;
      for (const int32_t v : graph_.Heads(order_.NodeAt(p))) {
        if (v <= 0) continue;
        uint64_t* to = Row(order_.PositionOf(v));
        for (int32_t w = 0; w < words_; ++w) to[w] |= row[w];
      }
    }
    return true;
  }

  const Graph& graph_;
  const TopologicalOrder& order_;
  const std::vector<int32_t>* targets_;  // sorted positions; null: every position
  int32_t n_;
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
  exact = exact || sample >= n;
  int64_t relations = 0;
  for (int32_t u = 1; u <= n; ++u) relations += static_cast<int64_t>(graph.Heads(u).size());
  const bool helper = HelperThreadPays(relations);
  const int32_t threads = helper ? 2 : 1;
  std::vector<int32_t> targets;
  const int32_t targetCount = exact ? n : sample;
  if (!exact) targets = DrawSample(order, n, sample, seed);

  const int64_t fit = kOrderStrengthBytes / (threads * 8 * static_cast<int64_t>(n));
  const auto words = static_cast<int32_t>(
      std::clamp<int64_t>(fit, 1, (targetCount + threads * 64 - 1) / (threads * 64)));
  const int32_t block = words * 64;
  JobQueue queue;
  for (int32_t first = 0; first < targetCount; first += block) {
    const int32_t last = std::min(first + block, targetCount);
    const int32_t low = exact ? first : targets[first];
    const int32_t high = exact ? last - 1 : targets[last - 1];
    queue.jobs.push_back({first, last, false, high + 1});
    if (!exact) queue.jobs.push_back({first, last, true, n - low});
  }
  // The longest first, so that both threads end close together.
  std::sort(queue.jobs.begin(), queue.jobs.end(),
            [](const Job& a, const Job& b) { return a.cost > b.cost; });
  for (const Job& job : queue.jobs) queue.total += job.cost;

  const std::vector<int32_t>* list = exact ? nullptr : &targets;
  BlockPasses<Graph> caller(graph, order, list, words, control);
  BlockPasses<Graph> second(graph, order, list, words, control);
  caller.countRedundant = second.countRedundant = exact;
  {
    // Run here when no thread could be had, the second set of bit sets then takes every job.
    std::jthread worker = StartHelper(helper, [&] { second.Work(queue); });
    caller.Work(queue);
  }
  if (control.Aborted()) return false;
  const int64_t pairs = caller.pairs + second.pairs;
  if (exact) {
    out.exact = true;
    out.os = 2.0 * static_cast<double>(pairs) / (static_cast<double>(n) * (n - 1));
    out.redundantArcs = caller.redundant + second.redundant;
  } else {
    out.os = static_cast<double>(pairs) / (static_cast<double>(sample) * (n - 1));
    out.halfwidth = SampleHalfwidth(sample);
  }
  return true;
}

template bool MeasureOrderStrength(const StoreGraph&, const TopologicalOrder&, bool, int32_t,
                                   uint32_t, MeasureControl&, OrderStrength&);
template bool MeasureOrderStrength(const FileGraph&, const TopologicalOrder&, bool, int32_t,
                                   uint32_t, MeasureControl&, OrderStrength&);

}  // namespace veskgen
