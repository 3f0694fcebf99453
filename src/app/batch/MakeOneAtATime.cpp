/*
 * Walks the instances of this shard in order, taking a row kept from an earlier run where there is
 * one, else making, writing and recording the instance. A failed write ends the set with a stop
 * line, and any other nonzero code is returned at once.
 */
#include <algorithm>
#include <cstdlib>

#include "app/batch/PreStartChecks.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/SetMakers.h"

namespace veskgen::batch {

namespace {

// A row kept from an earlier run of the set stands for its instance.
int CarryKept(SetRun& run, const InstancePlace& place, const ManifestRecord& row) {
  if (run.journal.Carry(row) != 0) return kWriteFailed;
  if (run.outcome.summary) {
    const std::vector<std::string> header = ManifestHeader();
    // The rejected count comes from the row's "rejected" column, found by name in the manifest
    // header. A row too short for it counts 0.
    const size_t rejected =
        static_cast<size_t>(std::find(header.begin(), header.end(), "rejected") - header.begin());
    run.outcome.summary->Add(
        place.cell, FiguresFromRow(header, row.fields),
        rejected < row.fields.size() ? std::atoll(row.fields[rejected].c_str()) : 0);
  }
  return 0;
}

// Makes, reports, writes and records one instance.
int MakeOne(SetRun& run, const InstancePlace& place) {
  InstanceMaker& maker = run.maker;
  maker.Begin(place.instance);
  InstanceMade made;
  maker.MakeCandidates(place, made);
  // When no try met the requirements, nothing is written. The instance is reported as such and the
  // set goes on.
  if (made.failed != nullptr && !StopSignal()) {
    NoCandidate(run.plan, made, run.outcome);
    return 0;
  }
  if (!PrintReport(made)) return StopSignal() ? maker.Stopped() : kExportFailed;
  if (StopSignal()) return maker.Stopped();
  // Clashes can be judged only now that the seed is known, before any file is written.
  if (const int refused = RefuseClashesOfMade(run.plan, place, made.seed, maker.sink()))
    return refused;
  maker.WriteInstance(place, made);
  if (StopSignal()) return maker.Stopped();
  return Record(made, run.journal, run.outcome);
}

}  // namespace

int MakeOneAtATime(SetRun& run) {
  const SetPlan& plan = run.plan;
  const KeptRows& kept = run.journal.kept();
  // Shard index 2 of count 3 over 10 instances takes 2, 5 and 8.
  for (int64_t i = plan.options.shard.index; i <= plan.instances(); i += plan.options.shard.count) {
    const InstancePlace place = plan.set.Place(i);
    const auto row = kept.find(i);
    const bool carried = row != kept.end();
    const int ended = carried ? CarryKept(run, place, *row->second) : MakeOne(run, place);
    if (ended == kWriteFailed) {
      // A carried instance already has every file, so each output counts as written at the stop
      // point.
      const std::vector<bool> whole(plan.options.outputs.size(), true);
      return EndedByFailedWrite(plan, carried ? StopPoint{i, &whole} : run.maker.stopPoint());
    }
    if (ended != 0) return ended;
  }
  return 0;
}

}  // namespace veskgen::batch
