#include "instance/CycleStructures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>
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

// The drawing: the network's relations with their predecessor lists, the cycle components
// placed so far (the run's own and the groups), and marks by stamp so that nothing is cleared
// between searches.
class GroupDrawer {
 public:
  GroupDrawer(const NetworkStore& store, int32_t n, std::vector<uint8_t>& taken)
      : store_(store), taken_(taken), node_(static_cast<size_t>(n) + 1) {
    std::vector<int32_t> predFirst(static_cast<size_t>(n) + 2, 0);
    const auto each = [&](auto&& f) {
      for (int32_t x = 1; x <= n; ++x) {
        const SuccessorEntry& e = store.Successors[x];
        for (int32_t k = 0; k < e.Count; ++k) f(x, std::abs(e.Slot[k]));
      }
    };
    each([&](int32_t, int32_t y) { ++predFirst[y + 1]; });
    for (int32_t y = 1; y <= n + 1; ++y) predFirst[y] += predFirst[y - 1];
    preds_.resize(static_cast<size_t>(predFirst[n + 1]));
    for (int32_t x = 1; x <= n; ++x) {
      node_[x].order = store.OriginalId[x];
      node_[x].predBegin = predFirst[x];
      node_[x].predEnd = predFirst[x + 1];
    }
    std::vector<int32_t> fill(predFirst.begin(), predFirst.end() - 1);
    each([&](int32_t x, int32_t y) { preds_[static_cast<size_t>(fill[y]++)] = x; });
    components_.push_back({});  // number 0: none
  }

  int32_t Order(int32_t x) const { return node_[x].order; }
  // Whether the last search gave up at its budget.
  bool OverBudget() const { return visits_ > budget_; }

  // A component of the network (members ascending by nothing in particular); returns its number.
  int32_t AddComponent(std::span<const int32_t> members) {
    Component c{Order(members[0]), Order(members[0]), componentMembers_.size(), members.size(), 0};
    for (const int32_t x : members) {
      node_[x].component = static_cast<int32_t>(components_.size());
      taken_[x] = 1;
      c.lo = std::min(c.lo, Order(x));
      c.hi = std::max(c.hi, Order(x));
    }
    componentMembers_.insert(componentMembers_.end(), members.begin(), members.end());
    components_.push_back(c);
    return static_cast<int32_t>(components_.size()) - 1;
  }
  void DropComponent(int32_t number) {
    const Component& c = components_[static_cast<size_t>(number)];
    for (size_t i = c.begin; i < c.begin + c.count; ++i) {
      node_[componentMembers_[i]].component = 0;
      taken_[componentMembers_[i]] = 0;
    }
  }

