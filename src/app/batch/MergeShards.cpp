/*
 * Merges shard manifests. Merge first refuses clashing or unwritable output names. ReadShards
 * parses every shard, checks each row against the plan, and indexes each instance's first record
 * along with every shard it appeared in. CoverageError then demands each instance 1..instances
 * exactly once, and only after that are folders made and WriteMerged writes the rows in instance
 * order. The found map points into the shards vectors, so those must stay alive and unresized
 * while it is used.
 */
#include "app/batch/MergeShards.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "app/batch/FolderPlan.h"
#include "app/batch/InputChecks.h"
#include "app/batch/InstanceMaker.h"
#include "app/batch/Journal.h"
#include "app/batch/Manifest.h"
#include "app/batch/Messages.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/SetPlan.h"
#include "app/batch/SetSummary.h"
#include "files/AtomicFile.h"
#include "files/FileError.h"

namespace veskgen::batch {

namespace {

// Where each instance's row was found.
struct Found {
  // Points into a row held in ReadShards' shards vector; the first shard in which the instance is
  // seen supplies it.
  const ManifestRecord* record = nullptr;
  std::vector<size_t> shards;  // indices into the shard list, more than one when doubled
};

// Instances as a list of ranges: "5-8, 12".
std::string RangesText(const std::vector<int64_t>& instances) {
  std::string text;
  for (size_t k = 0; k < instances.size();) {
    size_t last = k;
    while (last + 1 < instances.size() && instances[last + 1] == instances[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(instances[k]);
    if (last > k) text += "-" + std::to_string(instances[last]);
    k = last + 1;
  }
  return text;
}

// The merged manifest and the summary may be neither a shard, the settings file nor one another.
int RefuseClashes(const BatchOptions& options) {
  std::vector<std::string> written{options.merge};
  if (!options.summary.empty()) written.push_back(options.summary);
  std::string clash = FindOutputClash(options.settingsFile, written);
  NameGuard guard;
  for (const std::string& shard : options.mergeFiles) guard.Keep("the shard", shard);
  // Stops at the first written name that matches a shard; a clash already found by FindOutputClash
  // takes precedence.
  for (size_t k = 0; k < written.size() && clash.empty(); ++k) clash = guard.Clash(written[k]);
  if (clash.empty()) return 0;
  Error(clash + "; nothing written");
  return kUsageError;
}

// Each shard's rows, every one checked against the set; found by instance.
int ReadShards(const SetPlan& plan, InstanceMaker& maker,
               std::vector<std::vector<ManifestRecord>>& shards, std::map<int64_t, Found>& found) {
  const std::vector<std::string> header = ManifestHeader();
  const std::vector<std::string>& files = plan.options.mergeFiles;
  // Sized once before any row is read, so the record pointers kept in found stay valid.
  shards.resize(files.size());
  for (size_t k = 0; k < files.size(); ++k) {
    try {
      shards[k] = ReadManifestRows(files[k]);
    } catch (const ManifestRefused& e) {
      Error(std::string(e.what()) + "; nothing written");
      return kUsageError;
    } catch (const FileError& e) {
      Error(std::string("cannot read the manifest ") + e.what() + "; nothing written");
      return kUsageError;
    }
    for (const ManifestRecord& record : shards[k]) {
      const RowCheck check = CheckRow(plan, maker, header, record);
      if (!check.difference.empty()) {
        Error(Quoted(files[k]) + " is a manifest of another set: " + check.difference +
              "; nothing written");
        return kUsageError;
      }
      Found& at = found[check.instance];
      // A doubled instance keeps the first shard's record but lists every shard index, so
      // CoverageError can name them all.
      if (at.record == nullptr) at.record = &record;
      at.shards.push_back(k);
    }
  }
  return 0;
}

// Every instance of the set exactly once, or the message naming those missing and doubled.
std::string CoverageError(const SetPlan& plan, const std::map<int64_t, Found>& found) {
  const std::vector<std::string>& files = plan.options.mergeFiles;
  std::vector<int64_t> missing;
  std::string doubled;
  int64_t next = 1;
  // Advances next up to end, listing at most 1000 missing instances while missingCount counts
  // every one.
  const auto missingUpTo = [&](int64_t end) {
    // A shard lost whole leaves a gap of thousands; the list is cut, not the count.
    for (; next < end; ++next) {
      if (missing.size() < 1000) missing.push_back(next);
    }
  };
  int64_t missingCount = 0;
  for (const auto& [instance, at] : found) {
    // The map yields instances in ascending order, so the gap from next to this instance is the
    // number missing before it: next 3 and instance 7 add 4 (3..6).
    missingCount += instance - next;
    missingUpTo(instance);
    next = instance + 1;
    if (at.shards.size() < 2) continue;
    doubled += (doubled.empty() ? "" : "; ") + std::to_string(instance) + " (in";
    for (size_t s = 0; s < at.shards.size(); ++s)
      doubled += (s == 0 ? " " : ", ") + Quoted(files[at.shards[s]]);
    doubled += ")";
  }
  // Counts the tail after the last found instance up to plan.instances(); with no rows at all,
  // this is every instance.
  missingCount += plan.instances() + 1 - next;
  missingUpTo(plan.instances() + 1);
  std::string error;
  if (missingCount > 0) {
    error = std::to_string(missingCount) + " of the set's " + std::to_string(plan.instances()) +
            " instances missing: " + RangesText(missing) +
            (missingCount > static_cast<int64_t>(missing.size()) ? ", ..." : "");
  }
  if (!doubled.empty()) error += (error.empty() ? "" : "; ") + ("instances doubled: " + doubled);
  return error;
}

int WriteMerged(const SetPlan& plan, const std::map<int64_t, Found>& found) {
  const BatchOptions& options = plan.options;
  const std::vector<std::string> header = ManifestHeader();
  try {
    AtomicFile merged(options.merge);
    std::string chunk = CsvRow(header);
    for (const auto& [instance, at] : found) {
      chunk += at.record->text;
      // Flushes whenever the buffer reaches 1 MiB, so memory stays bounded however many rows there
      // are.
      if (chunk.size() >= (size_t{1} << 20)) {
        merged.Write(chunk.data(), chunk.size());
        chunk.clear();
      }
    }
    merged.Write(chunk.data(), chunk.size());
    if (!options.summary.empty()) {
      SetSummary summary(plan.set);
      const size_t rejected =
          static_cast<size_t>(std::find(header.begin(), header.end(), "rejected") - header.begin());
      for (const auto& [instance, at] : found)
        summary.Add(plan.set.Place(instance).cell, FiguresFromRow(header, at.record->fields),
                    std::atoll(at.record->fields[rejected].c_str()));
      // A summary write error returns before Commit, so the merged manifest is not committed
      // either; an interruption goes on to the outer handler.
      try {
        summary.Write(options.summary);
      } catch (const FileInterrupted&) {
        throw;
      } catch (const FileError& e) {
        Error(std::string("cannot write the summary ") + e.what());
        return kExportFailed;
      }
    }
    // Commit comes last, after the summary, so a stop or failure anywhere above leaves the merged
    // file uncommitted.
    merged.Commit();
  } catch (const FileInterrupted&) {
    Error(std::string("stopped by ") + SignalName(StopSignal()) + "; nothing written");
    return ExitStatusOfSignal(StopSignal());
  } catch (const FileError& e) {
    Error(std::string("cannot write the merged manifest ") + e.what());
    return kExportFailed;
  }
  return 0;
}

int Merge(const SetPlan& plan, InstanceMaker& maker) {
  const BatchOptions& options = plan.options;
  if (const int refused = RefuseClashes(options)) return refused;
  FolderPlan folders;
  for (const std::string* name : {&options.merge, &options.summary}) {
    if (name->empty()) continue;
    // Folder problems are found before any shard is read, but the folders themselves are made only
    // after coverage passes.
    if (const std::string problem = folders.Problem(*name); !problem.empty()) {
      Error("cannot write " + Quoted(*name) + ": " + problem + "; nothing written");
      return kExportFailed;
    }
  }
  std::vector<std::vector<ManifestRecord>> shards;
  std::map<int64_t, Found> found;
  if (const int refused = ReadShards(plan, maker, shards, found)) return refused;
  if (const std::string error = CoverageError(plan, found); !error.empty()) {
    Error(error + "; nothing written");
    return kUsageError;
  }
  if (const std::string failed = folders.MakeAll(); !failed.empty()) {
    Error(failed + "; nothing written");
    return kExportFailed;
  }
  return WriteMerged(plan, found);
}

}  // namespace

int MergeShards(const BatchOptions& options) {
  SetPlan plan(options);
  // The maker is started to settle the plan, and Merge passes it to CheckRow for each row.
  InstanceMaker maker(plan, false, TestInterrupt{});
  try {
    if (const int failed = maker.Start()) return failed;
    SettlePlan(plan, maker.Settled());
    return Merge(plan, maker);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported here with exit code 1.
    std::fputs("veskgen-batch: not enough memory\n", stderr);
    return kExportFailed;
  }
}

}  // namespace veskgen::batch
