#include "app/batch/Manifest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/Version.h"
#include "files/AtomicFile.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"
#include "files/TemporaryFiles.h"
#include "instance/Resources.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

// Tries to lock a name whose file other processes keep replacing, before giving up.
constexpr int kLockTries = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ReadAll(int fd, const std::string& path) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError::FromErrno(path, errno);
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

std::string FigureText(bool value) {
  return value ? "true" : "false";
}
std::string FigureText(int32_t value) {
  return std::to_string(value);
}
std::string FigureText(int64_t value) {
  return std::to_string(value);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row += ',';
    row += CsvField(fields[k]);
  }
  row += "\r\n";
  return row;
}

std::vector<ManifestRecord> ParseCsvRecords(std::string_view text) {
  std::vector<ManifestRecord> records;
  size_t start = 0;
  size_t k = 0;
  ManifestRecord record;
  std::string field;
  bool quoted = false;
  while (k < text.size()) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        k += 2;
      } else if (c == '"') {
        quoted = false;
        ++k;
      } else {
        field += c;
        ++k;
      }
    } else if (c == '"') {
      quoted = true;
      ++k;
    } else if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      ++k;
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      record.fields.push_back(std::move(field));
      field.clear();
      k += 2;
      record.text = std::string(text.substr(start, k - start));
      records.push_back(std::move(record));
      record = {};
      start = k;
    } else {
      field += c;
      ++k;
    }
  }
  return records;
}

Manifest::Manifest(std::string path, bool force) : path_(std::move(path)) {
  target_ = WriteTarget(path_);
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISDIR(existing.st_mode)) {
    // A device or a pipe: nothing to keep or to lock, so the rows go straight to it.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw FileError::FromErrno(path_, errno);
    committed_ = true;
    Write(CsvRow(ManifestHeader()));
    return;
  }
  for (int tries = 0;; ++tries) {
    lockFd_ = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    created_ = false;
    if (lockFd_ < 0 && errno == ENOENT) {
      // The name must exist to be locked; this empty file goes again unless the set replaces it.
      lockFd_ = ::open(target_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      created_ = lockFd_ >= 0;
      if (lockFd_ < 0 && errno == EEXIST) continue;
    }
    if (lockFd_ < 0) throw FileError::FromErrno(path_, errno);
    struct stat locked {};
    const int statError = ::fstat(lockFd_, &locked) != 0 ? errno
                          : S_ISDIR(locked.st_mode)      ? EISDIR
                          : !S_ISREG(locked.st_mode)     ? EINVAL
                                                         : 0;
    if (statError != 0) {
      ::close(lockFd_);
      lockFd_ = -1;
      if (statError == EINVAL) throw FileError(path_, "not a regular file");
      throw FileError::FromErrno(path_, statError);
    }
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(lockFd_);
      lockFd_ = -1;
      if (error == EWOULDBLOCK)
        throw ManifestRefused("manifest " + Quoted(path_) +
                              " is in use by another process (give each shard a manifest of "
                              "its own)");
      throw FileError::FromErrno(path_, error);
    }
    // Locked; but the name may lead to another file by now, put there by the process that held
    // the lock until a moment ago.
    struct stat named {};
    if (::stat(target_.c_str(), &named) == 0 && SameFile(named, locked)) {
      mode_ = static_cast<int>(locked.st_mode & 07777);
      break;
    }
    ::close(lockFd_);
    lockFd_ = -1;
    if (tries == kLockTries)
      throw ManifestRefused("manifest " + Quoted(path_) +
                            " keeps being replaced by another process");
  }
  if (created_) return;
  std::vector<ManifestRecord> records = ParseCsvRecords(ReadAll(lockFd_, path_));
  const bool empty = records.empty() && ::lseek(lockFd_, 0, SEEK_END) == 0;
  if (empty) return;
  if (records.empty() || records.front().fields != ManifestHeader()) {
    if (force) return;
    ::close(lockFd_);
    lockFd_ = -1;
    throw ManifestRefused(Quoted(path_) +
                          " is not a manifest of veskgen-batch (its first row is not the "
                          "manifest's header); give --force to replace it");
  }
  records.erase(records.begin());
  previous_ = std::move(records);
}

Manifest::~Manifest() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    UnregisterTemporaryFile(slot_);
    struct stat named {};
    struct stat locked {};
    if (created_ && ::stat(target_.c_str(), &named) == 0 && ::fstat(lockFd_, &locked) == 0 &&
        SameFile(named, locked))
      ::unlink(target_.c_str());
  }
  // Closing the first file ends the lock last, once the name leads to the complete manifest.
  if (lockFd_ >= 0) ::close(lockFd_);
}

void Manifest::StartTemporary() {
  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = target_.substr(folder.size(), 200);
  for (int n = 1;; ++n) {
    temporary_ =
        folder + "." + base + "." + std::to_string(::getpid()) + "-m" + std::to_string(n) + ".tmp";
    slot_ = RegisterTemporaryFile(temporary_);
    if (slot_ < 0) {
      temporary_.clear();
      throw FileError(path_, "its temporary file cannot be registered");
    }
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    UnregisterTemporaryFile(slot_);
    slot_ = -1;
    temporary_.clear();
    if (error != EEXIST) throw FileError::FromErrno(path_, error);
  }
  if (!created_ && mode_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode_));
  // Taken before the file gets the name, so the name is never unlocked.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) throw FileError::FromErrno(path_, errno);
  }
  Write(CsvRow(ManifestHeader()));
}

