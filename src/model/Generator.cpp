#include "model/Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "base/Rounding.h"
#include "model/Clock.h"
#include "model/HelperThread.h"
#include "model/NodeNames.h"

namespace veskgen {
namespace {

// The attempt loops look at the clock this often and pump when kPumpAfterMs have passed since
// the last pump: pages touched for the first time can make a fixed number of attempts slow.
constexpr int32_t kPumpEvery = 4'096;
constexpr double kPumpAfterMs = 20.0;
// Passes over the nodes pump after this many nodes, so that a key is seen within a small part
// of a second at 2,000,000 nodes; the passes between the attempt loops would hold it for most
// of a second.
constexpr int32_t kNodesPerPump = 1 << 18;
// A spanning attempt keeps one slot free on its start node.
constexpr int32_t kSpanningLimit = MaxSuccessors - 1;
constexpr int32_t kClosingStep = 8;

bool NamesTarget(const SuccessorEntry& entry, int32_t target) {
  for (int32_t k = 0; k < entry.Count; ++k)
    if (entry.Slot[k] == target || entry.Slot[k] == -target) return true;
  return false;
}

void AddRelation(SuccessorEntry& entry, int32_t signedTarget) {
  entry.Slot[entry.Count++] = signedTarget;
}

int32_t Abs(int32_t v) {
  return v < 0 ? -v : v;
}

// Node records are read in random order; asking for them some attempts ahead hides the memory
// latency, which is most of the cost of an attempt.
constexpr int32_t kLookAhead = 16;

void Prefetch(const void* p) {
  __builtin_prefetch(p);
}
void PrefetchForWriting(const void* p) {
  __builtin_prefetch(p, 1);
}
void PrefetchRecord(const SuccessorEntry* e) {
  Prefetch(e);
  Prefetch(reinterpret_cast<const char*>(e) + sizeof(SuccessorEntry) - 1);
}
// For passes over the nodes in id order that touch an entry of table per relation.
template <typename T>
void PrefetchTargets(const SuccessorEntry& e, const T* table) {
  for (int32_t k = 0; k < e.Count; ++k) Prefetch(table + Abs(e.Slot[k]));
}
// Passes in id order look this many nodes ahead.
constexpr int32_t kNodesAhead = 8;

// The signed-count rule of the degree tallies, one relation at a time.
void TallyStep(int32_t& tally, bool ordinary) {
  if (ordinary)
    tally = tally < 0 ? 1 - tally : tally + 1;
  else
    tally = tally <= 0 ? tally - 1 : tally + 1;
}

// What every phase shares. The hot loops copy the counters and the random source into locals
// and write them back before each pump, so that slot stores cannot force reloads.
struct Generation {
  explicit Generation(ModelState& state) : s(state), succ(state.store.Successors.data()) {}

  ModelState& s;
  SuccessorEntry* succ;
  int32_t n = 0;
  int32_t edges = 0;
  int32_t budget = 0;
  int32_t trunk = 0;          // t
  int32_t piece = 0;          // c; 0 means no cuts
  int32_t negativeEvery = 0;  // 0 when no relation may be maximum-type
  bool aborted = false;
  bool spanningCompleted = false;
  double lastPump = NowDays();

