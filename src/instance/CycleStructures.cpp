#include "instance/CycleStructures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "analysis/CycleComponents.h"
#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"
#include "analysis/MeasuredGraph.h"
#include "base/Rounding.h"
#include "base/SplitMix64.h"
#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"

namespace veskgen {

namespace {

// The seed mixed with a tag of this use, so that no other stream seeded alike runs in step.
uint64_t StreamKey(uint32_t seed) {
  return SplitMix64(static_cast<uint64_t>(seed) << 32 | 0x4359434Cu).Next();
}

void Check(const CycleSettings& s) {
  if (!(s.share >= 0 && s.share <= 1)) throw std::invalid_argument("cycle share outside 0..1");
  if (s.size < 2) throw std::invalid_argument("cycle size below 2");
  if (!(s.tightness >= 0 && s.tightness <= 1))
    throw std::invalid_argument("cycle tightness outside 0..1");
}

bool PotentialsAreASchedule(const ModelState& s) {
  return s.result.TrialCount > 0 && s.flags.potentialsFinished && !s.flags.potentialsAborted &&
         !s.flags.abortRequested && s.maxEarly() > 0;
}

// Nodes in the cycle components of the whole network: 0 outside them, else a component number.
// False when aborted.
bool FindComponents(const NetworkStore& store, int32_t n, const TopologicalOrder& order,
                    CycleComponents& out) {
  const MeasureOptions options;
  MeasureControl control(options);
  return FindCycleComponents(StoreGraph(store, n), order, control, out);
}

// One maximum-type step of the generator's signed tally, and its inverse on a tally that was
// not 0.
void TallyMaximumType(int32_t& tally) {
  tally = tally <= 0 ? tally - 1 : tally + 1;
}
void UntallyMaximumType(int32_t& tally) {
  tally = tally < 0 ? tally + 1 : tally - 1;
}

// The drawing: the forward graph (every relation whose head comes later in the generation
// order, that is all but the bandits) with its predecessor lists, and marks by stamp so that
// nothing is cleared between groups.
class GroupDrawer {
 public:
  GroupDrawer(const NetworkStore& store, int32_t n, std::vector<uint8_t>& taken)
      : store_(store), n_(n), taken_(taken), markB_(n + 1, 0), markI_(n + 1, 0) {
    predFirst_.assign(static_cast<size_t>(n) + 2, 0);
    for (int32_t x = 1; x <= n; ++x)
      ForEachForward(x, [&](int32_t y, int32_t) { ++predFirst_[y + 1]; });
    for (int32_t y = 1; y <= n + 1; ++y) predFirst_[y] += predFirst_[y - 1];
    preds_.resize(static_cast<size_t>(predFirst_[n + 1]));
    std::vector<int32_t> fill(predFirst_.begin(), predFirst_.end() - 1);
    for (int32_t x = 1; x <= n; ++x)
      ForEachForward(x, [&](int32_t y, int32_t) { preds_[static_cast<size_t>(fill[y]++)] = x; });
  }

  // The relations of x whose heads come later in the generation order: f(head, slot index).
  template <typename F>
  void ForEachForward(int32_t x, F&& f) const {
    const SuccessorEntry& e = store_.Successors[x];
    const int32_t gx = store_.OriginalId[x];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t y = std::abs(e.Slot[k]);
      if (store_.OriginalId[y] > gx) f(y, k);
    }
  }

  // The interval u ->* x ->* w of the forward graph into members, when it holds at most most
  // nodes and none that is taken; false otherwise. The ancestors of w are searched only down
  // to u's place in the generation order, and at most budget of them.
  bool Interval(int32_t u, int32_t w, size_t most, std::vector<int32_t>& members) {
    ++stamp_;
    const int32_t gu = store_.OriginalId[u];
    const size_t budget = 64 * most + 1024;
    queue_.clear();
    queue_.push_back(w);
    markB_[w] = stamp_;
    for (size_t i = 0; i < queue_.size(); ++i) {
      const int32_t x = queue_[i];
      if (x == u) continue;
      for (int32_t k = predFirst_[x]; k < predFirst_[x + 1]; ++k) {
        const int32_t p = preds_[static_cast<size_t>(k)];
        if (markB_[p] == stamp_ || store_.OriginalId[p] < gu) continue;
        markB_[p] = stamp_;
        queue_.push_back(p);
        if (queue_.size() > budget) return false;
      }
    }
    if (markB_[u] != stamp_) return false;
    members.clear();
    members.push_back(u);
    markI_[u] = stamp_;
    for (size_t i = 0; i < members.size(); ++i) {
      bool fits = true;
      ForEachForward(members[i], [&](int32_t y, int32_t) {
        if (!fits || markB_[y] != stamp_ || markI_[y] == stamp_) return;
        markI_[y] = stamp_;
        if (taken_[y] != 0 || members.size() >= most) {
          fits = false;
          return;
        }
        members.push_back(y);
      });
      if (!fits) return false;
    }
    return true;
  }

