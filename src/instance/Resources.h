// Renewable resources for RCPSP/max instances: which of K resources each activity uses
// (resource factor), its demands, and capacities from the resource strength on the
// earliest-start schedule. Drawn from a random stream of their own seeded by the network's
// seed, so that a network, its weights and its other files are the same with or without them.
//
// The rules, for K > 0 (K = 0 assigns nothing):
// - kFixedUse (the default): every activity uses exactly m = max(1, RoundHalfEven(RF x
//   K)) of the K resources when RF > 0, a subset drawn uniformly among those of size m; none
//   when RF = 0. kEachUse: every activity uses each resource with probability RF, and
//   one drawn uniformly when that gave none, so 1..K resources (one at RF = 0);
// - each use draws a demand uniformly in demandMin..demandMax;
// - the capacity of resource k is Kmin + RoundHalfEven(RS x (Kmax - Kmin)), Kmin the largest
//   single demand for k, Kmax the peak use of k when every activity starts at its earliest
//   start as the ".sch" file states it (the longest path from its dummy start, whatever the
//   run's settings placed its potentials at) and holds its resources during
//   [S, S + Duration): an activity of duration 0 holds nothing at any instant, and one that
//   ends at t does not meet one that starts at t. Kmax is never taken below Kmin (activities
//   of duration 0 may hold the largest demand), so no capacity falls below a single demand.
//   A resource that no activity uses has capacity demandMax, what any one activity could ask.
// - With a positive cycle there is no schedule: Kmax is then the sum of all demands for k.
//
// Draw order, fixed: activity j (1..N, current id) has a stream of its own, splitmix64 from a
// mix of the seed and j. From it the subset comes first (a partial Fisher-Yates shuffle of
// 0..K-1, m draws, the i-th uniform in i..K-1), or with Each one unit draw per resource in
// ascending order (and one uniform draw in 0..K-1 when none was used), then one demand per used
// resource in ascending resource order. So the draws of activity j depend on the seed, j and the
// settings only, never on the model's RandomSource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/EarliestStart.h"

namespace veskgen {

struct ModelState;

inline constexpr int32_t kMaxResources = 100;

// How an activity takes its resources: an index, as the set key ResourceUse gives it.
enum ResourceUse : int32_t { kFixedUse = 0, kEachUse = 1 };

struct ResourceSettings {
  int32_t resources = 0;  // K, 0..100
  double factor = 0.5;    // RF, 0..1
  int32_t demandMin = 1;  // 0 <= demandMin <= demandMax
  int32_t demandMax = 10;
  double strength = 0.5;  // RS, 0..1
  int32_t use = kFixedUse;  // ResourceUse
};

// Demands are held sparsely, in ascending resource order per activity. With kFixedUse
// every activity uses the same number of resources (perActivity), so activity j's uses are the
// entries (j - 1) * perActivity .. j * perActivity - 1 of `resource` and `demand`: 5 bytes a
// use, 20 MB for 2,000,000 activities using 2 of 4 resources. With kEachUse the counts vary and
// `first` locates them; UsesBegin and UsesEnd read either layout.
struct ResourceAssignment {
  int32_t resources = 0;  // K
  int32_t nodes = 0;
  int32_t perActivity = 0;        // m: the resources each activity uses (kFixedUse); 0 with kEachUse
  std::vector<int64_t> first;     // kEachUse: activity j's uses are first[j - 1] .. first[j] - 1
  std::vector<uint8_t> resource;  // 0..K-1, nodes * perActivity entries
  std::vector<int32_t> demand;    // of the use at the same index
  std::vector<int64_t> capacity;  // K entries
  double factorMade = 0;          // the share of the K resources an activity uses, on average
  // False when the network has a positive cycle: no earliest-start schedule, so the peak use of
  // a resource is taken as the sum of its demands.
  bool fromEarliestStart = true;
  EarliestStart schedule;  // the one the capacities were taken from

  size_t UsesBegin(int32_t j) const {
    return first.empty() ? static_cast<size_t>(j - 1) * static_cast<size_t>(perActivity)
                         : static_cast<size_t>(first[static_cast<size_t>(j - 1)]);
  }
  size_t UsesEnd(int32_t j) const {
    return first.empty() ? static_cast<size_t>(j) * static_cast<size_t>(perActivity)
                         : static_cast<size_t>(first[static_cast<size_t>(j)]);
  }
  // The demand of activity j (1..nodes) for resource k (0..K-1); 0 when j does not use k.
  int32_t Demand(int32_t j, int32_t k) const;
};

// For the nodes of the network on show (state.N()). Throws std::invalid_argument for settings
// out of their ranges (K outside 0..100, RF or RS outside 0..1, demandMin < 0 or above
// demandMax).
ResourceAssignment AssignResources(const ModelState& state, const ResourceSettings& settings,
                                   uint32_t seed);

// The resources used, at the same instants, by activities starting at start[j] and lasting
// duration[j] (j = 1..nodes), as defined above: the peak of each of the K resources, in
// O(n log n + uses). Exposed for the tests; AssignResources uses it.
std::vector<int64_t> PeakUse(const ResourceAssignment& assignment,
                             const std::vector<int64_t>& start,
                             const std::vector<int32_t>& duration);

}  // namespace veskgen