  void Pump() {
    s.PumpMessages();
    aborted = s.flags.abortRequested;
    lastPump = NowDays();
  }
  void PumpWhenDue() {
    if (ElapsedMs(lastPump, NowDays()) >= kPumpAfterMs) Pump();
  }
  // Runs pass(from, to) over the ids first..last in pieces of kNodesPerPump, pumping after
  // each; returns false when an abort ended it early (never when stopOnAbort is false).
  template <typename Pass>
  bool InPieces(int32_t first, int32_t last, Pass&& pass, bool stopOnAbort = true) {
    for (int64_t from = first; from <= last; from += kNodesPerPump) {
      const int64_t to = std::min<int64_t>(last, from + kNodesPerPump - 1);
      pass(static_cast<int32_t>(from), static_cast<int32_t>(to));
      Pump();
      if (aborted && stopOnAbort) return false;
    }
    return !aborted || !stopOnAbort;
  }
  int32_t Sign(int32_t relationCount) const {
    return negativeEvery > 0 && (relationCount + 1) % negativeEvery == 0 ? -1 : 1;
  }
};

// The records of nodes 0..used cleared in pieces, so that an abort during the order of joining
// need not wait for the whole of a large previous network. Records left over do no harm: the
// aborted run has made no relation yet, and the next run clears up to the most nodes used.
void ClearRecordsUntilStopped(NetworkStore& store, int32_t used, const std::atomic<bool>& stop) {
  // Pieces of about 1 MB: a first touch of their pages can take milliseconds each.
  constexpr int32_t kRecordsPerPiece = 1 << 14;
  for (int64_t from = 0; from <= used && !stop.load(std::memory_order_relaxed);
       from += kRecordsPerPiece) {
    const int64_t count = std::min<int64_t>(used + 1 - from, kRecordsPerPiece);
    std::memset(store.Successors.data() + from, 0,
                static_cast<size_t>(count) * sizeof(SuccessorEntry));
  }
}

// Phase 1: P = the trunk nodes in ascending id, then the others shuffled. P ends in Work[0].
void OrderOfJoining(Generation& g) {
  const std::span<int32_t> order = g.s.store.Work[0];
  const std::span<int32_t> rest = g.s.store.Work[1];
  RandomSource random = g.s.random;
  const int32_t n = g.n;
  int32_t trunkLength = 0;
  int32_t restLength = 0;
  // Written without a jump, as the draw decides at random; the entry past each list's end is
  // overwritten later.
  const bool drawn = g.InPieces(1, n, [&](int32_t from, int32_t to) {
    for (int32_t id = from; id <= to; ++id) {
      const bool inTrunk = random.NextInt(n) + 1 <= g.trunk;
      order[trunkLength + 1] = id;
      rest[restLength + 1] = id;
      trunkLength += inTrunk;
      restLength += !inTrunk;
    }
  });
  if (!drawn) return;
  RandomSource ahead = random;
  const auto prefetchNext = [&] {
    Prefetch(rest.data() + ahead.NextInt(restLength) + 1);
    Prefetch(rest.data() + ahead.NextInt(restLength) + 1);
  };
  for (int32_t k = 0; k < kLookAhead; ++k) prefetchNext();
  const bool shuffled = g.InPieces(0, restLength - 1, [&](int32_t from, int32_t to) {
    for (int32_t k = from; k <= to; ++k) {
      prefetchNext();
      const int32_t i = random.NextInt(restLength) + 1;
      const int32_t j = random.NextInt(restLength) + 1;
      std::swap(rest[i], rest[j]);
    }
  });
  if (!shuffled) return;
  std::copy_n(rest.data() + 1, restLength, order.data() + trunkLength + 1);
  order[0] = n;
  g.s.random = random;
}

// Fetches ahead what the spanning attempts will read: first the tree entry that an attempt
// draws, then the record of the lower node. It plans on every attempt succeeding, which holds
// unless a node is full; after a failure Restart plans again from the true state.
class SpanningLookAhead {
 public:
  SpanningLookAhead(const int32_t* order, const int32_t* tree, const uint8_t* counts,
                    const SuccessorEntry* succ, int32_t n, int32_t t)
      : order_(order), tree_(tree), counts_(counts), succ_(succ), n_(n), t_(t) {}

  // The next attempt visits node order[k] with m nodes in the tree and draws from random.
  void Restart(const RandomSource& random, int32_t k, int32_t m) {
    random_ = random;
    k_ = k;
    m_ = m;
    next_ = 0;
    for (int32_t i = 0; i < kRing; ++i) PlanTreeEntry(i);
    for (int32_t i = 0; i < kRecordDistance; ++i) PlanRecord(i);
  }
  // Called once before each attempt.
  void Advance() {
    PlanRecord((next_ + kRecordDistance) & (kRing - 1));
    PlanTreeEntry(next_);
    next_ = (next_ + 1) & (kRing - 1);
  }

 private:
  static constexpr int32_t kRing = 16;  // attempts planned ahead
  static constexpr int32_t kRecordDistance = 8;

  void PlanTreeEntry(int32_t slot) {
    Planned& p = plan_[slot];
    p = {0, k_};
    if (k_ > n_) return;
    if (m_ > t_) {
      p.j = random_.NextInt(m_) + 1;
      Prefetch(tree_ + p.j);
    }
    ++m_;
    ++k_;
  }
  void PlanRecord(int32_t slot) {
    const Planned& p = plan_[slot];
    if (p.k > n_) return;
    // Under the trunk rule the last joined node is the one visited before.
    const int32_t a = p.j > 0 ? tree_[p.j] : order_[p.k - 1];
    const int32_t from = std::min(a, order_[p.k]);
    Prefetch(counts_ + from);
    PrefetchRecord(succ_ + from);
  }