  // The relations of x whose heads come later in the generation order: f(head, slot index).
  template <typename F>
  void ForEachForward(int32_t x, F&& f) const {
    const SuccessorEntry& e = store_.Successors[x];
    const int32_t gx = Order(x);
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t y = std::abs(e.Slot[k]);
      if (Order(y) > gx) f(y, k);
    }
  }

  // The predecessors p of x by a relation p -> x of weight >= 0.
  template <typename F>
  void ForEachMinimumLagPredecessor(int32_t x, F&& f) const {
    for (int32_t i = node_[x].predBegin; i < node_[x].predEnd; ++i) {
      const int32_t p = preds_[static_cast<size_t>(i)];
      const SuccessorEntry& e = store_.Successors[p];
      for (int32_t k = 0; k < e.Count; ++k) {
        if (std::abs(e.Slot[k]) == x && store_.Weights[p].Weight[k] >= 0) {
          f(p);
          break;
        }
      }
    }
  }

  // The nodes x with u ->* x ->* w into members (with group, strongly connected already and
  // holding u or w: those that group and u reach and that reach group and w), when a closing
  // w -> u would make them a component of their own of at most most nodes: false when they are
  // more, when u reaches a cycle component that reaches w (the closing would join it), or when the
  // searches grow beyond their budget. The searches from u forward and from w backward keep to the
  // stretch of the generation order between them, where every path between them runs unless it
  // passes a cycle component: one that a search meets is taken in whole and widens both stretches
  // to its own. (A relation of the run that runs back outside the stretches may still join
  // something; the check once all groups are closed finds it.)
  bool Interval(std::span<const int32_t> group, int32_t u, int32_t w, size_t most,
                std::vector<int32_t>& members) {
    ++stamp_;
    low_ = Order(u);
    high_ = Order(w);
    for (const int32_t x : group) {
      low_ = std::min(low_, Order(x));
      high_ = std::max(high_, Order(x));
    }
    budget_ = 8 * most + 32;
    visits_ = 0;
    forward_.clear();
    backward_.clear();
    waitingF_.clear();
    waitingB_.clear();
    if (!VisitForward(u) || !VisitBackward(w)) return false;
    for (const int32_t x : group) {
      if (!VisitForward(x) || !VisitBackward(x)) return false;
    }
    size_t f = 0;
    size_t b = 0;
    for (bool more = true; more;) {
      // Both ways in step, so that a component met by both ends the search early.
      while (f < forward_.size() || b < backward_.size()) {
        if (f < forward_.size()) {
          const SuccessorEntry& e = store_.Successors[forward_[f++]];
          for (int32_t k = 0; k < e.Count; ++k)
            if (!VisitForward(std::abs(e.Slot[k]))) return false;
        }
        if (b < backward_.size()) {
          const int32_t x = backward_[b++];
          for (int32_t i = node_[x].predBegin; i < node_[x].predEnd; ++i)
            if (!VisitBackward(preds_[static_cast<size_t>(i)])) return false;
        }
      }
      // What waited beyond a stretch that has widened since.
      more = false;
      for (size_t i = 0; i < waitingF_.size();) {
        const int32_t y = waitingF_[i];
        if (Order(y) > high_) {
          ++i;
          continue;
        }
        waitingF_[i] = waitingF_.back();
        waitingF_.pop_back();
        if (!VisitForward(y)) return false;
        more = true;
      }
      for (size_t i = 0; i < waitingB_.size();) {
        const int32_t y = waitingB_[i];
        if (Order(y) < low_) {
          ++i;
          continue;
        }
        waitingB_[i] = waitingB_.back();
        waitingB_.pop_back();
        if (!VisitBackward(y)) return false;
        more = true;
      }
      more = more || f < forward_.size() || b < backward_.size();
    }
    if (node_[u].markB != stamp_ || node_[w].markF != stamp_) return false;
    members.clear();
    for (const int32_t x : forward_) {
      if (node_[x].markB != stamp_) continue;
      members.push_back(x);
      if (members.size() > most) return false;
    }
    return true;
  }

 private:
  struct Component {
    int32_t lo;  // the stretch of the generation order it spans
    int32_t hi;
    size_t begin;  // in componentMembers_
    size_t count;
    uint32_t metB;  // the search that met it backward
    uint32_t metF = 0;
  };

  // Meets a component: all of it lies on the side of the search that met it, and paths through
  // it may leave anywhere in its stretch.
  void Widen(const Component& c) {
    low_ = std::min(low_, c.lo);
    high_ = std::max(high_, c.hi);
  }

  [[gnu::always_inline]] bool VisitForward(int32_t y) {
    if (node_[y].markF == stamp_) return true;
    if (Order(y) > high_) {
      if (node_[y].pendingF != stamp_) {
        node_[y].pendingF = stamp_;
        waitingF_.push_back(y);
      }
      return true;
    }
    const int32_t number = node_[y].component;
    if (number == 0) {
      node_[y].markF = stamp_;
      forward_.push_back(y);
      return ++visits_ <= budget_;
    }
    Component& c = components_[static_cast<size_t>(number)];
    if (c.metF == stamp_) return true;
    if (c.metB == stamp_) return false;  // the closing would join it
    c.metF = stamp_;
    Widen(c);
    // A component larger than the budget left ends the search before its members are walked.
    visits_ += c.count;
    if (visits_ > budget_) return false;
    for (size_t i = c.begin; i < c.begin + c.count; ++i) {
      const int32_t m = componentMembers_[i];
      node_[m].markF = stamp_;
      forward_.push_back(m);
    }
    return true;
  }

  [[gnu::always_inline]] bool VisitBackward(int32_t y) {
    if (node_[y].markB == stamp_) return true;
    if (Order(y) < low_) {
      if (node_[y].pendingB != stamp_) {
        node_[y].pendingB = stamp_;
        waitingB_.push_back(y);
      }
      return true;
    }
    const int32_t number = node_[y].component;
    if (number == 0) {
      node_[y].markB = stamp_;
      backward_.push_back(y);
      return ++visits_ <= budget_;
    }
    Component& c = components_[static_cast<size_t>(number)];
    if (c.metB == stamp_) return true;
    if (c.metF == stamp_) return false;  // the closing would join it
    c.metB = stamp_;
    Widen(c);
    // A component larger than the budget left ends the search before its members are walked.
    visits_ += c.count;
    if (visits_ > budget_) return false;
    for (size_t i = c.begin; i < c.begin + c.count; ++i) {
      const int32_t m = componentMembers_[i];
      node_[m].markB = stamp_;
      backward_.push_back(m);
    }
    return true;
  }

  const NetworkStore& store_;
  std::vector<uint8_t>& taken_;
  std::vector<int32_t> preds_;  // of every relation
  std::vector<Component> components_;
  std::vector<int32_t> componentMembers_;
  // What a search reads and marks of a node, together: on large networks every visit is a miss.
  struct Node {
    uint32_t markF = 0;  // by stamp
    uint32_t markB = 0;
    uint32_t pendingF = 0;
    uint32_t pendingB = 0;
    int32_t order = 0;      // in the generation order
    int32_t component = 0;  // 0: none
    int32_t predBegin = 0;  // in preds_
    int32_t predEnd = 0;
  };
  std::vector<Node> node_;
  uint32_t stamp_ = 0;
  int32_t low_ = 0;
  int32_t high_ = 0;
  size_t budget_ = 0;
  size_t visits_ = 0;
  std::vector<int32_t> forward_;
  std::vector<int32_t> backward_;
  std::vector<int32_t> waitingF_;
  std::vector<int32_t> waitingB_;
};