 private:
  const NetworkStore& store_;
  int32_t n_;
  std::vector<uint8_t>& taken_;
  std::vector<int32_t> predFirst_;
  std::vector<int32_t> preds_;
  std::vector<uint32_t> markB_;
  std::vector<uint32_t> markI_;
  uint32_t stamp_ = 0;
  std::vector<int32_t> queue_;
};

// The closing lag of v -> u from the schedule; 0 when it does not fit a weight.
int32_t ClosingWeight(const NetworkStore& store, int32_t u, int32_t v, double tightness) {
  const PotentialEntry& pu = store.Potentials[u];
  const PotentialEntry& pv = store.Potentials[v];
  const int64_t gap = pv.Early - pu.Early;
  const int64_t room = RoundHalfEven((1 - tightness) * static_cast<double>(pv.Late - pv.Early));
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (gap < 0 || gap > kMost) return 0;
  return static_cast<int32_t>(-std::clamp<int64_t>(gap + std::max<int64_t>(room, 0), 1, kMost));
}

}  // namespace

CycleStructuresMade AddCycleStructures(ModelState& s, const CycleSettings& settings,
                                       uint32_t seed) {
  Check(settings);
  CycleStructuresMade made;
  if (!settings.on() || !PotentialsAreASchedule(s)) return made;
  NetworkStore& store = s.store;
  const int32_t n = s.N();

  // The earliest-start schedule: with SingleCriticalPath off the run moved the nodes without
  // predecessors to their late potentials.
  const bool single = s.settings.SingleCriticalPath;
  if (!single) {
    s.settings.SingleCriticalPath = true;
    ComputeTimePotentials(s);
    s.settings.SingleCriticalPath = false;
    if (!PotentialsAreASchedule(s)) {
      ComputeTimePotentials(s);
      return made;
    }
  }
  made.drawn = true;

  TopologicalOrder order;
  CycleComponents before;
  {
    const MeasureOptions options;
    MeasureControl control(options);
    MinimumLagOrder(StoreGraph(store, n), control, order);
  }
  FindComponents(store, n, order, before);
  std::vector<uint8_t> taken(static_cast<size_t>(n) + 1, 0);
  if (!before.component.empty()) {
    for (int32_t x = 1; x <= n; ++x) taken[x] = before.component[x] != 0 ? 1 : 0;
  }
  made.nodesBefore = before.nodesInCycles;
  made.goal = RoundHalfEven(settings.share * n);

  GroupDrawer drawer(store, n, taken);
  SplitMix64 stream(StreamKey(seed));
  std::vector<int32_t> pool(static_cast<size_t>(n));
  for (int32_t x = 1; x <= n; ++x) pool[x - 1] = x;
  size_t left = pool.size();
  std::vector<int32_t> path;
  std::vector<int32_t> members;
  std::vector<int32_t> best;
  const int64_t sizeRange = 2 * static_cast<int64_t>(settings.size) - 3;  // aims 2 .. 2s - 2
  int64_t placed = made.nodesBefore;
  while (placed + 2 <= made.goal && left > 0) {
    // Every node is tried once as a start, in a random order.
    const size_t pick = static_cast<size_t>(stream.Below(left));
    const int32_t u = pool[pick];
    pool[pick] = pool[--left];
    if (taken[u] != 0 || store.PredecessorCount[u] == 0) continue;
    const int64_t aim =
        std::min<int64_t>(2 + static_cast<int64_t>(stream.Below(static_cast<uint64_t>(sizeRange))),
                          made.goal - placed);
    const auto most = static_cast<size_t>(aim);

    // A random forward path of minimum-lag relations through nodes in no cycle.
    path.assign(1, u);
    while (path.size() < most) {
      const WeightEntry& w = store.Weights[path.back()];
      int32_t choices = 0;
      int32_t choice[MaxSuccessors];
      drawer.ForEachForward(path.back(), [&](int32_t y, int32_t k) {
        if (w.Weight[k] >= 0 && taken[y] == 0) choice[choices++] = y;
      });
      if (choices == 0) break;
      path.push_back(choice[stream.Below(static_cast<uint64_t>(choices))]);
    }
    if (path.size() < 2) continue;

    // The longest prefix whose interval fits (fitting shrinks with the prefix), then the
    // longest one up to it whose last node may close it.
    size_t low = 1;  // prefix lengths: low fits (1: the start alone), high does not
    size_t high = path.size() + 1;
    while (high - low > 1) {
      const size_t mid = (low + high) / 2;
      if (drawer.Interval(u, path[mid - 1], most, members))
        low = mid;
      else
        high = mid;
    }
    int32_t weight = 0;
    size_t length = low;
    for (; length >= 2; --length) {
      const int32_t v = path[length - 1];
      if (store.Successors[v].Count >= MaxSuccessors || store.SuccessorCount[v] == 0) continue;
      weight = ClosingWeight(store, u, v, settings.tightness);
      if (weight != 0) break;
    }
    if (length < 2 || !drawer.Interval(u, path[length - 1], most, members)) continue;

    const int32_t v = path[length - 1];
    SuccessorEntry& tail = store.Successors[v];
    store.Weights[v].Weight[tail.Count] = weight;
    tail.Slot[tail.Count++] = -u;
    TallyMaximumType(store.SuccessorCount[v]);
    TallyMaximumType(store.PredecessorCount[u]);
    std::sort(members.begin(), members.end());
    for (const int32_t x : members) taken[x] = 1;
    made.groups.push_back({u, v, weight, made.members.size(), members.size()});
    made.members.insert(made.members.end(), members.begin(), members.end());
    placed += static_cast<int64_t>(members.size());
  }

  // Each group must be a component of its own on the whole network; one that joined another
  // cycle through the run's maximum-type relations is taken back.
  if (!made.groups.empty()) {
    CycleComponents after;
    FindComponents(store, n, order, after);
    // Component numbers lie in 1..n.
    std::vector<int32_t> sizeOf(static_cast<size_t>(n) + 1, 0);
    if (!after.component.empty()) {
      for (int32_t x = 1; x <= n; ++x) ++sizeOf[static_cast<size_t>(after.component[x])];
    }
    const auto componentOf = [&](int32_t x) {
      return after.component.empty() ? 0 : after.component[x];
    };
    std::vector<int32_t> groupsOf(static_cast<size_t>(n) + 1, 0);
    for (const CycleGroup& g : made.groups) ++groupsOf[static_cast<size_t>(componentOf(g.first))];
    std::vector<CycleGroup> kept;
    std::vector<int32_t> keptMembers;
    for (const CycleGroup& g : made.groups) {
      const int32_t c = componentOf(g.first);
      bool own = c != 0 && groupsOf[c] == 1 && static_cast<size_t>(sizeOf[c]) == g.memberCount;
      for (size_t i = 0; i < g.memberCount && own; ++i)
        own = componentOf(made.members[g.memberBegin + i]) == c;
      if (!own) {
        SuccessorEntry& tail = store.Successors[g.last];
        tail.Slot[--tail.Count] = 0;
        UntallyMaximumType(store.SuccessorCount[g.last]);
        UntallyMaximumType(store.PredecessorCount[g.first]);
        continue;
      }
      kept.push_back({g.first, g.last, g.weight, keptMembers.size(), g.memberCount});
      keptMembers.insert(keptMembers.end(), made.members.begin() + g.memberBegin,
                         made.members.begin() + g.memberBegin + g.memberCount);
    }
    made.groups = std::move(kept);
    made.members = std::move(keptMembers);
  }
  made.nodesPlaced = static_cast<int64_t>(made.members.size());

  const auto added = static_cast<int32_t>(made.groups.size());
  if (added == 0 && single) return made;
  s.result.RelationCount += added;
  s.result.BanditCount += added;
  ComputeTimePotentials(s);
  ComputeRunFigures(s);
  return made;
}

}  // namespace veskgen
