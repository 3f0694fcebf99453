#include "model/TimePotentials.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "model/Clock.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// Sweep positions (generation-order ids) that still have to be visited. A forward pass
// visits a node only when its Early rose since its last visit; a backward pass only when
// the Late of a successor fell since then. Any other visit changes nothing, so skipping it
// keeps every value and every sweep count of a full sweep.
class PositionSet {
 public:
  explicit PositionSet(int32_t n) : n_(n), words_(static_cast<size_t>(n >> 6) + 1, 0) {}

  void Add(int32_t p) { words_[p >> 6] |= uint64_t{1} << (p & 63); }
  void AddAll() {
    std::fill(words_.begin(), words_.end(), ~uint64_t{0});
    words_[0] &= ~uint64_t{1};  // position 0 is no node
    const int32_t tail = (n_ & 63) + 1;
    if (tail < 64) words_.back() &= (uint64_t{1} << tail) - 1;
  }
  std::vector<uint64_t>& Words() { return words_; }

 private:
  int32_t n_;
  std::vector<uint64_t> words_;
};

// Predecessors of every node as sweep positions, grouped by the node's position:
// positions[start[p] .. start[p + 1]) lead into the node at position p.
struct PredecessorPositions {
  std::vector<int32_t> start;
  std::vector<int32_t> positions;
};

void BuildPredecessors(const NetworkStore& store, int32_t n, PredecessorPositions& preds) {
  int64_t relations = 0;
  for (int32_t u = 1; u <= n; ++u) relations += store.Successors[u].Count;
  preds.start.assign(static_cast<size_t>(n) + 2, 0);
  preds.positions.resize(static_cast<size_t>(relations));
  // Counts, then running ends; filling from each end backward leaves start[p] behind.
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = store.Successors[u];
    for (int32_t j = 0; j < e.Count; ++j) ++preds.start[store.OriginalId[std::abs(e.Slot[j])]];
  }
  int32_t running = 0;
  for (int32_t p = 1; p <= n + 1; ++p) {
    running += preds.start[p];
    preds.start[p] = running;
  }
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = store.Successors[u];
    const int32_t from = store.OriginalId[u];
    for (int32_t j = 0; j < e.Count; ++j) {
      preds.positions[--preds.start[store.OriginalId[std::abs(e.Slot[j])]]] = from;
    }
  }
}

// One forward sweep over positions 1..n in order; relations push Early to their heads.
bool ForwardSweep(ModelState& s, PositionSet& pending) {
  NetworkStore& store = s.store;
  PotentialEntry* const pot = store.Potentials.data();
  const int32_t* const currentId = store.CurrentId.data();
  const int32_t* const originalId = store.OriginalId.data();
  std::vector<uint64_t>& words = pending.Words();
  bool changed = false;
  for (size_t wi = 0; wi < words.size(); ++wi) {
    uint64_t bits = words[wi];
    while (bits != 0) {
      const int b = std::countr_zero(bits);
      const uint64_t bit = uint64_t{1} << b;
      words[wi] &= ~bit;
      const int32_t u = currentId[(static_cast<int32_t>(wi) << 6) + b];
      const SuccessorEntry& succ = store.Successors[u];
      const WeightEntry& wts = store.Weights[u];
      for (int32_t j = 0; j < succ.Count; ++j) {
        const int32_t v = std::abs(succ.Slot[j]);
        const int64_t candidate = pot[u].Early + wts.Weight[j];
        if (candidate > pot[v].Early) {
          pot[v].Early = candidate;
          if (!changed) {
            changed = true;
            ++s.potentials.passCounter;
          }
          pending.Add(originalId[v]);
        }
      }
      // Positions at or below b that were added meanwhile wait for the next sweep.
      bits = words[wi] & ~((bit << 1) - 1);
    }
  }
  return changed;
}

// One backward sweep over positions n..1; every node pulls Late down from its heads.
bool BackwardSweep(ModelState& s, PositionSet& pending, const PredecessorPositions& preds) {
  NetworkStore& store = s.store;
  PotentialEntry* const pot = store.Potentials.data();
  const int32_t* const currentId = store.CurrentId.data();
  std::vector<uint64_t>& words = pending.Words();
  bool changed = false;
  for (size_t wi = words.size(); wi-- > 0;) {
    uint64_t bits = words[wi];
    while (bits != 0) {
      const int b = 63 - std::countl_zero(bits);
      const uint64_t bit = uint64_t{1} << b;
      words[wi] &= ~bit;
      const int32_t p = (static_cast<int32_t>(wi) << 6) + b;
      const int32_t u = currentId[p];
      const SuccessorEntry& succ = store.Successors[u];
      const WeightEntry& wts = store.Weights[u];
      bool lowered = false;
      for (int32_t j = 0; j < succ.Count; ++j) {
        const int32_t v = std::abs(succ.Slot[j]);
        const int64_t candidate = pot[v].Late - wts.Weight[j];
        if (candidate < pot[u].Late) {
          pot[u].Late = candidate;
          lowered = true;
          if (!changed) {
            changed = true;
            ++s.potentials.passCounter;
          }
        }
      }
      if (lowered) {
        for (int32_t i = preds.start[p]; i < preds.start[p + 1]; ++i)
          pending.Add(preds.positions[i]);
      }
      // Positions at or above b that were added meanwhile wait for the next sweep.
      bits = words[wi] & (bit - 1);
    }
  }
  return changed;
}

bool MaySweep(const ModelState& s, bool changed) {
  return changed && s.potentials.passCounter <= s.potentials.trialBound && !s.flags.abortRequested;
}

void RunForwardPass(ModelState& s, PositionSet& pending) {
  s.potentials.passCounter = 0;
  pending.AddAll();
  bool changed = true;
  while (MaySweep(s, changed)) {
    s.PumpMessages();
    changed = ForwardSweep(s, pending);
  }
}

void RunBackwardPass(ModelState& s, PositionSet& pending, const PredecessorPositions& preds) {
  s.potentials.passCounter = 0;
  pending.AddAll();
  bool changed = true;
  while (MaySweep(s, changed)) {
    s.PumpMessages();
    changed = BackwardSweep(s, pending, preds);
  }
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

  NetworkStore& store = s.store;
  const int32_t n = s.settings.NumberOfNodes;
  PotentialSummary& summary = s.potentials;
  for (int32_t k = 0; k <= std::max(n, 0); ++k) store.Potentials[k].Early = 0;
  s.SetMaxEarly(0);
  summary.potentialPasses = 0;
  summary.passCounter = 0;
  summary.projectEndNode = 0;
  summary.trialBound =
      static_cast<int32_t>(std::min<int64_t>(int64_t{s.result.BanditCount} + 1, int64_t{n} + 1));

  if (n <= 0 || s.settings.NumberOfEdges <= 0 || s.result.TrialCount <= 0 ||
      s.flags.abortRequested) {
    Finish(s);
    return;
  }

  for (int32_t k = 1; k <= n; ++k) store.CurrentId[store.OriginalId[k]] = k;

  PositionSet pending(n);
  RunForwardPass(s, pending);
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

  PredecessorPositions preds;
  BuildPredecessors(store, n, preds);
  RunBackwardPass(s, pending, preds);
  RaisePasses(summary);

  if (!single) {
    for (int32_t k = 1; k <= n; ++k) {
      if (store.PredecessorCount[k] == 0) store.Potentials[k].Early = store.Potentials[k].Late;
    }
    // A fresh pass starts as the first one does, so that the sweeps actually run.
    RunForwardPass(s, pending);
    RaisePasses(summary);
  }

  Finish(s);
}

}  // namespace veskgen