// Rounds of drawing and checking at most.
constexpr int32_t kRounds = 4;
// The share of its aim a group must reach to be kept, pass by pass.
constexpr double kNearAim[] = {0.5, 0};
// The steps a group tries before it stops growing.
constexpr int32_t kTriesPerStep = 8;

// A step of a growing group: the closing head <- tail it would make, in place of the closing
// replaces (or a new one when -1).
struct Step {
  int32_t replaces;
  int32_t head;
  int32_t tail;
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
  GroupDrawer drawer(store, n, taken);
  if (!before.component.empty()) {
    // The run's own components, each as a list of its members.
    std::vector<int32_t> first(static_cast<size_t>(n) + 2, 0);
    for (int32_t x = 1; x <= n; ++x) ++first[static_cast<size_t>(before.component[x]) + 1];
    for (int32_t c = 1; c <= n + 1; ++c) first[c] += first[c - 1];
    std::vector<int32_t> byComponent(static_cast<size_t>(n));
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (int32_t x = 1; x <= n; ++x) byComponent[fill[before.component[x]]++] = x;
    for (int32_t c = 1; c <= n; ++c) {
      if (first[c + 1] > first[c])
        drawer.AddComponent(std::span<const int32_t>(byComponent)
                                .subspan(static_cast<size_t>(first[c]),
                                         static_cast<size_t>(first[c + 1] - first[c])));
    }
  }
  made.nodesBefore = before.nodesInCycles;
  made.goal = RoundHalfEven(settings.share * n);