  struct Planned {
    int32_t j;  // drawn tree entry; 0 under the trunk rule
    int32_t k;
  };
  const int32_t* order_;
  const int32_t* tree_;
  const uint8_t* counts_;
  const SuccessorEntry* succ_;
  int32_t n_;
  int32_t t_;
  RandomSource random_;
  int32_t k_ = 0;
  int32_t m_ = 0;
  int32_t next_ = 0;
  Planned plan_[kRing] = {};
};

// Phase 2: every node of P joins the tree, linked to the last joined node while the tree holds
// at most t nodes (a cut joins without a relation), afterwards to a uniformly drawn one.
// The tree list is Work[1]. The relation counts are mirrored in bytes over Work[2], small
// enough to stay in cache, so that an attempt only writes the node record; a bit per node
// over Work[3] marks the nodes a relation ends at. The closing phase reads its sources and
// sinks from these two instead of from the records. No slot can name the new node b before
// its visit, so the duplicate test never fails here and is left out.
void SpanningStructure(Generation& g) {
  if (g.aborted) return;  // the order of joining may be unfinished
  GenerationResult& result = g.s.result;
  const int32_t* const order = g.s.store.Work[0].data();
  int32_t* const tree = g.s.store.Work[1].data();
  SuccessorEntry* const succ = g.succ;
  RandomSource random = g.s.random;
  const int32_t n = g.n;
  const int32_t t = g.trunk;
  const int32_t c = g.piece;
  const int32_t budget = g.budget;
  const bool cutting = g.s.settings.CutUp > 0 && c > 0;
  uint8_t* const counts = reinterpret_cast<uint8_t*>(g.s.store.Work[2].data());
  std::fill_n(counts, n + 1, uint8_t{0});
  uint32_t* const entered = reinterpret_cast<uint32_t*>(g.s.store.Work[3].data());
  std::fill_n(entered, n / 32 + 1, 0u);
  const auto enter = [entered](int32_t id) { entered[id >> 5] |= 1u << (id & 31); };

  tree[1] = order[1];
  tree[2] = order[2];
  int32_t m = 2;
  AddRelation(succ[std::min(order[1], order[2])], std::max(order[1], order[2]));
  counts[std::min(order[1], order[2])] = 1;
  enter(std::max(order[1], order[2]));
  int32_t relations = 1;
  int32_t trials = 1;
  SpanningLookAhead ahead(order, tree, counts, succ, n, t);
  ahead.Restart(random, 3, m);
  // With two nodes the first step has visited the last one as well.
  g.spanningCompleted = n == 2;

  // k = n is the last node: never cut, and its success completes the phase.
  for (int32_t k = 3; k <= n && trials < budget && !g.aborted; ++k) {
    const int32_t b = order[k];
    const int32_t sign = g.Sign(relations);
    bool joined = false;
    while (!joined && trials < budget && !g.aborted) {
      ++trials;
      ahead.Advance();
      bool cut = false;
      int32_t j;
      if (m <= t) {
        j = m;
        cut = cutting && k < n - 1 && m % c == 0;
      } else {
        j = random.NextInt(m) + 1;
      }
      const int32_t a = tree[j];
      const int32_t from = std::min(a, b);
      const int32_t count = counts[from];
      if (count < kSpanningLimit) {
        joined = true;
        tree[++m] = b;
        if (!cut) {
          succ[from].Slot[count] = std::max(a, b) * sign;
          succ[from].Count = count + 1;
          counts[from] = static_cast<uint8_t>(count + 1);
          enter(std::max(a, b));
          ++relations;
        }
      } else {
        ahead.Restart(random, k, m);
      }
      if ((trials & (kPumpEvery - 1)) == 0) {
        result.TrialCount = trials;
        result.RelationCount = relations;
        g.s.random = random;
        g.PumpWhenDue();
      }
    }
    if (k == n) g.spanningCompleted = joined;
  }
  tree[0] = m;
  result.TrialCount = trials;
  result.RelationCount = relations;
  if (g.spanningCompleted) result.SpanningCount = relations;
  g.s.random = random;
}

// Phase 3: chains the sources together from the first one and the sinks into the last one.
// Only spanning relations exist yet, so the marks of the spanning phase tell the sources and
// the sinks.
void ClosingRelations(Generation& g) {
  GenerationResult& result = g.s.result;
  SuccessorEntry* const succ = g.succ;
  const uint8_t* const counts = reinterpret_cast<const uint8_t*>(g.s.store.Work[2].data());
  const uint32_t* const entered = reinterpret_cast<const uint32_t*>(g.s.store.Work[3].data());
  const std::span<int32_t> sources = g.s.store.Work[1];
  const std::span<int32_t> sinks = g.s.store.Work[0];
  const int32_t n = g.n;

  // Written without a jump: whether a node is a sink or a source is as good as random.
  int32_t sinkCount = 0;
  for (int32_t id = 1; id <= n; ++id) {
    sinks[sinkCount + 1] = id;
    sinkCount += counts[id] == 0;
  }
  int32_t sourceCount = 0;
  for (int32_t id = 1; id <= n; ++id) {
    sources[sourceCount + 1] = id;
    sourceCount += ((entered[id >> 5] >> (id & 31)) & 1u) == 0;
  }
  sources[0] = sourceCount;
  sinks[0] = sinkCount;

  // Each hub links the next few sources; the last one linked becomes the next hub. A hub holds
  // at most 15 relations from the spanning phase, so there is always room for one.
  // Which sources become hubs depends on the draws; fetching every source's record a little
  // ahead costs less than waiting for the hubs'.
  int32_t fetchedSource = 1;
  for (int32_t b = 1; b < sourceCount;) {
    for (; fetchedSource < sourceCount && fetchedSource < b + 4 * kLookAhead; ++fetchedSource)
      PrefetchRecord(succ + sources[fetchedSource]);
    SuccessorEntry& hub = succ[sources[b]];
    const int32_t room = std::min({sourceCount - b, kClosingStep, MaxSuccessors - hub.Count});
    const int32_t m = g.s.random.NextInt(room + 1);
    for (int32_t l = 1; l <= m; ++l) {
      AddRelation(hub, sources[b + l] * g.Sign(result.RelationCount));
      ++result.RelationCount;
      ++result.TrialCount;
    }
    b += m;
  }
  if (sourceCount > 0) result.SourceNode = sources[1];

  // Every sink but the last gains a relation, in descending order: fetch their records ahead.
  int32_t fetched = sinkCount;
  for (int32_t b = sinkCount; b > 1;) {
    for (; fetched > 1 && fetched > b - 4 * kLookAhead; --fetched)
      PrefetchRecord(succ + sinks[fetched - 1]);
    const int32_t collector = sinks[b];
    const int32_t m = g.s.random.NextInt(std::min(b, kClosingStep));
    for (int32_t l = 1; l <= m; ++l) {
      SuccessorEntry& from = succ[sinks[b - l]];
      // A node that was both source and sink may already link to this collector from the
      // source step; a second slot would duplicate that relation.
      if (NamesTarget(from, collector)) continue;
      AddRelation(from, collector * g.Sign(result.RelationCount));
      ++result.RelationCount;
      ++result.TrialCount;
    }
    b -= m;
  }
  if (sinkCount > 0) result.SinkNode = sinks[sinkCount];
  result.SpanningAndClosingCount = result.RelationCount;
}

// Puts value into slot 1 of the node: moves it there when present (the last such slot), else
// inserts it in front when the node has room.
void PlacePairRelation(GenerationResult& result, SuccessorEntry& e, int32_t value) {
  int32_t found = -1;
  for (int32_t k = 0; k < e.Count; ++k)
    if (e.Slot[k] == value) found = k;
  if (found < 0) {
    if (e.Count >= MaxSuccessors) return;
    for (int32_t k = e.Count; k > 0; --k) e.Slot[k] = e.Slot[k - 1];
    e.Slot[0] = value;
    ++e.Count;
    ++result.RelationCount;
    ++result.TrialCount;
  } else if (found > 0) {
    std::swap(e.Slot[0], e.Slot[found]);
  }
}

// Phase 4: nodes 2i-1 and 2i form a pair: an ordinary relation forward, a maximum-type one back.
void PairRelations(Generation& g) {
  GenerationResult& result = g.s.result;
  const int32_t n = g.n;
  for (int32_t id = 1; id <= n; ++id) {
    SuccessorEntry& e = g.succ[id];
    if (e.Count == 0) continue;
    if (id % 2 == 1) {
      if (id < n && id != result.SinkNode) PlacePairRelation(result, e, id + 1);
    } else if (id - 1 != result.SourceNode) {
      PlacePairRelation(result, e, -(id - 1));
    }
  }
}

// A word per node for the random attempts, small enough to stay mostly in cache: the relation
// count in the low bits and above it one bit per target hash. A clear bit proves that no slot
// names the target, so the node record is only read when the bit is set.
constexpr uint32_t kCountBits = 5;
constexpr uint32_t kCountMask = (1u << kCountBits) - 1;
constexpr uint32_t kTargetBits = 32 - kCountBits;

uint32_t TargetBit(int32_t target) {
  const uint32_t hash = static_cast<uint32_t>(target) * 2654435761u;
  return 1u << (kCountBits + ((uint64_t{hash} * kTargetBits) >> 32));
}

void BuildSummaries(const SuccessorEntry* succ, int32_t n, uint32_t* summary) {
  for (int32_t id = 1; id <= n; ++id) {
    const SuccessorEntry& e = succ[id];
    uint32_t word = static_cast<uint32_t>(e.Count);
    for (int32_t k = 0; k < e.Count; ++k) word |= TargetBit(Abs(e.Slot[k]));
    summary[id] = word;
  }
}

// Phase 5: random relations until E are made or the budget is spent. Returns whether the last
// attempt succeeded; attemptsMade tells whether there was one.
bool RandomRelations(Generation& g, bool& attemptsMade) {
  GenerationResult& result = g.s.result;
  SuccessorEntry* const succ = g.succ;
  RandomSource random = g.s.random;
  const int32_t n = g.n;
  const int32_t edges = g.edges;
  const int32_t budget = g.budget;
  const int32_t source = result.SourceNode;
  const int32_t sink = result.SinkNode;
  const bool alwaysForward = g.s.settings.UpperTriangleCoding;
  int32_t trials = result.TrialCount;
  int32_t relations = result.RelationCount;
  int32_t lastFrom = 0;
  int32_t lastTo = 0;
  bool backward = false;
  bool made = false;
  attemptsMade = false;
  if (relations >= edges || trials >= budget || g.aborted) return false;

  uint32_t* const summary = reinterpret_cast<uint32_t*>(g.s.store.Work[0].data());
  BuildSummaries(succ, n, summary);
  // Replays the draws kLookAhead attempts ahead to fetch what an attempt will most likely touch:
  // the lower node's, as every relation but a backward maximum-type one starts there.
  RandomSource ahead = random;
  const auto prefetchNext = [&] {
    const int32_t a = ahead.NextInt(n) + 1;
    const int32_t b = ahead.NextInt(n) + 1;
    Prefetch(summary + std::min(a, b));
    PrefetchRecord(succ + std::min(a, b));
  };
  for (int32_t i = 0; i < kLookAhead; ++i) prefetchNext();

  while (relations < edges && trials < budget && !g.aborted) {
    const int32_t sign = g.Sign(relations);
    const bool forward = alwaysForward || sign > 0;
    made = false;
    while (!made && trials < budget) {
      attemptsMade = true;
      ++trials;
      prefetchNext();
      int32_t a = random.NextInt(n) + 1;
      int32_t b = random.NextInt(n) + 1;
      if (a != b) {
        if (forward && a > b) std::swap(a, b);
        const uint32_t word = summary[a];
        const int32_t count = static_cast<int32_t>(word & kCountMask);
        const uint32_t bit = TargetBit(b);
        if (a != sink && b != source && count < MaxSuccessors &&
            ((word & bit) == 0 || !NamesTarget(succ[a], b))) {
          succ[a].Slot[count] = b * sign;
          succ[a].Count = count + 1;
          summary[a] = (word + 1) | bit;
          ++relations;
          lastFrom = a;
          lastTo = b;
          if (a > b) backward = true;
          made = true;
        }
      }
      if ((trials & (kPumpEvery - 1)) == 0) {
        result.TrialCount = trials;
        result.RelationCount = relations;
        g.s.random = random;
        g.PumpWhenDue();
      }
    }
  }
  result.TrialCount = trials;
  result.RelationCount = relations;
  if (lastFrom != 0) {
    result.LastRelationFrom = lastFrom;
    result.LastRelationTo = lastTo;
  }
  result.HasBackwardRelation = backward;
  g.s.random = random;
  return made;
}

// Tallies the degrees of nodes 1..n by the signed-count rule into tables cleared here.
void TallyDegrees(const SuccessorEntry* succ, int32_t n, int32_t* predecessors,
                  int32_t* successors) {
  std::fill_n(predecessors, n + 1, 0);
  std::fill_n(successors, n + 1, 0);
  for (int32_t id = 1; id <= n; ++id) {
    if (id + kNodesAhead <= n) PrefetchTargets(succ[id + kNodesAhead], predecessors);
    const SuccessorEntry& e = succ[id];
    for (int32_t k = 0; k < e.Count; ++k) {
      const bool ordinary = e.Slot[k] > 0;
      TallyStep(predecessors[Abs(e.Slot[k])], ordinary);
      TallyStep(successors[id], ordinary);
    }
  }
}

// Phase 6: levels by forward relations (kept in Early of Potentials, generation-order ids), rows
// numbered per level, then shifted by the alignment. Beside it, on a helper thread when that
// pays, the degrees of phase 8 are tallied in generation-order ids over Work[2] and Work[3]: a
// tally counts a node's relations and its sign tells whether one is ordinary, which no
// renumbering changes. Returns whether it made them.
bool LevelledLayout(Generation& g, bool build) {
  const int32_t n = g.n;
  PotentialEntry* const pot = g.s.store.Potentials.data();
  LayoutEntry* const layout = g.s.store.Layout.data();
  // Cleared in whole even after an abort, as the graph view shows what an aborted run left.
  g.InPieces(
      0, n,
      [&](int32_t from, int32_t to) {
        std::fill(pot + from, pot + to + 1, PotentialEntry{0, 0});
        std::fill(layout + from, layout + to + 1, LayoutEntry{0, 0});
      },
      false);
  if (!build || g.aborted) return false;

  const std::jthread tallies = StartHelper(
      HelperThreadPays(g.s.result.RelationCount),
      [succ = g.succ, n, predecessors = g.s.store.Work[2].data(),
       successors = g.s.store.Work[3].data()] { TallyDegrees(succ, n, predecessors, successors); });
  // Levels grow in a compact list over Work[0] and are copied to Early afterwards.
  int32_t* const levels = g.s.store.Work[0].data();
  std::fill_n(levels, n + 1, 0);
  const bool levelled = g.InPieces(1, n, [&](int32_t from, int32_t to) {
    for (int32_t id = from; id <= to; ++id) {
      if (id + kNodesAhead <= n) PrefetchTargets(g.succ[id + kNodesAhead], levels);
      const SuccessorEntry& e = g.succ[id];
      const int32_t next = levels[id] + 1;
      for (int32_t k = 0; k < e.Count; ++k) {
        const int32_t j = Abs(e.Slot[k]);
        const int32_t level = levels[j];
        levels[j] = j > id && level < next ? next : level;
      }
    }
  });
  if (!levelled) return false;
  // Late of entry `level` counts the nodes on that level, later holds its offset.
  int32_t highestLevel = 0;
  int32_t widest = 0;
  for (int32_t id = 1; id <= n; ++id) {
    const int32_t level = levels[id];
    pot[id].Early = level;
    const int32_t row = static_cast<int32_t>(++pot[level].Late);
    layout[id] = {level, row};
    highestLevel = std::max(highestLevel, level);
    widest = std::max(widest, row);
  }
  layout[0] = {highestLevel, widest};
  for (int32_t level = 0; level <= highestLevel; ++level) {
    const int64_t spare = widest - pot[level].Late;
    pot[level].Late = AlignmentOffset(g.s.alignMode, spare);
  }
  for (int32_t id = 1; id <= n; ++id)
    layout[id].Row += static_cast<int32_t>(pot[layout[id].Level].Late);
  return true;
}

// Phase 7: swaps q node ids (pairs together with GTM features), drawn from the seed alone, and
// moves every record to its new id. Without it OriginalId is the identity.
// Returns whether it renumbered, leaving the new id of each generation-order id in Work[0].
bool NoMixRenumbering(Generation& g) {
  ModelState& s = g.s;
  const int32_t n = g.n;
  int32_t* const original = s.store.OriginalId.data();
  for (int32_t i = 0; i <= n; ++i) original[i] = i;
  if (s.settings.NoMix >= 100 || g.aborted) return false;

  LayoutEntry* const layout = s.store.Layout.data();
  RandomSource random;
  random.Seed = static_cast<uint32_t>(s.settings.RandomSeed);
  const int64_t swaps =
      RoundHalfEven(static_cast<double>(int64_t{100 - s.settings.NoMix} * n) / 100.0) / 2;
  const bool pairs = s.settings.GTMSchemeFeatures;
  RandomSource ahead = random;
  const auto prefetchNext = [&] {
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t draw = ahead.NextInt(n);
      const int32_t id = pairs ? 2 * (draw / 2) + 1 : draw + 1;
      Prefetch(original + id);
      Prefetch(layout + id);
    }
  };
  for (int32_t i = 0; i < kLookAhead; ++i) prefetchNext();
  if (pairs) {
    for (int64_t made = 0; made < swaps / 2;) {
      prefetchNext();
      const int32_t a = 2 * (random.NextInt(n) / 2) + 1;
      const int32_t b = 2 * (random.NextInt(n) / 2) + 1;
      // With n odd, node n has no partner: such a draw is repeated like a = b.
      if (a == b || a == n || b == n) continue;
      std::swap(original[a], original[b]);
      std::swap(original[a + 1], original[b + 1]);
      std::swap(layout[a], layout[b]);
      std::swap(layout[a + 1], layout[b + 1]);
      ++made;
    }
  } else {
    for (int64_t made = 0; made < swaps;) {
      prefetchNext();
      const int32_t a = random.NextInt(n) + 1;
      const int32_t b = random.NextInt(n) + 1;
      if (a == b) continue;
      std::swap(original[a], original[b]);
      std::swap(layout[a], layout[b]);
      ++made;
    }
  }
  s.random = random;

