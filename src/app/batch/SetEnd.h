// What a set leaves as it goes and at its end: each instance's report lines, its summary
// figures and its row; the instances without a candidate; at the end the manifest finished,
// the summary written, the list of instances no candidate of met the requirements, and the
// exit code.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/batch/InstanceWindow.h"
#include "app/batch/Journal.h"
#include "app/batch/Messages.h"
#include "app/batch/SetPlan.h"
#include "app/batch/SetSummary.h"
#include "app/batch/StopLines.h"

namespace veskgen::batch {

// The set's outcome so far.
struct SetOutcome {
  std::optional<SetSummary> summary;
  int exitCode = kDone;
  std::vector<int64_t> withoutCandidate;     // instances that no candidate of met the requirements
  std::unordered_set<int64_t> densityNoted;  // cells told they made more relations than asked
};

// Report lines lost on a full disk or a closed pipe are a failure, not a run done; a stop that
// cut the write short says so itself. False when they could not be written.
bool PrintReport(const InstanceMade& made);

// An instance no candidate of met the requirements: a message, and it joins the list.
void NoCandidate(const SetPlan& plan, const InstanceMade& made, SetOutcome& outcome);

// Not an exit status: a file or the row of an instance could not be written (a message said
// which and why). The set ends there, as at a stop, with the line of StopLines' EndedByFailedWrite,
// since the next file or row would most likely fail alike (a full disk); --resume goes on.
inline constexpr int kWriteFailed = -2;

// The summary figures and manifest row of an instance whose files are all written; one with
// files missing makes the set fail. The first instance of a cell that made more relations than
// were asked for says so. 0, kWriteFailed, or the exit code that ends the set.
int Record(const InstanceMade& made, Journal& journal, SetOutcome& outcome);

// The manifest finished, the summary written, the instances without a candidate named; the
// exit code of the set. stopped: where a stop during the summary finds the set.
int EndSet(const SetPlan& plan, Journal& journal, SetOutcome& outcome, const StopPoint& stopped);

}  // namespace veskgen::batch
