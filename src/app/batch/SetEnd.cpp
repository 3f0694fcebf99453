/*
 * Closes each instance and then the whole set. It prints an instance's report lines, records a
 * finished instance in the summary and the journal, and notes instances that no candidate
 * satisfied. At the end it finishes the journal, writes the summary and lists those instances.
 * Write failures come back as kWriteFailed at once; other failures set kExportFailed in
 * outcome.exitCode, which EndSet returns at the end.
 */
#include "app/batch/SetEnd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/batch/ProcessGuards.h"
#include "app/batch/SetKeys.h"
#include "files/FileError.h"

namespace veskgen::batch {

bool PrintReport(const InstanceMade& made) {
  for (const std::string& line : made.lines) PrintLine(stdout, line);
  // fflush together with ferror also catches an earlier failed write to stdout; once a stop signal
  // has come, the failure is expected and no message is printed.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  if (!StopSignal()) Error(std::string("cannot write the report lines: ") + std::strerror(errno));
  return false;
}

void NoCandidate(const SetPlan& plan, const InstanceMade& made, SetOutcome& outcome) {
  Error("instance " + std::to_string(made.instance) + ": none of its " +
        std::to_string(plan.Tries()) + " candidates meets the requirements (the last failed \"" +
        *made.failed + "\"); no files, no row");
  outcome.withoutCandidate.push_back(made.instance);
  if (outcome.summary) outcome.summary->AddWithoutCandidate(made.cell);
}

int Record(const InstanceMade& made, Journal& journal, SetOutcome& outcome) {
  // An incomplete instance marks the set failed; it stops the run only when a write failed,
  // otherwise 0 lets the set go on.
  if (!made.complete) {
    outcome.exitCode = kExportFailed;
    return made.writeFailed ? kWriteFailed : 0;
  }
  if (outcome.summary) outcome.summary->Add(made.cell, made.figures, made.rejected);
  const GeneratorSettings& asked = made.madeFrom;
  // insert().second is true only the first time a cell is seen, so the density note appears once
  // per cell.
  if (made.relationsMade > asked.NumberOfEdges && outcome.densityNoted.insert(made.cell).second)
    Error(DensityNote(made.cell, asked.NumberOfNodes, asked.NumberOfEdges, made.relationsMade));
  return journal.Append(made.row, made.members) != 0 ? kWriteFailed : 0;
}

int EndSet(const SetPlan& plan, Journal& journal, SetOutcome& outcome, const StopPoint& stopped) {
  // A journal failure is returned at once, before the summary and the no-candidate list.
  if (const int failed = journal.Finish(plan.options.estimate)) return failed;
  if (outcome.summary) {
    try {
      outcome.summary->Write(plan.options.summary);
    } catch (const FileInterrupted&) {
      return StoppedAt(plan, stopped);
    } catch (const FileError& e) {
      Error(std::string("cannot write the summary ") + e.what());
      outcome.exitCode = kExportFailed;
    }
  }
  if (!outcome.withoutCandidate.empty()) {
    std::string list;
    for (const int64_t i : outcome.withoutCandidate)
      list += (list.empty() ? "" : ", ") + std::to_string(i);
    Error(std::string(outcome.withoutCandidate.size() == 1 ? "instance " : "instances ") + list +
          ": no candidate meets the requirements within --tries " + std::to_string(plan.Tries()) +
          "; they have no files and no rows");
    outcome.exitCode = kExportFailed;
  }
  return outcome.exitCode;
}

}  // namespace veskgen::batch
