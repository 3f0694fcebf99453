// The journal of a set: its manifest, one row per instance whose files are all written, and
// with --resume the rows of an earlier run of the same set and shard that stay (their files
// all exist), carried over in place of making their instances again. A row of another set
// refuses the resumption. The manifest's file and lock are Manifest's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/batch/Manifest.h"
#include "app/batch/SetPlan.h"

namespace veskgen::batch {

class InstanceMaker;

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
  int Append(const std::vector<std::string>& row);
  int Finish();

  bool open() const { return manifest_.has_value(); }
  const KeptRows& kept() const { return kept_; }

 private:
  std::optional<Manifest> manifest_;
  KeptRows kept_;
};

}  // namespace veskgen::batch
