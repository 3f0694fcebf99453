// The journal of a set: its manifest, one row per instance whose files are all written, and
// with --resume the rows of an earlier run of the same set and shard that stay (their files
// all exist), carried over in place of making their instances again. A row of another set
// refuses the resumption. The manifest's file and lock are Manifest's.
// With --archive the files are members of the set's archive (SetArchive): an instance's
// members go in before its row, kept rows' members are copied from the previous archive, and
// archive and manifest replace their previous files together, when the set ends or a stop
// ends it after a new instance; after a failed write neither is replaced.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/batch/Manifest.h"
#include "app/batch/SetArchive.h"
#include "app/batch/SetPlan.h"

namespace veskgen::batch {

class InstanceMaker;
}  // namespace veskgen::batch
namespace veskgen {
class FileError;
}
namespace veskgen::batch {

// The rows kept, by instance.
using KeptRows = std::unordered_map<int64_t, const ManifestRecord*>;

// A row read back: the instance it names and the files it says were written; difference is
// how it departs from this set, empty when it is one of its rows.
struct RowCheck {
  int64_t instance = 0;
  std::vector<std::string> files;
  std::string difference;
};
// A row of a manifest (header: ManifestHeader()) against the set of the plan: its place in the
// set and shard, its candidate under the requirements, and every column that describes the set
// as the maker prepares that instance. A --resume and a --merge compare rows by it.
RowCheck CheckRow(const SetPlan& plan, InstanceMaker& maker, const std::vector<std::string>& header,
                  const ManifestRecord& record);

class Journal {
 public:
  // Each returns 0 or the exit code, with its message printed.
  // Opens the manifest the plan names, if any.
  int Open(const SetPlan& plan);
  // The rows of a resumed set that stay, compared with what the maker prepares for them.
  int Keep(const SetPlan& plan, InstanceMaker& maker);
  int Carry(const ManifestRecord& record);
  // An instance made now: its members (with --archive), then its row.
  int Append(const std::vector<std::string>& row, const std::vector<ArchiveMember>& members = {});
  // The set's end: the archive put in place, the manifest finished.
  int Finish(bool estimate = false);
  // A set ended early with exit code ended: with an archive, archive and manifest are put in
  // place when an instance was made and nothing failed; returns ended (or a failure of that).
  int EndEarly(int ended);

  bool open() const { return manifest_.has_value(); }
  bool archived() const { return archive_.has_value(); }
  const KeptRows& kept() const { return kept_; }

 private:
  int OpenArchive(const SetPlan& plan);
  int ArchiveError(const FileError& e);

  std::optional<Manifest> manifest_;
  std::optional<SetArchive> archive_;
  KeptRows kept_;
  std::unordered_map<const ManifestRecord*, std::vector<std::string>> keptMembers_;
  bool failed_ = false;  // a write to the archive or the manifest failed
  bool anyNew_ = false;  // an instance made now is in the archive
};

}  // namespace veskgen::batch
