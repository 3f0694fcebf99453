// What a set's resources make of an instance, beside the capacities drawn:
// - resource constrainedness (RC, Patterson 1976): for each resource the mean demand of the
//   activities that use it divided by its capacity; the largest over the resources that some
//   activity uses and whose capacity is above 0.
// - resource utilization: for each resource the work asked of it (sum of duration x demand)
//   divided by what it offers until the project end of the earliest-start schedule (capacity x
//   project end); the largest over the resources with a capacity above 0. Above 1 no schedule
//   ends at that project end.
// - resource conflict: two activities of one cycle component must overlap in every schedule of
//   the time lags (the longest-path distances between them leave no offset at which one ends
//   before the other starts) and together ask more than a capacity. Then no schedule meets the
//   resources; false proves nothing. Only pairs that overlap on the earliest starts can be
//   such pairs (that schedule is one of them), so the distances are computed from those alone,
//   by Dijkstra on the lags reduced by the earliest starts, within the pair's component.
//   Each search from an activity goes only as far as a partner could still be forced.
// - the demand range over the uses (demands above 0), the resource factor (the share of the K
//   resources an activity uses, on average) and the resource strength read back: for each
//   resource some activity uses, (capacity - Kmin) / (Kmax - Kmin) with Kmin its largest single
//   demand and Kmax its peak use on the earliest-start schedule (never below Kmin), the mean
//   over the resources with Kmax > Kmin. The demands and the factor need no schedule.
// None of them exists without resources or with a positive cycle (no schedule, no project
// end); the conflict is not looked for in networks above kConflictNodes nodes, nor finished
// beyond its work budget (below).
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/EarliestStart.h"

namespace veskgen {

struct NetworkStore;
struct RelationGraph;
struct ResourceAssignment;

// Beyond this many nodes the pairs' distances could cost more than making the network; below
// it the search gives up (the conflict unknown) once it has read more than
// kConflictWork x (nodes + relations) + kConflictWorkFloor relations and pairs.
inline constexpr int32_t kConflictNodes = 10'000;
inline constexpr int64_t kConflictWork = 64;
inline constexpr int64_t kConflictWorkFloor = 65'536;

// Every activity's uses in compressed rows: activity j's are first[j] .. first[j + 1] - 1.
struct DemandTable {
  int32_t resources = 0;
  std::vector<int64_t> first;  // nodes + 2 entries, entry 0 unused
  std::vector<int32_t> resource;
  std::vector<int32_t> demand;
  std::vector<int64_t> capacity;
};
DemandTable DemandsOf(const ResourceAssignment& assignment);

struct ResourceMeasures {
  bool constrainednessKnown = false;
  double constrainedness = 0;
  bool utilizationKnown = false;
  double utilization = 0;
  bool conflictKnown = false;
  bool conflict = false;
  bool demandsKnown = false;  // some activity uses some resource
  int64_t demandMin = 0;
  int64_t demandMax = 0;
  bool factorKnown = false;
  double factor = 0;
  bool strengthKnown = false;
  double strength = 0;
};

// schedule: the network's earliest starts (EarliestStartOf).
ResourceMeasures MeasureResources(const NetworkStore& store, int32_t nodes,
                                  const DemandTable& demands, const EarliestStart& schedule);
// Durations from the graph.
ResourceMeasures MeasureResources(const RelationGraph& graph, const DemandTable& demands,
                                  const EarliestStart& schedule);

}  // namespace veskgen
