#include "model/TimePotentials.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <thread>

#include "model/Clock.h"
#include "model/HelperThread.h"
#include "model/ModelState.h"
#include "model/ZeroedMemory.h"

namespace veskgen {

namespace {

using Arc = SweepArc;

// The network rewritten once per call in sweep order (positions = generation-order ids), so
// that a sweep reads its relations front to back and one compact table of values. Relations
// of the node at position p, in slot order: arcs[first[p] .. first[p + 1]); the positions of
// the relations into it: predecessors[predFirst[p] .. predFirst[p + 1]), and of those that
// point back in sweep order (their tail's position above p): backTails[backFirst[p] ..
// backFirst[p + 1]). The tables are the used parts of the SweepMemory. Lists of tails are in
// descending order, so the tails that point back start every predecessor list; when the
// predecessor lists are built before the backward pass, they serve as the back lists.
struct SweepLayout {
  std::span<int32_t> first;
  std::span<Arc> arcs;
  std::span<SweepPair> backPairs;  // in tail order
  std::span<int32_t> backFirst;
  std::span<int32_t> backTails;
  bool predecessorsBuilt = false;
  std::span<int32_t> predFirst;
  std::span<int32_t> predecessors;
  std::span<int64_t> value;  // Early or Late of the pass in progress, by position
};

// Lists of tails by head from the relations in tail order, each list in descending order:
// starts[head] .. starts[head + 1] in tails. starts has n + 2 entries and is cleared here.
template <typename Relations>
void ListTailsByHead(int32_t n, const Relations& relations, std::span<int32_t> starts,
                     std::span<int32_t> tails) {
  std::fill(starts.begin(), starts.end(), 0);
  relations([&](int32_t head, int32_t) { ++starts[head]; });
  // Running ends; filling each list from its end, tails in ascending order, leaves
  // starts[p] at its start and every list in descending order.
  int32_t end = 0;
  for (int32_t p = 1; p <= n + 1; ++p) {
    end += starts[p];
    starts[p] = end;
  }
  relations([&](int32_t head, int32_t tail) { tails[--starts[head]] = tail; });
}

// The first count entries of a table (of the memory, or a working list of the store), set to 0.
template <typename Table>
auto Cleared(const Table& table, size_t count) {
  const auto used = table.first(count);
  std::fill(used.begin(), used.end(), typename decltype(used)::value_type{});
  return used;
}

// Proof of a positive loop during the first pass. Every rise of a node's Early records the
// position it came from (its parent). A loop among parents is a positive loop: along it each
// node's value is at most its parent's plus the weight, and strictly so at the node whose rise
// closed it. A network with a positive loop rises without end, so its parents close one.
// Only the parents set since the last check can close a new loop, so a check walks up from
// the nodes risen since then and stops at what an earlier walk of the same check has seen.
class LoopProof {
 public:
  // Its two lists by position lie in two working lists of the store, which the generation
  // has committed and left as scratch.
  LoopProof(NetworkStore& store, const SweepMemory& memory, int32_t n)
      : parent_(Cleared(store.Work[0], static_cast<size_t>(n) + 1)),
        risen_(Cleared(memory.risen, static_cast<size_t>(n >> 6) + 1)),
        walkOf_(
            reinterpret_cast<uint32_t*>(Cleared(store.Work[1], static_cast<size_t>(n) + 1).data()),
            static_cast<size_t>(n) + 1) {}

  int32_t* Parents() { return parent_.data(); }
  uint64_t* Risen() { return risen_.data(); }

  // True when the parents hold a loop; forgets the risen nodes.
  bool HasLoop() {
    if (walk_ > std::numeric_limits<uint32_t>::max() - walkOf_.size()) {
      std::fill(walkOf_.begin(), walkOf_.end(), 0);
      walk_ = 0;
    }
    const uint32_t checkStart = walk_ + 1;
    bool loop = false;
    for (size_t wi = 0; wi < risen_.size(); ++wi) {
      uint64_t bits = risen_[wi];
      risen_[wi] = 0;
      while (bits != 0 && !loop) {
        int32_t p = (static_cast<int32_t>(wi) << 6) + std::countr_zero(bits);
        bits &= bits - 1;
        const uint32_t walk = ++walk_;
        while (p != 0 && walkOf_[p] < checkStart) {
          walkOf_[p] = walk;
          p = parent_[p];
        }
        loop = p != 0 && walkOf_[p] == walk;
      }
    }
    return loop;
  }

