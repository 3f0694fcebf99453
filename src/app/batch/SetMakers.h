// The two ways a set's instances are made, over the same instance maker: one at a time by the
// main thread, or two at a time by the main thread and a twin maker, taken back in the order
// of the set. Either way report lines, rows, messages and the stop line come from the main
// thread in the order of the set. Each returns 0 when the instances are made (or given up
// without ending the set), or the exit code that ends the set at once.
#pragma once

#include "app/batch/InstanceMaker.h"
#include "app/batch/Journal.h"
#include "app/batch/SetEnd.h"
#include "app/batch/SetPlan.h"

namespace veskgen::batch {

// What making a set's instances reads and changes.
struct SetRun {
  const SetPlan& plan;
  InstanceMaker& maker;  // the main thread's
  Journal& journal;
  SetOutcome& outcome;
};

int MakeOneAtATime(SetRun& run);

// Whether two at a time pays: small networks on two cores or more, with every instance's seed
// known before it is made (two makers could read one clock seed), no rows carried over from a
// resumed manifest, and no test hook (it stops the first instance: nothing may run beside it).
bool TwoAtATimePays(const SetPlan& plan, const KeptRows& kept, bool hookPending);

// made: false when no twin could be had, and the instances are still to be made.
int MakeTwoAtATime(SetRun& run, bool& made);

}  // namespace veskgen::batch
