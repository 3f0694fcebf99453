#include "app/batch/MakeSet.h"

#include <unistd.h>

#include <new>

#include "app/batch/ArchiveNames.h"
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

int FolderNotMade(const std::string& failure) {
  Error(failure + "; nothing written");
  return kExportFailed;
}

// Every check before the first instance, the manifest opened on the way, the rows of a resumed
// set kept, and the missing folders made. The names are checked before anything is made; the
// manifest's folder is made just before it is opened (a manifest in a folder that did not exist
// can refuse nothing) and the others' once the rows of a resumed manifest are accepted.
int CheckAndOpen(const SetPlan& plan, InstanceMaker& maker, Journal& journal) {
  if (const int refused = CheckResourcesHaveDurations(plan)) return refused;
  if (const int refused = CheckCyclesMayBeClosed(plan)) return refused;
  if (const std::string clash = NameClash(plan); !clash.empty()) {
    Error(clash);
    return kUsageError;
  }
  if (plan.ShardHoldsAny()) {
    const InstancePlace first = plan.set.Place(plan.options.shard.index);
    if (const int refused = RefuseClashesBeforeStart(plan, first, maker.Prepare(first).settings))
      return refused;
  }
  FolderPlan folders;
  if (const int refused = CheckEveryName(plan, folders)) return refused;
  if (const std::string failed = folders.MakeFolderOf(plan.options.manifest); !failed.empty())
    return FolderNotMade(failed);
  if (!plan.options.archive.empty()) {
    const std::string archive = ExpandArchiveName(plan.options.archive, plan.options.shard);
    if (const std::string failed = folders.MakeFolderOf(archive); !failed.empty())
      return FolderNotMade(failed);
  }
  if (const int refused = journal.Open(plan)) return refused;
  if (const int refused = journal.Keep(plan, maker)) return refused;
  if (const std::string failed = folders.MakeAll(); !failed.empty()) return FolderNotMade(failed);
  return 0;
}

int MakeInstances(const SetPlan& plan, InstanceMaker& maker) {
  Journal journal;
  if (const int refused = CheckAndOpen(plan, maker, journal)) return refused;
  SetOutcome outcome;
  if (!plan.options.summary.empty()) outcome.summary.emplace(plan.set);
  SetRun run{plan, maker, journal, outcome};
  bool made = false;
  if (TwoAtATimePays(plan, journal.kept(), maker.HookPending())) {
    if (const int ended = MakeTwoAtATime(run, made)) return journal.EndEarly(ended);
  }
  if (!made) {
    if (const int ended = MakeOneAtATime(run)) return journal.EndEarly(ended);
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
