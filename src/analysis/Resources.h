// Renewable resources for RCPSP/max instances: which of K resources each activity uses
// (resource factor), its demands, and capacities from the resource strength on the
// earliest-start schedule. Drawn from a random stream of their own seeded by the network's
// seed, so that a network, its weights and its other files are the same with or without them.
#pragma once

#include <cstdint>
#include <vector>

namespace veskgen {

struct ModelState;

struct ResourceSettings {
  int32_t resources = 0;  // K, 0..100
  double factor = 0.5;    // RF, 0..1
  int32_t demandMin = 1;
  int32_t demandMax = 10;
  double strength = 0.5;  // RS, 0..1
};

struct ResourceAssignment {
  int32_t resources = 0;  // K
  int32_t nodes = 0;
  // The demand of activity j (1..nodes, current id) for resource k (0..K-1):
  // demand[(j - 1) * K + k], 0 when j does not use k.
  std::vector<int32_t> demand;
  std::vector<int64_t> capacity;  // K entries
  double factorMade = 0;          // the share of the K resources an activity uses, on average
  // False when the network has a positive loop: no earliest-start schedule, so the peak use of
  // a resource is taken as the sum of its demands.
  bool fromEarliestStart = true;
};

ResourceAssignment AssignResources(const ModelState& state, const ResourceSettings& settings,
                                   uint32_t seed);

}  // namespace veskgen