  int32_t* const newId = s.store.Work[0].data();
  for (int32_t i = 1; i <= n; ++i) {
    if (i + kLookAhead <= n) PrefetchForWriting(newId + original[i + kLookAhead]);
    newId[original[i]] = i;
  }
  GenerationResult& result = s.result;
  for (int32_t* id :
       {&result.LastRelationFrom, &result.LastRelationTo, &result.SourceNode, &result.SinkNode})
    if (*id != 0) *id = newId[*id];

  CopySuccessorsToWeights(s.store);
  ClearSuccessors(s.store);
  const WeightEntry* const old = s.store.Weights.data();
  g.InPieces(1, n, [&](int32_t first, int32_t last) {
    for (int32_t p = first; p <= last; ++p) {
      if (p + kNodesAhead <= n) {
        const WeightEntry& next = old[p + kNodesAhead];
        for (int32_t k = 0; k < next.Duration; ++k) Prefetch(newId + Abs(next.Weight[k]));
        PrefetchRecord(g.succ + newId[p + kNodesAhead]);
      }
      const WeightEntry& from = old[p];
      SuccessorEntry& to = g.succ[newId[p]];
      to.Count = from.Duration;
      for (int32_t k = 0; k < from.Duration; ++k) {
        const int32_t slot = from.Weight[k];
        to.Slot[k] = slot > 0 ? newId[slot] : -newId[-slot];
      }
    }
  });
  return true;
}

// Phase 8, from the tallies of the layout pass when it made them: each moves to its node's id.
void DegreeTallies(Generation& g, bool tallied, bool renumbered) {
  const int32_t n = g.n;
  int32_t* const predecessors = g.s.store.PredecessorCount.data();
  int32_t* const successors = g.s.store.SuccessorCount.data();
  if (tallied) {
    const int32_t* const byOriginal[] = {g.s.store.Work[2].data(), g.s.store.Work[3].data()};
    int32_t* const byCurrent[] = {predecessors, successors};
    const int32_t* const newId = g.s.store.Work[0].data();
    for (int t = 0; t < 2; ++t) {
      byCurrent[t][0] = 0;
      if (!renumbered) {
        std::copy_n(byOriginal[t] + 1, n, byCurrent[t] + 1);
      } else {
        for (int32_t p = 1; p <= n; ++p) {
          if (p + kLookAhead <= n) PrefetchForWriting(byCurrent[t] + newId[p + kLookAhead]);
          byCurrent[t][newId[p]] = byOriginal[t][p];
        }
      }
    }
    return;
  }
  TallyDegrees(g.succ, n, predecessors, successors);
}

}  // namespace