  SplitMix64 stream(StreamKey(seed));
  std::vector<int32_t> pool(static_cast<size_t>(n));
  std::vector<uint32_t> inGroup(static_cast<size_t>(n) + 1, 0);  // by the group's stamp
  uint32_t groupStamp = 0;
  std::vector<int32_t> interval;
  std::vector<int32_t> group;
  std::vector<Step> steps;
  std::vector<CycleClosing> closings;
  std::vector<int32_t> pendingTails(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> groupComponent;  // the drawer's number of each group's component
  const int64_t sizeRange = 2 * static_cast<int64_t>(settings.size) - 3;  // aims 2 .. 2s - 2
  int64_t placed = made.nodesBefore;

  // A closing tail -> head may be added: the tail has a successor and a free slot, the head a
  // predecessor, and the lag fits a weight.
  const auto mayClose = [&](int32_t head, int32_t tail) {
    return store.SuccessorCount[tail] != 0 && store.PredecessorCount[head] != 0 &&
           store.Successors[tail].Count + pendingTails[tail] < MaxSuccessors &&
           ClosingWeight(store, head, tail, settings.tightness) != 0;
  };
  // The steps from a node of the group over minimum-lag relations to free nodes outside it:
  // closing the way back joins the interval between them.
  const auto offer = [&](int32_t x, int32_t replaces, bool forward, bool backward,
                         int32_t otherHead, int32_t otherTail) {
    if (forward) {
      const WeightEntry& w = store.Weights[x];
      drawer.ForEachForward(x, [&](int32_t y, int32_t k) {
        if (w.Weight[k] >= 0 && taken[y] == 0 && inGroup[y] != groupStamp)
          steps.push_back({replaces, replaces < 0 ? x : otherHead, y});
      });
    }
    if (backward) {
      drawer.ForEachMinimumLagPredecessor(x, [&](int32_t y) {
        if (taken[y] == 0 && inGroup[y] != groupStamp)
          steps.push_back({replaces, y, replaces < 0 ? x : otherTail});
      });
    }
  };

  // Rounds of drawing and checking: the nodes of groups taken back are free again for the next.
  for (int32_t round = 0; round < kRounds; ++round) {
    // Passes over the free nodes as starts, each in a random order, taking at first only groups
    // that come near their aim, so that small ones do not use up the room of large ones.
    for (const double near : kNearAim) {
      size_t left = 0;
      for (int32_t x = 1; x <= n; ++x) {
        if (taken[x] == 0) pool[left++] = x;
      }
      while (placed + 2 <= made.goal && left > 0) {
        const size_t pick = static_cast<size_t>(stream.Below(left));
        const int32_t u = pool[pick];
        pool[pick] = pool[--left];
        if (taken[u] != 0 || store.PredecessorCount[u] == 0) continue;
        const auto most = static_cast<size_t>(std::min<int64_t>(
            2 + static_cast<int64_t>(stream.Below(static_cast<uint64_t>(sizeRange))),
            made.goal - placed));

        // The group grows one minimum-lag relation at a time. A step beyond an end of one of
        // its closings moves that closing (no new relation); only when none fits does a step
        // from another of its nodes add a closing.
        ++groupStamp;
        group.assign(1, u);
        inGroup[u] = groupStamp;
        int32_t groupLo = drawer.Order(u);
        int32_t groupHi = groupLo;
        closings.clear();
        while (group.size() < most) {
          bool grown = false;
          for (int32_t kind = 0; kind < 2 && !grown; ++kind) {
            steps.clear();
            if (kind == 0) {
              for (size_t i = 0; i < closings.size(); ++i) {
                const CycleClosing& c = closings[i];
                offer(c.tail, static_cast<int32_t>(i), true, false, c.head, c.tail);
                offer(c.head, static_cast<int32_t>(i), false, true, c.head, c.tail);
              }
            } else {
              for (const int32_t x : group) offer(x, -1, true, true, 0, 0);
            }
            for (int32_t tries = 0; tries < kTriesPerStep && !steps.empty() && !grown; ++tries) {
              size_t k = static_cast<size_t>(stream.Below(steps.size()));
              {
                // The step that widens the group's stretch of the order least, from a random
                // place on: short relations keep the searches short.
                int64_t narrowest = std::numeric_limits<int64_t>::max();
                size_t at = k;
                for (size_t i = 0; i < steps.size(); ++i) {
                  const size_t j = (k + i) % steps.size();
                  const Step& c = steps[j];
                  const int32_t o = drawer.Order(inGroup[c.head] == groupStamp ? c.tail : c.head);
                  const int64_t span = int64_t{std::max(groupHi, o)} - std::min(groupLo, o);
                  if (span < narrowest) {
                    narrowest = span;
                    at = j;
                  }
                }
                k = at;
              }
              const Step step = steps[k];
              steps[k] = steps.back();
              steps.pop_back();
              const int32_t oldTail = step.replaces >= 0 ? closings[step.replaces].tail : 0;
              if (step.replaces >= 0) --pendingTails[oldTail];
              grown = mayClose(step.head, step.tail) &&
                      drawer.Interval(group, step.head, step.tail, most, interval);
              if (!grown) {
                if (step.replaces >= 0) ++pendingTails[oldTail];
                // The steps left widen the stretch more: their searches would give up too.
                if (drawer.OverBudget()) break;
                continue;
              }
              for (const int32_t x : interval) {
                if (inGroup[x] == groupStamp) continue;
                inGroup[x] = groupStamp;
                group.push_back(x);
                groupLo = std::min(groupLo, drawer.Order(x));
                groupHi = std::max(groupHi, drawer.Order(x));
              }
              ++pendingTails[step.tail];
              if (step.replaces >= 0)
                closings[step.replaces] = {step.head, step.tail, 0};
              else
                closings.push_back({step.head, step.tail, 0});
            }
          }
          if (!grown) break;
        }
        for (const CycleClosing& c : closings) --pendingTails[c.tail];
        if (group.size() < 2 ||
            static_cast<double>(group.size()) < near * static_cast<double>(most))
          continue;

        std::sort(group.begin(), group.end());
        const size_t closingBegin = made.closings.size();
        for (CycleClosing c : closings) {
          c.weight = ClosingWeight(store, c.head, c.tail, settings.tightness);
          SuccessorEntry& tail = store.Successors[c.tail];
          store.Weights[c.tail].Weight[tail.Count] = c.weight;
          tail.Slot[tail.Count++] = -c.head;
          TallyMaximumType(store.SuccessorCount[c.tail]);
          TallyMaximumType(store.PredecessorCount[c.head]);
          made.closings.push_back(c);
        }
        groupComponent.push_back(drawer.AddComponent(group));
        made.groups.push_back({made.members.size(), group.size(), closingBegin, closings.size()});
        made.members.insert(made.members.end(), group.begin(), group.end());
        placed += static_cast<int64_t>(group.size());
      }
    }
    // Each group must be a component of its own on the whole network; one that joined another
    // cycle (through the run's maximum-type relations, or other groups reached outside its
    // stretch of the order) is taken back.
    if (made.groups.empty()) break;
    CycleComponents after;
    FindComponents(store, n, order, after);
    const auto componentOf = [&](int32_t x) {
      return after.component.empty() ? 0 : after.component[x];
    };
    // Component numbers lie in 1..n.
    std::vector<int32_t> sizeOf(static_cast<size_t>(n) + 1, 0);
    for (int32_t x = 1; x <= n; ++x) ++sizeOf[static_cast<size_t>(componentOf(x))];
    std::vector<int32_t> groupsOf(static_cast<size_t>(n) + 1, 0);
    for (const CycleGroup& g : made.groups)
      ++groupsOf[static_cast<size_t>(componentOf(made.members[g.memberBegin]))];
    CycleStructuresMade kept;
    std::vector<int32_t> keptComponents;
    int32_t takenBack = 0;
    for (const CycleGroup& g : made.groups) {
      const int32_t c = componentOf(made.members[g.memberBegin]);
      bool own = c != 0 && groupsOf[c] == 1 && static_cast<size_t>(sizeOf[c]) == g.memberCount;
      for (size_t i = 0; i < g.memberCount && own; ++i)
        own = componentOf(made.members[g.memberBegin + i]) == c;
      if (!own) {
        // A tail's new slots are its group's alone, appended last.
        for (size_t i = 0; i < g.closingCount; ++i) {
          const CycleClosing& closing = made.closings[g.closingBegin + i];
          SuccessorEntry& tail = store.Successors[closing.tail];
          tail.Slot[--tail.Count] = 0;
          UntallyMaximumType(store.SuccessorCount[closing.tail]);
          UntallyMaximumType(store.PredecessorCount[closing.head]);
        }
        drawer.DropComponent(groupComponent[static_cast<size_t>(&g - made.groups.data())]);
        placed -= static_cast<int64_t>(g.memberCount);
        ++takenBack;
        continue;
      }
      keptComponents.push_back(groupComponent[static_cast<size_t>(&g - made.groups.data())]);
      kept.groups.push_back(
          {kept.members.size(), g.memberCount, kept.closings.size(), g.closingCount});
      kept.members.insert(kept.members.end(), made.members.begin() + g.memberBegin,
                          made.members.begin() + g.memberBegin + g.memberCount);
      kept.closings.insert(kept.closings.end(), made.closings.begin() + g.closingBegin,
                           made.closings.begin() + g.closingBegin + g.closingCount);
    }
    made.groups = std::move(kept.groups);
    groupComponent = std::move(keptComponents);
    made.members = std::move(kept.members);
    made.closings = std::move(kept.closings);
    made.takenBack += takenBack;
    if (takenBack == 0) break;
  }
  made.nodesPlaced = static_cast<int64_t>(made.members.size());

  const auto added = static_cast<int32_t>(made.closings.size());
  if (added == 0 && single) return made;
  s.result.RelationCount += added;
  s.result.BanditCount += added;
  ComputeTimePotentials(s);
  ComputeRunFigures(s);
  return made;
}

}  // namespace veskgen
