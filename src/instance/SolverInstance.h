// The instance as RCPSP/max solvers read it, one rule for every solver file (.sch, .json,
// .dzn): activities 1..N with their durations (a node's lag to the end), the successors of
// each, its demands and the capacities of the renewable resources.
//
// One lag per ordered pair: two relations i -> j (the same successor twice, as the GTM
// scheme makes them, or an ordinary and a maximum-type one) both say S_j >= S_i + lag; only
// the largest binds, the others follow from it. So each successor is given once, with the
// largest of its lags, in the order of its first relation; the time windows, the longest
// paths and a positive cycle are those of the network. Readers that keep one lag per pair
// (a map, the usual way) then read exactly the network's constraints.
#pragma once

#include <cstdint>
#include <span>

#include "instance/Resources.h"
#include "model/NetworkStore.h"

namespace veskgen {

struct ModelState;

struct SolverArc {
  int32_t to;
  int32_t lag;
};

class SolverInstance {
 public:
  // resources, when given, must be assigned on this network (AssignResources). Reads the
  // state only, so that several writers may use it at once.
  SolverInstance(const ModelState& state, const ResourceAssignment* resources);

  int32_t Activities() const { return n_; }
  int32_t Resources() const { return k_; }
  int32_t Duration(int32_t j) const { return store_.Weights[j].Duration; }

  // The successors of activity j (1..N), each once with its largest lag; returns their count.
  // Inline: the writers call it for every activity. A successor met twice is rare: the heads
  // are hashed into one word first, and only a node with a clash is searched pair by pair.
  int32_t Successors(int32_t j, std::span<SolverArc, MaxSuccessors> out) const {
    const SuccessorEntry& successors = store_.Successors[j];
    const WeightEntry& weights = store_.Weights[j];
    const int32_t relations = successors.Count;
    uint64_t seen = 0;
    bool clash = false;
    for (int32_t k = 0; k < relations; ++k) {
      const int32_t to = successors.Slot[k] < 0 ? -successors.Slot[k] : successors.Slot[k];
      const uint64_t bit = uint64_t{1} << (to & 63);
      clash |= (seen & bit) != 0;
      seen |= bit;
      out[k] = {to, weights.Weight[k]};
    }
    if (!clash) return relations;
    // In place: entry k is read before anything is written beyond the first k.
    int32_t count = 0;
    for (int32_t k = 0; k < relations; ++k) {
      const SolverArc arc = out[k];
      int32_t i = 0;
      while (i < count && out[i].to != arc.to) ++i;
      if (i == count) {
        out[count++] = arc;
      } else if (arc.lag > out[i].lag) {
        out[i].lag = arc.lag;
      }
    }
    return count;
  }

  // use(r, demand) for r = 0..K-1 in ascending order, 0 for a resource j does not use.
  template <typename Use>
  void ForEachDemand(int32_t j, Use&& use) const {
    if (k_ == 0) return;
    const bool held = j <= resources_->nodes && !resources_->resource.empty();
    size_t i = held ? resources_->UsesBegin(j) : 0;
    const size_t last = held ? resources_->UsesEnd(j) : 0;
    for (int32_t r = 0; r < k_; ++r) {
      if (i < last && resources_->resource[i] == r) {
        use(r, resources_->demand[i]);
        ++i;
      } else {
        use(r, 0);
      }
    }
  }
  int64_t Capacity(int32_t r) const { return resources_->capacity[static_cast<size_t>(r)]; }

  // The pairs over all activities, relations to the dummies not counted: one pass.
  int64_t Pairs() const;

 private:
  const NetworkStore& store_;
  const ResourceAssignment* resources_;
  int32_t n_;
  int32_t k_;
};

}  // namespace veskgen
