// Two at a time: this thread and a twin maker each take the next instance of the shard, make it
// and write its files; this thread takes them back in order and reports and records them. A stop
// leaves the files of instances made beyond the first unfinished one, without their rows, as a
// resumed set would make them again.
#include <pthread.h>
#include <signal.h>

#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "app/batch/PreStartChecks.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/SetMakers.h"
#include "app/batch/StopLines.h"
#include "model/HelperThread.h"

namespace veskgen::batch {

namespace {

// Not an exit status: an instance made in a lane was cut short by a stop.
constexpr int kStoppedHere = -1;

// Sets of networks up to this size are made two at a time; larger ones use both cores in each
// run. How far a maker may run ahead of the instances reported.
constexpr int32_t kLaneNodes = 10'000;
constexpr int64_t kLaneWindow = 256;

// One instance, made in a lane: nothing is printed or recorded here.
void MakeInLane(InstanceMaker& maker, const SetPlan& plan, int64_t i, InstanceMade& made) {
  made = InstanceMade{};
  maker.HoldMessages(&made.messages);
  maker.Begin(i);
  const InstancePlace place = plan.set.Place(i);
  maker.MakeCandidates(place, made);
  if (!StopSignal() && made.failed == nullptr) {
    made.refused = RefuseClashesOfMade(plan, place, made.seed, maker.sink());
    if (made.refused == 0) maker.WriteInstance(place, made);
  }
  made.stopped = StopSignal() != 0;
  made.written = maker.written();
  maker.HoldMessages(nullptr);
}

// The twin's loop.
void MakeLane(InstanceMaker& twin, const SetPlan& plan, InstanceWindow& window) {
  for (int64_t position = window.Take(); position >= 0; position = window.Take()) {
    InstanceMade& made = window.Slot(position);
    try {
      MakeInLane(twin, plan, plan.InstanceAt(position), made);
    } catch (...) {
      made.failure = std::current_exception();
      made.instance = plan.InstanceAt(position);
      twin.HoldMessages(nullptr);
    }
    window.Made(position);
    // After a failed write the set ends at that instance: nothing further is begun.
    if (made.failure || made.stopped || made.writeFailed) {
      window.Close();
      return;
    }
  }
}

// The twin's thread, with every signal blocked: a stop reaches this thread, which may be
// blocked in a write of the report lines. No thread to be had: this one makes them all.
std::thread StartTwin(InstanceMaker& twin, const SetPlan& plan, InstanceWindow& window) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::thread maker;
  try {
    maker = std::thread([&twin, &plan, &window] { MakeLane(twin, plan, window); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return maker;
}

// Reports and records an instance made in a lane. kStoppedHere when a stop cut it short.
int CommitMade(SetRun& run, const InstanceMade& made) {
  run.maker.Blame(made.instance);
  if (made.failure) std::rethrow_exception(made.failure);
  const auto messages = [&] {
    for (const std::string& message : made.messages) Error(message);
  };
  if (made.stopped) {
    // Its lines say where the run was aborted.
    PrintReport(made);
    messages();
    return kStoppedHere;
  }
  if (made.failed != nullptr) {
    NoCandidate(run.plan, made, run.outcome);
    return 0;
  }
  if (!PrintReport(made)) return StopSignal() ? kStoppedHere : kExportFailed;
  messages();
  if (made.refused != 0) return made.refused;
  return Record(made, run.journal, run.outcome);
}

// Makes this thread's share and takes back every instance made, in order, until all are taken
// back, a stop, or an instance that ends the set.
int TakeBackInOrder(SetRun& run, InstanceWindow& window, int64_t position) {
  const SetPlan& plan = run.plan;
  SeedSettings seeds(plan);
  NoteWhatAStopLeaves(plan, plan.InstanceAt(0), seeds.Of(plan.set.Place(plan.InstanceAt(0))));
  for (;;) {
    if (position >= 0) {
      MakeInLane(run.maker, plan, plan.InstanceAt(position), window.Slot(position));
      if (window.Slot(position).writeFailed) window.Close();
      window.Made(position);
    }
    // Waits only when there is nothing to make until more is taken back.
    const int64_t before = window.takenBack();
    for (InstanceMade* made = window.Next(position < 0); made != nullptr;
         made = window.Next(false)) {
      if (const int ended = CommitMade(run, *made)) return ended;
      window.TakenBack();
    }
    if (StopSignal()) return 0;
    if (position == InstanceWindow::kNone && window.takenBack() == window.handedOut()) return 0;
    if (window.takenBack() != before && window.takenBack() < plan.PositionsInShard()) {
      const int64_t at = plan.InstanceAt(window.takenBack());
      NoteWhatAStopLeaves(plan, at, seeds.Of(plan.set.Place(at)));
    }
    position = window.TakeUnlessAhead();
  }
}

// The stop line names the first instance not taken back: what of it is missing, and how many
// after it have no files (after a failed write, which have their files without a row).
int StoppedInLanes(const SetPlan& plan, InstanceWindow& window, bool failedWrite) {
  const int64_t first = window.takenBack();
  const InstanceMade* cut = first < window.handedOut() ? &window.Slot(first) : nullptr;
  std::vector<int64_t> madeBeyond;
  for (int64_t p = first + 1; p < window.handedOut(); ++p)
    if (window.Slot(p).complete) madeBeyond.push_back(plan.InstanceAt(p));
  const int64_t at = plan.InstanceAt(first);
  SeedSettings seeds(plan);
  const int32_t seed = cut != nullptr ? cut->seed : seeds.Of(plan.set.Place(at)).RandomSeed;
  const StopPoint point{at, cut != nullptr ? &cut->written : nullptr, seed};
  return failedWrite ? EndedByFailedWrite(plan, point, madeBeyond)
                     : StoppedAt(plan, point, static_cast<int64_t>(madeBeyond.size()));
}

}  // namespace

bool TwoAtATimePays(const SetPlan& plan, const KeptRows& kept, bool hookPending) {
  if (!kept.empty() || !helperThreads.secondCore || !plan.ShardHoldsAny()) return false;
  if (hookPending) return false;
  if (plan.PositionsInShard() < 2) return false;
  if (plan.largestMade > kLaneNodes) return false;
  if (plan.options.seed) return true;
  for (const SettingList& list : plan.set.lists())
    if (list.key == "KeepRandomSeed") return false;
  return plan.base.settings.KeepRandomSeed;
}

int MakeTwoAtATime(SetRun& run, bool& made) {
  const SetPlan& plan = run.plan;
  std::unique_ptr<InstanceMaker> twin;
  try {
    twin = std::make_unique<InstanceMaker>(run.maker, InstanceMaker::Twin{});
  } catch (const std::bad_alloc&) {
    made = false;  // one maker then
    return 0;
  }
  made = true;
  run.maker.MakeInLanes();
  const int64_t positions = plan.PositionsInShard();
  InstanceWindow window(positions, kLaneWindow);
  // The first instance is this thread's, so that it is the one a test hook stops.
  const int64_t position = window.Take();
  std::thread maker = StartTwin(*twin, plan, window);
  // The twin ends before this returns, however it returns.
  struct Joined {
    InstanceWindow& window;
    std::thread& maker;
    void End() {
      window.Close();
      if (maker.joinable()) maker.join();
    }
    ~Joined() { End(); }
  } joined{window, maker};

  const int ended = TakeBackInOrder(run, window, position);
  if (ended == kWriteFailed) {
    joined.End();
    return StoppedInLanes(plan, window, true);
  }
  if (ended != 0 && ended != kStoppedHere) return ended;
  joined.End();
  if (window.takenBack() >= positions || !StopSignal()) return 0;
  return StoppedInLanes(plan, window, false);
}

}  // namespace veskgen::batch
