// The set keys, one row each: the values each takes, where a cell keeps it and what it means.
// The parser, the manifest, --help and the man page all read these rows.
#include <array>

#include "app/batch/SetKeys.h"
#include "model/NetworkStore.h"

namespace veskgen::batch {

namespace {

// A component holds at most every node.
constexpr int32_t kMaxCycleSize = 2'000'000;
// The upper bound of the DurationMin, DurationMax, LagMin and LagMax rows. Each parsed value is
// checked against it through the row's high field before it reaches SetKeyValues.
constexpr int32_t kMaxTime = 1'000'000;

// A range not drawn is written empty, as not given.
bool DrawsDurations(const SetKeyValues& v) {
  // Used as the written predicate of both DurationMin and DurationMax. While DurationMax is 0,
  // SetKeyText writes both as empty fields, DurationMin included, whatever DurationMin holds.
  // SetKeysDesignError reads that empty default text as a range that is not drawn.
  return v.lags.durationMax > 0;
}
// The same rule for LagMin and LagMax, keyed on LagMax alone. A LagMin that was given is still
// written empty while LagMax is 0.
bool DrawsLags(const SetKeyValues& v) {
  return v.lags.lagMax > 0;
}

// The form picks which accessor a row fills. Integer and Choice rows reach an int32_t through
// integer, and Share and Decimal rows reach a double through share. The Density row has neither,
// since ApplySetKey writes densityUnits and densityDecimals directly. Share and Density rows leave
// low and high at 0 because their parsers carry their own bounds. The trailing positional fields
// are words, written and leftOutAtDefault; the eight rows from CycleMaxLags on set
// leftOutAtDefault. In ResourceUse, "fixed" comes first, so it is index 0.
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
    SetKeyRow{"CycleMaxLags", SetKeyForm::Decimal, 0, MaxSuccessors, nullptr,
              [](SetKeyValues& v) -> double& { return v.cycles.maxLags; },
              "maximum lags per node to reach within the cycle components (0: the closing ones)",
              "maximum lags per node the network is to hold, drawn within the new cycle\n"
              "components after they are closed, set so that the earliest-start schedule still\n"
              "holds (0: the closing ones alone).",
              {}, nullptr, true},
    SetKeyRow{"ResourceUse", SetKeyForm::Choice, 0, 0,
              [](SetKeyValues& v) -> int32_t& { return v.resources.use; }, nullptr,
              "fixed: every activity uses max(1, RF x K) resources; each: every resource with "
              "probability RF, at least one",
              "fixed: every activity uses max(1, RoundHalfEven(RF x K)) resources; each: every\n"
              "resource with probability RF, and one where that gave none.",
              "fixed each", nullptr, true},
    SetKeyRow{"DurationMin", SetKeyForm::Integer, 0, kMaxTime,
              [](SetKeyValues& v) -> int32_t& { return v.lags.durationMin; }, nullptr,
              "the least duration drawn (with DurationMax; default 1)",
              "the least duration drawn; only with DurationMax (default 1 then).", {}, DrawsDurations,
              true},
    SetKeyRow{"DurationMax", SetKeyForm::Integer, 1, kMaxTime,
              [](SetKeyValues& v) -> int32_t& { return v.lags.durationMax; }, nullptr,
              "durations drawn uniformly in DurationMin..DurationMax after the run (not set: the "
              "run's)",
              "the durations are drawn uniformly in DurationMin to DurationMax after the run,\n"
              "in place of the run's (not set by default).",
              {}, DrawsDurations, true},
    SetKeyRow{"FinishStartShare", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.lags.finishStartShare; },
              "the share of the minimum lags set to the predecessor's duration",
              "the share of the minimum lags set to the predecessor's duration (finish to start).",
              {}, nullptr, true},
    SetKeyRow{"ZeroLagShare", SetKeyForm::Share, 0, 0, nullptr,
              [](SetKeyValues& v) -> double& { return v.lags.zeroLagShare; },
              "of the other minimum lags, the share set to 0",
              "of the other minimum lags, the share set to 0.", {}, nullptr, true},
    SetKeyRow{"LagMin", SetKeyForm::Integer, 0, kMaxTime,
              [](SetKeyValues& v) -> int32_t& { return v.lags.lagMin; }, nullptr,
              "the least lag drawn (with LagMax; default 1)",
              "the least lag drawn; only with LagMax (default 1 then).", {}, DrawsLags, true},
    SetKeyRow{"LagMax", SetKeyForm::Integer, 1, kMaxTime,
              [](SetKeyValues& v) -> int32_t& { return v.lags.lagMax; }, nullptr,
              "the remaining minimum lags drawn in LagMin..LagMax, shaped by the weight "
              "distribution; maximum lags kept feasible",
              "the remaining minimum lags are drawn in LagMin to LagMax, shaped by the weight\n"
              "distribution (not set: the run's). The maximum lags of the run are loosened where\n"
              "the new durations and lags would break the earliest-start schedule, so every\n"
              "instance stays time-feasible.",
              {}, DrawsLags, true},
};

}  // namespace

// The array has static storage, so the span, and every pointer FindSetKey takes from it, stays
// valid for the whole run. Its order is the order SetKeyNames lists.
std::span<const SetKeyRow> SetKeyRows() {
  return kRows;
}

}  // namespace veskgen::batch