 private:
  std::span<int32_t> parent_;  // by position; 0: never risen
  std::span<uint64_t> risen_;
  std::span<uint32_t> walkOf_;  // the walk that last passed a position
  uint32_t walk_ = 0;
};

// The arcs are built in pieces of this many nodes, with a pump after each.
constexpr int32_t kArcNodesPerPump = 1 << 18;

// Collects the back pairs unless the predecessor lists are built alongside.
template <typename Pump>
void BuildArcs(const NetworkStore& store, int32_t n, const SweepMemory& memory, SweepLayout& layout,
               bool backPairs, const Pump& pump) {
  layout.first = Cleared(memory.first, static_cast<size_t>(n) + 2);
  memory.arcs.Reach(static_cast<size_t>(n) * MaxSuccessors);
  // Without renumbering a head's position is its id, which spares a scattered look-up.
  bool renumbered = false;
  for (int32_t k = 1; k <= n && !renumbered; ++k) renumbered = store.OriginalId[k] != k;
  Arc* const arcs = memory.arcs.data();
  Arc* arc = arcs;
  SweepPair* const back = memory.backPairs.data();
  size_t backCount = 0;
  // One pass over the records: each node's relations and where the next node's start.
  // Renumbered, the records and the heads' positions lie at random: they are asked for ahead,
  // the records twice as far as the positions of their heads.
  constexpr int32_t kHeadsAhead = 8;
  for (int32_t p = 1; p <= n; ++p) {
    if ((p & (kArcNodesPerPump - 1)) == 0) pump();
    if (renumbered && p + 2 * kHeadsAhead <= n) {
      PrefetchRecords(store, store.CurrentId[p + 2 * kHeadsAhead]);
      const SuccessorEntry& ahead = store.Successors[store.CurrentId[p + kHeadsAhead]];
      for (int32_t j = 0; j < ahead.Count; ++j)
        __builtin_prefetch(&store.OriginalId[std::abs(ahead.Slot[j])]);
    }
    const int32_t u = store.CurrentId[p];
    const SuccessorEntry& succ = store.Successors[u];
    const WeightEntry& weights = store.Weights[u];
    layout.first[p + 1] = layout.first[p] + succ.Count;
    for (int32_t j = 0; j < succ.Count; ++j, ++arc) {
      const int32_t v = std::abs(succ.Slot[j]);
      arc->head = renumbered ? store.OriginalId[v] : v;
      arc->weight = weights.Weight[j];
      if (backPairs && arc->head < p) back[backCount++] = {arc->head, p};
    }
  }
  layout.arcs = memory.arcs.first(static_cast<size_t>(arc - arcs));
  layout.backPairs = memory.backPairs.first(backCount);
  layout.value = Cleared(memory.value, static_cast<size_t>(n) + 1);
}

// The tails that point back, by head, for the first backward sweep, in the room of the
// predecessor lists, which a later backward sweep may build.
void BuildBackLists(int32_t n, const SweepMemory& memory, SweepLayout& layout) {
  layout.backFirst = memory.predFirst.first(static_cast<size_t>(n) + 2);
  layout.backTails = memory.predecessors.first(layout.backPairs.size());
  ListTailsByHead(
      n,
      [&](const auto& visit) {
        for (const SweepPair& pair : layout.backPairs) visit(pair.head, pair.tail);
      },
      layout.backFirst, layout.backTails);
  layout.predecessorsBuilt = false;
}

// A backward sweep after the first needs them: a pass that pulls at the tail must learn which
// tails a lowered head affects, and the first sweep meets every tail below the head anyway.
// Many passes end after their first sweep with a change, so on one core they are built on
// demand; with a second core free they are built there while the forward pass runs.
void PlacePredecessors(int32_t n, const SweepMemory& memory, SweepLayout& layout) {
  layout.predFirst = memory.predFirst.first(static_cast<size_t>(n) + 2);
  layout.predecessors = memory.predecessors.first(layout.arcs.size());
}
// Reads first and arcs and writes the lists only, so that it can run beside the sweeps.
void FillPredecessors(int32_t n, const SweepLayout& layout) {
  ListTailsByHead(
      n,
      [&](const auto& visit) {
        for (int32_t p = 1; p <= n; ++p) {
          for (int32_t i = layout.first[p]; i < layout.first[p + 1]; ++i)
            visit(layout.arcs[i].head, p);
        }
      },
      layout.predFirst, layout.predecessors);
}
void BuildPredecessors(int32_t n, const SweepMemory& memory, SweepLayout& layout) {
  PlacePredecessors(n, memory, layout);
  FillPredecessors(n, layout);
  layout.predecessorsBuilt = true;
}

// Starts filling the predecessor lists on a helper thread.
std::jthread StartPredecessors(int32_t n, const SweepMemory& memory, SweepLayout& layout) {
  PlacePredecessors(n, memory, layout);
  layout.predecessorsBuilt = true;  // once the thread is joined
  return StartHelper(true, [n, lists = layout] { FillPredecessors(n, lists); });
}

// The predecessor lists, joined, serve as the back lists of the first backward sweep.
void UsePredecessorsAsBackLists(std::jthread& lists, SweepLayout& layout) {
  if (lists.joinable()) lists.join();
  layout.backFirst = layout.predFirst;
  layout.backTails = layout.predecessors;
}

void LoadEarly(const NetworkStore& store, int32_t n, SweepLayout& layout) {
  for (int32_t p = 1; p <= n; ++p) layout.value[p] = store.Potentials[store.CurrentId[p]].Early;
}
void StoreEarly(NetworkStore& store, int32_t n, const SweepLayout& layout) {
  for (int32_t p = 1; p <= n; ++p) store.Potentials[store.CurrentId[p]].Early = layout.value[p];
}
void LoadLate(const NetworkStore& store, int32_t n, SweepLayout& layout) {
  for (int32_t p = 1; p <= n; ++p) layout.value[p] = store.Potentials[store.CurrentId[p]].Late;
}
void StoreLate(NetworkStore& store, int32_t n, const SweepLayout& layout) {
  for (int32_t p = 1; p <= n; ++p) store.Potentials[store.CurrentId[p]].Late = layout.value[p];
}

}  // namespace

SweepMemory::SweepMemory(int32_t capacity)
    : first(static_cast<size_t>(capacity) + 2),
      arcs(static_cast<size_t>(capacity) * MaxSuccessors),
      backPairs(static_cast<size_t>(capacity) * MaxSuccessors),
      predFirst(static_cast<size_t>(capacity) + 2),
      predecessors((static_cast<size_t>(capacity) + 1) * MaxSuccessors),
      value(static_cast<size_t>(capacity) + 1),
      risen(static_cast<size_t>(capacity >> 6) + 1),
      pending(static_cast<size_t>(capacity >> 6) + 1) {}

namespace {

// Sweep positions that still have to be visited. A forward pass visits a node only when its
// Early rose since its last visit; a backward pass only when the Late of a successor fell
// since then. Any other visit changes nothing, so skipping it keeps every value and every
// sweep count of a full sweep.
class PositionSet {
 public:
  PositionSet(const SweepMemory& memory, int32_t n)
      : n_(n), words_(Cleared(memory.pending, static_cast<size_t>(n >> 6) + 1)) {}

