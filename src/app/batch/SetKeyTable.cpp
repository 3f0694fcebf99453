// The set keys, one row each: the values each takes, where a cell keeps it and what it means.
// The parser, the manifest, --help and the man page all read these rows.
#include <array>

#include "app/batch/SetKeys.h"

namespace veskgen::batch {

namespace {

// A component holds at most every node.
constexpr int32_t kMaxCycleSize = 2'000'000;

constexpr std::array kRows = {
    SetKeyRow{
        "Resources", SetKeyForm::Integer, 0, kMaxResources,
        [](SetKeyValues& v) -> int32_t& { return v.resources.resources; }, nullptr,
        "renewable resources of the solver files; 0 writes none",
        "the renewable resources of the solver files (*.sch*, *.json*, *.dzn*); 0 writes none.\n"
        "Refused with GTMSchemeFeatures=true (every duration 0)."},
    SetKeyRow{"ResourceFactor", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.resources.factor; },
              "the share of the resources each activity uses",
              "the share of the resources each activity uses."},
    SetKeyRow{"ResourceStrength", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.resources.strength; },
              "how far the capacities lie from the largest single demand towards the peak use",
              "how far the capacities lie from the largest single demand towards the peak use of\n"
              "the earliest-start schedule of the *.sch* file (its longest paths from the dummy\n"
              "start, whatever the settings; with a positive cycle the sum of the demands).\n"
              "A resource no activity uses has capacity DemandMax."},
    SetKeyRow{"DemandMin", SetKeyForm::Integer, 1, kMaxDemand,
              [](SetKeyValues& v) -> int32_t& { return v.resources.demandMin; }, nullptr,
              "the least demand of an activity on a resource it uses",
              "the least demand of an activity on a resource it uses; at most DemandMax in every\n"
              "cell."},
    SetKeyRow{"DemandMax", SetKeyForm::Integer, 1, kMaxDemand,
              [](SetKeyValues& v) -> int32_t& { return v.resources.demandMax; }, nullptr,
              "the largest demand (DemandMin <= DemandMax)",
              "the largest demand of an activity on a resource it uses."},
    SetKeyRow{"RelationsPerNode", SetKeyForm::Density, 0, 0, nullptr, nullptr,
              "NumberOfEdges = D x NumberOfNodes, rounded half to even, per cell (not with "
              "NumberOfEdges; at most 9 decimals)",
              "NumberOfEdges = NumberOfNodes times this, rounded half to even, within 1 to\n"
              "10000000, per cell; at most 9 decimals; not together with NumberOfEdges."},
    SetKeyRow{"CycleShare", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.cycles.share; },
              "the share of the nodes in cycle components (0: off): groups of nodes on forward "
              "paths closed by maximum-type relations, time-feasible",
              "the share of the nodes to lie in cycle components (0: off), made after the run by\n"
              "closing groups of nodes on forward paths with new maximum-type relations, set so\n"
              "that the earliest-start schedule still holds."},
    SetKeyRow{"CycleSize", SetKeyForm::Integer, 2, kMaxCycleSize,
              [](SetKeyValues& v) -> int32_t& { return v.cycles.size; }, nullptr,
              "the mean number of nodes of a cycle component",
              "the mean number of nodes of a new cycle component."},
    SetKeyRow{"CycleTightness", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.cycles.tightness; },
              "1 leaves the new maximum lags no room beyond the earliest-start schedule",
              "1 leaves the new maximum lags no room beyond the earliest-start schedule, 0 the\n"
              "whole float of the later activity."},
};

}  // namespace

std::span<const SetKeyRow> SetKeyRows() {
  return kRows;
}

}  // namespace veskgen::batch