void Manifest::Write(const std::string& text) {
  if (fd_ < 0) StartTemporary();
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // What went out of this row comes back out, so no reader ever meets half a row; should
      // that fail too, the write's error is the one to report.
      [[maybe_unused]] const int truncated = ::ftruncate(fd_, size_);
      throw FileError::FromErrno(path_, error);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  size_ += static_cast<int64_t>(text.size());
}

void Manifest::Commit() {
  if (committed_) return;
  if (fd_ < 0) StartTemporary();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw FileError::FromErrno(path_, errno);
  committed_ = true;
  temporary_.clear();
  UnregisterTemporaryFile(slot_);
  slot_ = -1;
}

void Manifest::Append(const std::vector<std::string>& fields) {
  Write(CsvRow(fields));
  Commit();
}

void Manifest::Carry(const ManifestRecord& record) {
  Write(record.text);
}

void Manifest::Finish() {
  Commit();
}

std::vector<ManifestColumn> ManifestColumns(const ManifestInputs& in, const ModelState* state) {
  std::vector<ManifestColumn> columns;
  columns.reserve(80);
  const auto set = [&](const char* name, std::string value) {
    columns.push_back({name, std::move(value), true});
  };
  const auto figure = [&](const char* name, auto get) {
    columns.push_back({name, state ? FigureText(get(*state)) : "", false});
  };
  set("instance", std::to_string(in.place.instance));
  set("cell", std::to_string(in.place.cell));
  set("replicate", std::to_string(in.place.replicate));
  set("seed", std::to_string(in.madeFrom.RandomSeed));
  for (std::string_view key : SettingsKeys())
    columns.push_back({key, SettingValueText(in.madeFrom, in.distribution, key), true});
  for (std::string_view key : kSetKeys) columns.push_back({key, SetKeyText(in.setKeys, key), true});
  set("new_weight_sets", std::to_string(in.newWeightSets));
  columns.push_back({"rejected", state ? std::to_string(in.rejected) : "", false});
  using S = const ModelState&;
  figure("nodes", [](S s) { return s.summary.nodes; });
  figure("relations", [](S s) { return s.summary.edges; });
  figure("negative", [](S s) { return s.summary.negativeEdges; });
  figure("zero", [](S s) { return s.summary.zeroEdges; });
  figure("bandits", [](S s) { return s.summary.bandits; });
  figure("positive_loop_suspected", [](S s) { return !s.summary.noPositiveLoop; });
  figure("spanning", [](S s) { return s.result.SpanningCount; });
  figure("closing", [](S s) {
    return s.result.SpanningAndClosingCount > 0
               ? s.result.SpanningAndClosingCount - s.result.SpanningCount
               : 0;
  });
  figure("sources", [](S s) { return s.summary.sources; });
  figure("sinks", [](S s) { return s.summary.sinks; });
  figure("max_early", [](S s) { return s.maxEarly(); });
  figure("project_end", [](S s) { return s.projectEnd(); });
  figure("runtime_ms", [](S s) { return s.result.RuntimeMs; });
  static const InstanceFigures kNone;
  const InstanceFigures& figures = state && in.figures ? *in.figures : kNone;
  for (auto f = static_cast<int32_t>(kFirstMeasure); f <= static_cast<int32_t>(kLastMeasure); ++f)
    columns.push_back({ColumnOf(static_cast<Figure>(f)).name,
                       batch::FigureText(figures, static_cast<Figure>(f)), false});
  columns.push_back(
      {"resource_factor_made", batch::FigureText(figures, Figure::ResourceFactorMade), false});
  std::string capacities;
  if (state && in.resources) {
    for (const int64_t capacity : in.resources->capacity) {
      if (!capacities.empty()) capacities += ' ';
      capacities += std::to_string(capacity);
    }
  }
  columns.push_back({"capacities", capacities, false});
  for (const Figure f : kResourceMeasures)
    columns.push_back({ColumnOf(f).name, batch::FigureText(figures, f), false});
  std::string joined;
  for (size_t k = 0; k < in.files.size(); ++k) {
    if (k > 0) joined += ';';
    joined += in.files[k];
  }
  set("files", joined);
  // Another build may resume a set; which one made each row is recorded, not compared.
  columns.push_back({"generator", state ? GeneratorText() : "", false});
  return columns;
}

std::vector<std::string> ManifestHeader() {
  static const GeneratorSettings settings;
  static const WeightDistribution distribution;
  static const std::vector<std::string> files;
  static const SetKeyValues setKeys;
  std::vector<std::string> header;
  for (ManifestColumn& column :
       ManifestColumns({{1, 1, 1}, settings, distribution, 0, files, setKeys}, nullptr))
    header.emplace_back(column.name);
  return header;
}

std::vector<std::string> ManifestRow(const ManifestInputs& inputs, const ModelState& state) {
  std::vector<std::string> row;
  for (ManifestColumn& column : ManifestColumns(inputs, &state))
    row.push_back(std::move(column.value));
  return row;
}

std::string ManifestRowDifference(const std::vector<std::string>& fields,
                                  const std::vector<ManifestColumn>& expected) {
  if (fields.size() != expected.size())
    return "a row has " + std::to_string(fields.size()) + " fields, not " +
           std::to_string(expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    if (expected[k].describesSet && fields[k] != expected[k].value)
      return std::string(expected[k].name) + " is " + Quoted(fields[k]) + ", not " +
             Quoted(expected[k].value);
  }
  return {};
}

std::string GeneratorText() {
  return std::string("veskgen-batch ") + kVersionText + " (" + SourceRevision() + ")";
}

}  // namespace veskgen::batch
