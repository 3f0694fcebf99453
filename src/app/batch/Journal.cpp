/*
 * Keeps a set's manifest and optional archive in step. Open creates them; Keep checks each
 * previous row against what the maker now prepares and records which rows stay; Carry and Append
 * then write kept and new instances; Finish or EndEarly puts them in place. CheckRow rebuilds the
 * file names and manifest columns of a row from the plan. Once an archive or manifest write fails,
 * failed_ keeps the archive from being committed.
 */
#include "app/batch/Journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "app/batch/InstanceMaker.h"
#include "app/batch/Messages.h"
#include "app/batch/OutputNames.h"
#include "app/batch/PreStartChecks.h"
#include "app/batch/Requirement.h"
#include "files/AtomicFile.h"
#include "files/FileError.h"

namespace veskgen::batch {

namespace {

// The whole text must be one number within Int's range: empty text, trailing characters or an
// out-of-range value fail. A leading minus is accepted for signed types, so callers check ranges
// themselves.
template <typename Int>
bool ParseWhole(std::string_view text, Int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

int ManifestError(const FileError& e) {
  Error(std::string("cannot write the manifest ") + e.what());
  return kExportFailed;
}

// The row's instance and seed, that instance in this set and shard, and its candidate and
// figures under this set's requirements. Empty when they hold.
std::string PlaceDifference(const SetPlan& plan, const std::vector<std::string>& header,
                            const std::vector<std::string>& fields, int64_t i, int32_t& rejected) {
  const BatchOptions& options = plan.options;
  const std::string at = "instance " + fields[0] + ": ";
  if (i < 1 || i > plan.instances())
    return at + "the set has " + std::to_string(plan.instances()) + " instances";
  // Instance 10 under --shard 2/8 belongs, since (10 - 1) % 8 = 1 = 2 - 1.
  if ((i - 1) % options.shard.count != options.shard.index - 1)
    return at + "not made by shard " + std::to_string(options.shard.index) + "/" +
           std::to_string(options.shard.count);
  // A kept seed is that of the candidate the row says was kept, and its figures must meet the
  // requirements of this set.
  if (options.requirements.empty()) return {};
  const size_t rejectedColumn =
      static_cast<size_t>(std::find(header.begin(), header.end(), "rejected") - header.begin());
  // rejected counts the candidates drawn before the one kept, so it must lie in 0 to Tries() - 1.
  if (!ParseWhole(fields[rejectedColumn], rejected) || rejected < 0 || rejected >= plan.Tries())
    return at + "rejected is " + Quoted(fields[rejectedColumn]) + ", not 0 to " +
           std::to_string(plan.Tries() - 1) + " (--tries)";
  // The figures are read back from the row's own columns and checked against this set's
  // requirements.
  if (const Requirement* failed = FirstFailed(options.requirements, FiguresFromRow(header, fields)))
    return at + "it fails \"" + failed->text + "\"";
  return {};
}

}  // namespace

RowCheck CheckRow(const SetPlan& plan, InstanceMaker& maker, const std::vector<std::string>& header,
                  const ManifestRecord& record) {
  const std::vector<std::string>& fields = record.fields;
  const size_t seedColumn =
      static_cast<size_t>(std::find(header.begin(), header.end(), "seed") - header.begin());
  RowCheck check;
  int32_t seed = 0;
  // The field count is checked first, so the column indexes below stay within the row; a row that
  // fails is quoted by its first 80 characters at most.
  if (fields.size() != header.size() || !ParseWhole(fields[0], check.instance) ||
      !ParseWhole(fields[seedColumn], seed)) {
    check.difference = "a row is not one of this tool's: " + record.text.substr(0, 80);
    return check;
  }
  int32_t rejected = 0;
  check.difference = PlaceDifference(plan, header, fields, check.instance, rejected);
  if (!check.difference.empty()) return check;
  const InstancePlace place = plan.set.Place(check.instance);
  // The row's rejected count is the candidate prepared, so the settings compared are those of the
  // candidate the row says was kept.
  const PreparedInstance prepared = maker.Prepare(place, rejected);
  GeneratorSettings madeFrom = prepared.settings;
  // A clock seed is whatever the clock gave; a kept one must be the set's.
  if (!madeFrom.KeepRandomSeed) madeFrom.RandomSeed = seed;
  // Names are expanded with the seed actually used, so a clock-seeded instance gets the names it
  // was written under.
  for (const Output& output : plan.options.outputs)
    check.files.push_back(
        ExpandOutputName(output.pattern, {place, madeFrom.RandomSeed, plan.instances()}));
  // With an archive the row names members as ARCHIVE:MEMBER; the check keeps the members.
  std::vector<std::string> named = check.files;
  if (!plan.options.archive.empty()) {
    const std::string archive = ExpandArchiveName(plan.options.archive, plan.options.shard);
    for (std::string& name : named) name = MemberReference(archive, name);
  }
  check.difference =
      ManifestRowDifference(fields, ManifestColumns({place, madeFrom, prepared.distribution,
                                                     plan.options.newWeights, named, prepared.keys},
                                                    nullptr));
  if (!check.difference.empty())
    check.difference = "instance " + fields[0] + ": " + check.difference;
  return check;
}

namespace {

bool AllIn(const std::vector<std::string>& files, const std::unordered_set<std::string>& members) {
  for (const std::string& file : files)
    if (!members.contains(file)) return false;
  return true;
}

bool AllExist(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    struct stat info {};
    // Only the success of stat counts, so a directory under the name counts as present.
    if (::stat(file.c_str(), &info) != 0) return false;
  }
  return true;
}

}  // namespace

int Journal::ArchiveError(const FileError& e) {
  // Setting failed_ here stops Finish and EndEarly from committing the archive.
  failed_ = true;
  Error(std::string("cannot write the archive ") + e.what() +
        "; the previous archive and manifest stay as they were");
  return kExportFailed;
}

int Journal::OpenArchive(const SetPlan& plan) {
  const std::string name = ExpandArchiveName(plan.options.archive, plan.options.shard);
  try {
    // Constructing the archive removes leftovers of ended processes, which are then reported;
    // ArchiveRefused is a usage error and other file errors are an export failure.
    archive_.emplace(name);
    for (const std::string& leftover : archive_->removedLeftovers())
      Error("removed " + Quoted(leftover) + ", left by a process that ended");
  } catch (const ArchiveRefused& e) {
    Error(e.what());
    return kUsageError;
  } catch (const FileError& e) {
    Error(std::string("cannot write the archive ") + e.what());
    return kExportFailed;
  }
  // Deferring the manifest's commit lets archive and manifest replace their previous files
  // together.
  if (manifest_ && !WrittenInPlace(plan.options.manifest)) manifest_->DeferCommit();
  return 0;
}

int Journal::Open(const SetPlan& plan) {
  const BatchOptions& options = plan.options;
  // With no manifest only the archive, if asked for, is opened; otherwise the manifest comes
  // first, so that OpenArchive can defer its commit.
  if (options.manifest.empty()) return options.archive.empty() ? 0 : OpenArchive(plan);
  if (const int refused = CheckManifestName(plan)) return refused;
  try {
    manifest_.emplace(options.manifest, options.force);
    for (const std::string& leftover : manifest_->removedLeftovers())
      Error("removed " + Quoted(leftover) + ", left by a process that ended");
  } catch (const ManifestRefused& e) {
    Error(e.what());
    return kUsageError;
  } catch (const FileError& e) {
    return ManifestError(e);
  }
  return options.archive.empty() ? 0 : OpenArchive(plan);
}

int Journal::Keep(const SetPlan& plan, InstanceMaker& maker) {
  if (!manifest_ || !plan.options.resume) return 0;
  const auto refuse = [&](const std::string& difference) {
    Error("--resume: " + Quoted(manifest_->path()) +
          " is the manifest of another set: " + difference);
    return kUsageError;
  };
  const std::vector<std::string> header = ManifestHeader();
  // With an archive a row stays when its members are in the previous archive.
  std::unordered_set<std::string> members;
  // The previous archive is read only when there are previous rows to check against it.
  if (archive_ && !manifest_->previousRows().empty()) {
    try {
      members = archive_->PreviousMembers();
    } catch (const FileError& e) {
      Error(std::string("--resume: cannot read the archive ") + e.what());
      return kUsageError;
    }
  }
  for (const ManifestRecord& record : manifest_->previousRows()) {
    RowCheck check = CheckRow(plan, maker, header, record);
    if (!check.difference.empty()) return refuse(check.difference);
    // kept_ is keyed by instance, so a second row for an instance still kept refuses the resume.
    if (!kept_.emplace(check.instance, &record).second)
      return refuse("instance " + record.fields[0] + ": it has two rows");
    // A row missing any file or member is dropped and its instance made again; with an archive, a
    // kept row's member names are saved for Carry.
    if (archive_ ? !AllIn(check.files, members) : !AllExist(check.files))
      kept_.erase(check.instance);
    else if (archive_)
      keptMembers_[&record] = std::move(check.files);
  }
  return 0;
}

int Journal::Carry(const ManifestRecord& record) {
  // The row is carried only after its members are copied, and a copy failure returns before the
  // manifest is touched.
  if (archive_) {
    try {
      archive_->CopyPrevious(keptMembers_[&record]);
    } catch (const FileError& e) {
      return ArchiveError(e);
    }
  }
  try {
    manifest_->Carry(record);
  } catch (const FileError& e) {
    failed_ = true;
    return ManifestError(e);
  }
  return 0;
}

int Journal::Append(const std::vector<std::string>& row,
                    const std::vector<ArchiveMember>& members) {
  if (archive_) {
    try {
      archive_->Add(members);
      // anyNew_ is what allows EndEarly to commit after a stop.
      anyNew_ = true;
    } catch (const FileError& e) {
      return ArchiveError(e);
    }
  }
  if (!manifest_) return 0;
  try {
    manifest_->Append(row);
  } catch (const FileError& e) {
    failed_ = true;
    return ManifestError(e);
  }
  return 0;
}

int Journal::Finish(bool estimate) {
  if (archive_) {
    // After any failed write nothing is committed and the manifest is not finished, so both
    // previous files stay; otherwise the archive is committed before the manifest.
    if (failed_) return kExportFailed;
    try {
      archive_->Commit();
    } catch (const FileError& e) {
      return ArchiveError(e);
    }
    if (estimate) PrintLine(stdout, ArchiveEstimateLine(*archive_));
  }
  if (!manifest_) return 0;
  try {
    manifest_->Finish();
  } catch (const FileError& e) {
    return ManifestError(e);
  }
  return 0;
}

int Journal::EndEarly(int ended) {
  // Commits only with an archive, no failure so far and at least one new instance. A failed commit
  // replaces ended only when ended is 0 or above and below kUsageError: ended 0 then gives the
  // failure's kExportFailed, while a usage error is returned unchanged.
  if (!archive_ || failed_ || !anyNew_) return ended;
  const int failed = Finish();
  return failed != 0 && ended >= 0 && ended < kUsageError ? failed : ended;
}

}  // namespace veskgen::batch
