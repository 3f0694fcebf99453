#include "app/batch/MakeSet.h"

#include <unistd.h>

#include <new>

#include "app/batch/InstanceMaker.h"
#include "app/batch/Journal.h"
#include "app/batch/PreStartChecks.h"
#include "app/batch/SetEnd.h"
#include "app/batch/SetMakers.h"
#include "app/batch/SetPlan.h"

namespace veskgen::batch {

namespace {

// The settings retrieved and the tables reserved: the plan is settled.
int Settle(SetPlan& plan, InstanceMaker& maker) {
  if (const int failed = maker.Start()) return failed;
  SettlePlan(plan, maker.Settled());
  return maker.Reserve(plan.largestNetwork);
}

// Every check before the first instance, the manifest opened on the way, and the rows of a
// resumed set kept.
int CheckAndOpen(const SetPlan& plan, InstanceMaker& maker, Journal& journal) {
  if (const int refused = CheckResourcesHaveDurations(plan)) return refused;
  if (const int refused = CheckCyclesMayBeClosed(plan)) return refused;
  if (const std::string clash = NameClash(plan); !clash.empty()) {
    Error(clash);
    return kUsageError;
  }
  if (const int refused = journal.Open(plan)) return refused;
  if (plan.ShardHoldsAny()) {
    const InstancePlace first = plan.set.Place(plan.options.shard.index);
    if (const int refused = RefuseClashesBeforeStart(plan, first, maker.Prepare(first).settings))
      return refused;
  }
  if (const int refused = CheckEveryName(plan)) return refused;
  return journal.Keep(plan, maker);
}

int MakeInstances(const SetPlan& plan, InstanceMaker& maker) {
  Journal journal;
  if (const int refused = CheckAndOpen(plan, maker, journal)) return refused;
  SetOutcome outcome;
  if (!plan.options.summary.empty()) outcome.summary.emplace(plan.set);
  SetRun run{plan, maker, journal, outcome};
  bool made = false;
  if (TwoAtATimePays(plan, journal.kept(), maker.HookPending())) {
    if (const int ended = MakeTwoAtATime(run, made)) return ended;
  }
  if (!made) {
    if (const int ended = MakeOneAtATime(run)) return ended;
  }
  return EndSet(plan, journal, outcome, maker.stopPoint());
}

}  // namespace

int MakeSet(const BatchOptions& options) {
  SetPlan plan(options);
  InstanceMaker maker(plan, !options.quiet && ::isatty(STDERR_FILENO),
                      TestInterruptFromEnvironment());
  try {
    if (const int failed = Settle(plan, maker)) return failed;
    return MakeInstances(plan, maker);
  } catch (const std::bad_alloc&) {
    return maker.OutOfMemory();
  }
}

}  // namespace veskgen::batch
