// The manifest of a set of instances, the journal of an experiment: an RFC 4180 CSV file (CR LF
// rows, fields quoted where they hold a comma, a quote or a line break) with a header row and
// one row per instance, in the order of the instances.
//
// While a set runs, the manifest's name is locked (flock) for the whole set, so a second process
// naming it is refused at once. The previous manifest stays as it was until the new one has a
// row of its own: the header and the rows go to a temporary file beside it, which is renamed
// over it at the first new row (or at the end of a set that makes none); from then on each row
// is appended with one write as soon as that instance's files are complete, and a failed write
// takes its part row back out. So every reader sees either the previous manifest or whole rows.
// The lock moves with the rename: the temporary file is locked before it takes the name, and
// the previous file stays locked until the process ends, so a process that opened the old file
// cannot lock it either; one that locks a file the name no longer leads to opens the name again.
// A manifest that is no regular file of its own (a device, a pipe, or the file standard output
// leads to) is written in place, in order, without lock or rename, after what is there.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/CsvText.h"
#include "app/batch/ManifestColumns.h"

namespace veskgen::batch {

// A manifest that may not be used: in use by another process, or no manifest of this tool.
struct ManifestRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One row of a previous manifest: its fields and its text as it stands in the file.
using ManifestRecord = CsvRecord;

class Manifest {
 public:
  // Opens (or creates) and locks the file, and reads the rows already there. An existing file
  // whose first row is not the header is refused unless force is set (its rows are then not
  // read). Throws ManifestRefused or FileError.
  Manifest(std::string path, bool force);
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;
  // Uncommitted: the previous file stays, one this object created is removed.
  ~Manifest();

  const std::string& path() const { return path_; }
  // The temporary files of this manifest left by processes that ended (killed while they
  // wrote it), removed when it was opened; for the set to say so.
  const std::vector<std::string>& removedLeftovers() const { return removedLeftovers_; }
  // The complete rows of the previous manifest (none when forced over another file).
  const std::vector<ManifestRecord>& previousRows() const { return previous_; }

  // Appends the row of an instance made now; the first one replaces the previous manifest.
  // Throws FileError.
  void Append(const std::vector<std::string>& fields);
  // Carries over a row of the previous manifest as it stands; it replaces nothing by itself.
  void Carry(const ManifestRecord& record);
  // Ends the set: a manifest without a new row replaces the previous one now.
  void Finish();
  // From now on rows replace nothing by themselves: only Finish puts the manifest in place (a
  // set's archive and its manifest are replaced together). Not for one written in place.
  void DeferCommit() { deferred_ = true; }

 private:
  void Lock();
  void ReadPrevious(bool force);
  void Write(const std::string& text);
  void StartTemporary();
  void Commit();
  void RemoveLeftovers();

  std::string path_;    // as given, for messages
  std::string target_;  // its links followed
  int lockFd_ = -1;     // the file the name led to when the set started, locked
  bool created_ = false;
  int fd_ = -1;  // the temporary file, then the manifest
  std::string temporary_;
  int slot_ = -1;
  bool committed_ = false;
  bool inPlace_ = false;  // a device, a pipe or standard output: no lock, no rename
  bool deferred_ = false;
  int64_t size_ = 0;
  int mode_ = -1;  // the previous file's permissions
  std::vector<ManifestRecord> previous_;
  std::vector<std::string> removedLeftovers_;
};

// The rows of the manifest at path, read without taking its lock (one a set still writes shows
// its whole rows). Throws FileError, or ManifestRefused when its first row is not the header.
std::vector<ManifestRecord> ReadManifestRows(const std::string& path);

}  // namespace veskgen::batch