int32_t GenerateNetwork(ModelState& s) {
  GenerationResult& result = s.result;
  const GeneratorSettings& settings = s.settings;
  RunFlags& flags = s.flags;

  result.StartTime = NowDays();
  flags.running = true;
  flags.abortRequested = false;
  flags.potentialsPhase = false;
  flags.generationStarted = true;
  flags.generationAborted = false;
  flags.generationFinished = false;
  flags.potentialsStarted = false;
  flags.potentialsAborted = false;
  flags.potentialsFinished = false;

  // The records used so far are cleared beside the order of joining, which needs none.
  const int32_t usedBefore = s.store.UsedNodes();
  const bool clearAlongside = HelperThreadPays(settings.NumberOfEdges) && settings.ConnectedForSure;
  if (!clearAlongside) ClearSuccessors(s.store);
  s.store.UseNodes(settings.NumberOfNodes);
  result.NodeCount = settings.NumberOfNodes;
  result.NameWidth = NameWidthFor(settings.NumberOfNodes);
  if (settings.KeepRandomSeed) {
    s.random.Seed = static_cast<uint32_t>(settings.RandomSeed);
  } else {
    s.random.SeedFromClock();
    s.settings.RandomSeed = static_cast<int32_t>(s.random.Seed);
  }
  result.TrialCount = 0;
  result.RelationCount = 0;
  result.SpanningCount = 0;
  result.SpanningAndClosingCount = 0;
  result.SourceNode = 0;
  result.SinkNode = 0;
  result.LastRelationFrom = 0;
  result.LastRelationTo = 0;
  result.HasBackwardRelation = false;

  Generation g(s);
  g.n = settings.NumberOfNodes;
  g.edges = settings.NumberOfEdges;
  g.budget = 4 * g.edges;
  // Evaluated as written: the integer product first, then the division as a real.
  g.trunk = static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(int64_t{g.n} * settings.Trunk) / 100.0));
  g.piece = static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(g.trunk) / static_cast<double>(settings.CutUp + 1)));
  g.negativeEvery = settings.NoNegativeWeights ? 0 : settings.RateOfNegative;

  if (settings.ConnectedForSure) {
    g.budget = std::max(g.budget, 4 * g.n);
    g.Pump();
    {
      std::atomic<bool> stopClearing = false;
      std::atomic<bool> cleared = true;
      std::jthread clearing;
      if (clearAlongside) {
        cleared = false;
        // Up to the new node count too: its records' pages, touched here for the first time,
        // are then ready before the spanning attempts reach them.
        clearing = StartHelper(
            true, [&store = s.store, used = std::max(usedBefore, g.n), &stopClearing, &cleared] {
              ClearRecordsUntilStopped(store, used, stopClearing);
              cleared = true;
            });
      }
      OrderOfJoining(g);
      // Pages touched for the first time can keep the clearing busy well after the order of
      // joining: a key is still seen while it ends.
      while (!g.aborted && !cleared) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        g.Pump();
      }
      stopClearing = g.aborted;
    }
    g.Pump();
    SpanningStructure(g);
    g.Pump();
    if (settings.SingleCriticalPath && g.spanningCompleted && !g.aborted) ClosingRelations(g);
  }
  if (settings.GTMSchemeFeatures) {
    g.Pump();
    PairRelations(g);
  }
  g.Pump();
  bool attemptsMade = false;
  const bool lastAttemptSucceeded = RandomRelations(g, attemptsMade);
  g.Pump();
  const bool tallied =
      LevelledLayout(g, !g.aborted && (attemptsMade ? lastAttemptSucceeded : g.spanningCompleted));
  g.Pump();
  const bool renumbered = NoMixRenumbering(g);
  g.Pump();
  if (!g.aborted) DegreeTallies(g, tallied, renumbered);

  result.EndTime = NowDays();
  result.RuntimeMs = ElapsedMs(result.StartTime, result.EndTime);
  flags.running = false;
  if (flags.abortRequested) flags.generationAborted = true;
  flags.generationFinished = true;
  return result.RelationCount;
}

}  // namespace veskgen