  void Add(int32_t p) { words_[p >> 6] |= uint64_t{1} << (p & 63); }
  void AddAll() {
    std::fill(words_.begin(), words_.end(), ~uint64_t{0});
    words_[0] &= ~uint64_t{1};  // position 0 is no node
    const int32_t tail = (n_ & 63) + 1;
    if (tail < 64) words_[words_.size() - 1] &= (uint64_t{1} << tail) - 1;
  }
  std::span<uint64_t> Words() { return words_; }

 private:
  int32_t n_;
  std::span<uint64_t> words_;
};

// How many positions ahead a sweep asks for the values its relations will read, and from how
// many nodes on: below, the values lie in the cache anyway and asking only costs.
constexpr int32_t kAhead = 8;
constexpr int32_t kAskAheadFrom = 1 << 15;

// Always inlined: GCC splits a function of prefetches alone, finds the part free of side
// effects and drops every call to it.
[[gnu::always_inline]] inline void PrefetchHeads(const SweepLayout& layout, int32_t n, int32_t p,
                                                 const int32_t* parents = nullptr) {
  if (p < 1 || p > n) return;
  const Arc* const arcs = layout.arcs.data();
  for (int32_t i = layout.first[p]; i < layout.first[p + 1]; ++i) {
    __builtin_prefetch(&layout.value[arcs[i].head]);
    if (parents != nullptr) __builtin_prefetch(parents + arcs[i].head, 1);
  }
}

// A large sweep pumps messages after this many words of its positions (64 each): stop()
// pumps and tells whether an abort was requested, which ends the sweep where it stands.
// Only an aborted calculation sees a sweep cut short; its values depend on when the key came
// in any case.
constexpr size_t kWordsPerPump = 4096;

// One forward sweep over positions 1..n in order; relations push Early to their heads.
// parents and risen are null outside the first pass.
template <bool kTrackParents, typename Stop>
bool ForwardSweep(PotentialSummary& summary, SweepLayout& layout, int32_t n, PositionSet& pending,
                  bool allPending, int32_t* parents, uint64_t* risen, const Stop& stop) {
  int64_t* const value = layout.value.data();
  const Arc* const arcs = layout.arcs.data();
  const int32_t* const first = layout.first.data();
  const std::span<uint64_t> words = pending.Words();
  const bool askAhead = n >= kAskAheadFrom;
  bool changed = false;
  for (size_t wi = 0; wi < words.size(); ++wi) {
    uint64_t bits = words[wi];
    while (bits != 0) {
      const int b = std::countr_zero(bits);
      const uint64_t bit = uint64_t{1} << b;
      words[wi] &= ~bit;
      const int32_t p = (static_cast<int32_t>(wi) << 6) + b;
      if (askAhead) PrefetchHeads(layout, n, p + kAhead, parents);
      for (int32_t i = first[p]; i < first[p + 1]; ++i) {
        const int32_t v = arcs[i].head;
        const int64_t candidate = value[p] + arcs[i].weight;
        if (candidate > value[v]) {
          value[v] = candidate;
          if constexpr (kTrackParents) {
            parents[v] = p;
            risen[v >> 6] |= uint64_t{1} << (v & 63);
          }
          if (!changed) {
            changed = true;
            ++summary.passCounter;
          }
          // Heads ahead of p are still pending in a sweep that started with all of them.
          if (!allPending || v <= p) pending.Add(v);
        }
      }
      // Positions at or below b that were added meanwhile wait for the next sweep.
      bits = words[wi] & ~((bit << 1) - 1);
    }
    if ((wi & (kWordsPerPump - 1)) == kWordsPerPump - 1 && stop()) return changed;
  }
  return changed;
}

// One backward sweep over positions n..1; every node pulls Late down from its heads.
template <typename Stop>
bool BackwardSweep(PotentialSummary& summary, const SweepMemory& memory, SweepLayout& layout,
                   int32_t n, PositionSet& pending, bool allPending, const Stop& stop) {
  int64_t* const value = layout.value.data();
  const Arc* const arcs = layout.arcs.data();
  const int32_t* const first = layout.first.data();
  const std::span<uint64_t> words = pending.Words();
  const bool askAhead = n >= kAskAheadFrom;
  bool changed = false;
  for (size_t wi = words.size(); wi-- > 0;) {
    uint64_t bits = words[wi];
    while (bits != 0) {
      const int b = 63 - std::countl_zero(bits);
      const uint64_t bit = uint64_t{1} << b;
      words[wi] &= ~bit;
      const int32_t p = (static_cast<int32_t>(wi) << 6) + b;
      if (askAhead) PrefetchHeads(layout, n, p - kAhead);
      bool lowered = false;
      for (int32_t i = first[p]; i < first[p + 1]; ++i) {
        const int64_t candidate = value[arcs[i].head] - arcs[i].weight;
        if (candidate < value[p]) {
          value[p] = candidate;
          lowered = true;
          if (!changed) {
            changed = true;
            ++summary.passCounter;
          }
        }
      }
      if (lowered) {
        // Tails above p were visited in this sweep and wait for the next one; tails below p
        // are still ahead, and in a sweep that started with every position pending they are
        // pending already. The lists are in descending order: those above come first.
        if (allPending) {
          for (int32_t i = layout.backFirst[p];
               i < layout.backFirst[p + 1] && layout.backTails[i] > p; ++i)
            pending.Add(layout.backTails[i]);
        } else {
          if (!layout.predecessorsBuilt) BuildPredecessors(n, memory, layout);
          for (int32_t i = layout.predFirst[p]; i < layout.predFirst[p + 1]; ++i)
            pending.Add(layout.predecessors[i]);
        }
      }
      // Positions at or above b that were added meanwhile wait for the next sweep.
      bits = words[wi] & (bit - 1);
    }
    if ((wi & (kWordsPerPump - 1)) == 0 && wi != 0 && stop()) return changed;
  }
  return changed;
}

bool MaySweep(const ModelState& s, bool changed) {
  return changed && s.potentials.passCounter <= s.potentials.trialBound && !s.flags.abortRequested;
}

// With a proof, a pass that finds a positive loop ends as the sweeps would have ended it:
// with a positive loop every sweep changes something, so the count runs up to trialBound + 1.
// An abort requested before the proof ends the pass as the sweeps would.
void RunForwardPass(ModelState& s, SweepLayout& layout, PositionSet& pending, LoopProof* proof) {
  const int32_t n = s.N();
  PotentialSummary& summary = s.potentials;
  // The first pass (the one with a proof) starts from Early reset to 0, as the values are.
  if (proof == nullptr) LoadEarly(s.store, n, layout);
  summary.passCounter = 0;
  pending.AddAll();
  bool changed = true;
  int32_t sweep = 0;
  const auto stop = [&s] {
    s.PumpMessages();
    return s.flags.abortRequested;
  };
  while (MaySweep(s, changed)) {
    s.PumpMessages();
    if (proof != nullptr) {
      changed = ForwardSweep<true>(summary, layout, n, pending, sweep == 0, proof->Parents(),
                                   proof->Risen(), stop);
      if (changed && summary.passCounter <= summary.trialBound && !s.flags.abortRequested &&
          proof->HasLoop()) {
        summary.passCounter = summary.trialBound + 1;
      }
    } else {
      changed =
          ForwardSweep<false>(summary, layout, n, pending, sweep == 0, nullptr, nullptr, stop);
    }
    ++sweep;
  }
  StoreEarly(s.store, n, layout);
}

void RunBackwardPass(ModelState& s, SweepLayout& layout, PositionSet& pending) {
  const SweepMemory& memory = s.sweeps;
  const int32_t n = s.N();
  LoadLate(s.store, n, layout);
  s.potentials.passCounter = 0;
  pending.AddAll();
  bool changed = true;
  int32_t sweep = 0;
  const auto stop = [&s] {
    s.PumpMessages();
    return s.flags.abortRequested;
  };
  while (MaySweep(s, changed)) {
    s.PumpMessages();
    changed = BackwardSweep(s.potentials, memory, layout, n, pending, sweep == 0, stop);
    ++sweep;
  }
  StoreLate(s.store, n, layout);
}

void RaisePasses(PotentialSummary& summary) {
  summary.potentialPasses = std::max(summary.potentialPasses, summary.passCounter);
}

void Finish(ModelState& s) {
  s.flags.running = false;
  s.flags.potentialsPhase = false;
  if (s.flags.potentialsStarted && s.flags.abortRequested) s.flags.potentialsAborted = true;
  s.flags.potentialsFinished = true;
  s.result.EndTime = NowDays();
  s.result.RuntimeMs = ElapsedMs(s.result.StartTime, s.result.EndTime);
}

}  // namespace

void ComputeTimePotentials(ModelState& s) {
  if (!s.flags.abortRequested) {
    s.flags.running = true;
    s.flags.potentialsPhase = true;
    s.flags.potentialsStarted = true;
  }
  // A key pressed since the generation ended: the calculation starts and ends at once.
  if (s.flags.abortPending) {
    s.flags.abortRequested = true;
    s.flags.abortPending = false;
  }

  NetworkStore& store = s.store;
  const int32_t n = s.N();
  PotentialSummary& summary = s.potentials;
  for (int32_t k = 0; k <= std::max(n, 0); ++k) store.Potentials[k].Early = 0;
  s.SetMaxEarly(0);
  summary.potentialPasses = 0;
  summary.passCounter = 0;
  summary.projectEndNode = 0;
  summary.trialBound =
      static_cast<int32_t>(std::min<int64_t>(int64_t{s.result.BanditCount} + 1, int64_t{n} + 1));

  if (n <= 0 || s.E() <= 0 || s.result.TrialCount <= 0 || s.flags.abortRequested) {
    Finish(s);
    return;
  }

  for (int32_t k = 1; k <= n; ++k) store.CurrentId[store.OriginalId[k]] = k;

  const SweepMemory& memory = s.sweeps;
  SweepLayout layout;
  const bool alongside = HelperThreadPays(s.E());
  // A key pressed while the arcs are built ends the calculation before its first sweep.
  BuildArcs(store, n, memory, layout, !alongside, [&s] { s.PumpMessages(); });
  // Declared after the layout, so that every return joins it before the layout goes.
  std::jthread lists;
  if (alongside) lists = StartPredecessors(n, memory, layout);
  PositionSet pending(memory, n);
  {
    LoopProof proof(store, memory, n);
    RunForwardPass(s, layout, pending, &proof);
  }
  summary.potentialPasses = summary.passCounter;

  if (summary.potentialPasses <= summary.trialBound && !s.flags.abortRequested) {
    int64_t maxEarly = 0;
    int64_t projectEnd = 0;
    for (int32_t k = 1; k <= n; ++k) {
      const int64_t early = store.Potentials[k].Early;
      if (early > maxEarly) maxEarly = early;
      const int64_t end = early + store.Weights[k].Duration;
      if (end > projectEnd) {
        projectEnd = end;
        summary.projectEndNode = k;
      }
    }
    s.SetMaxEarly(maxEarly);
    s.SetProjectEnd(projectEnd);
  } else {
    s.SetMaxEarly(0);
    s.SetProjectEnd(0);
  }

  if (s.maxEarly() <= 0) {
    Finish(s);
    return;
  }

  const int64_t projectEnd = s.projectEnd();
  const bool single = s.settings.SingleCriticalPath;
  for (int32_t k = 1; k <= n; ++k) {
    PotentialEntry& pot = store.Potentials[k];
    pot.Late = (!single && store.SuccessorCount[k] == 0) ? pot.Early
                                                         : projectEnd - store.Weights[k].Duration;
  }

  if (alongside)
    UsePredecessorsAsBackLists(lists, layout);
  else
    BuildBackLists(n, memory, layout);
  RunBackwardPass(s, layout, pending);
  RaisePasses(summary);

  if (!single) {
    for (int32_t k = 1; k <= n; ++k) {
      if (store.PredecessorCount[k] == 0) store.Potentials[k].Early = store.Potentials[k].Late;
    }
    // A fresh pass starts as the first one does, so that the sweeps actually run.
    RunForwardPass(s, layout, pending, nullptr);
    RaisePasses(summary);
  }

  Finish(s);
}

}  // namespace veskgen
