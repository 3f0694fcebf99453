#include "app/batch/Manifest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileError.h"
#include "files/SettingsFile.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

constexpr const char* kFigureColumns[] = {"new_weight_sets",
                                          "nodes",
                                          "relations",
                                          "negative",
                                          "zero",
                                          "bandits",
                                          "positive_loop_suspected",
                                          "spanning",
                                          "closing",
                                          "sources",
                                          "sinks",
                                          "max_early",
                                          "project_end",
                                          "runtime_ms",
                                          "files"};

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

Manifest::Manifest(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FileError::FromErrno(path_, errno);
  Append(ManifestHeader());
}

Manifest::~Manifest() {
  if (fd_ >= 0) ::close(fd_);
}

void Manifest::Append(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) row += ',';
    row += CsvField(fields[k]);
  }
  row += "\r\n";
  const char* data = row.data();
  size_t left = row.size();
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
  size_ += static_cast<int64_t>(row.size());
}

std::vector<std::string> ManifestHeader() {
  std::vector<std::string> columns = {"instance", "cell", "replicate", "seed"};
  for (std::string_view key : SettingsKeys()) columns.emplace_back(key);
  for (const char* column : kFigureColumns) columns.emplace_back(column);
  return columns;
}

std::vector<std::string> ManifestRow(const InstancePlace& place, const GeneratorSettings& madeFrom,
                                     const WeightDistribution& distribution, int32_t newWeightSets,
                                     const ModelState& state,
                                     const std::vector<std::string>& files) {
  const RunSummary& summary = state.summary;
  const GenerationResult& result = state.result;
  const int32_t closing = result.SpanningAndClosingCount > 0
                              ? result.SpanningAndClosingCount - result.SpanningCount
                              : 0;
  std::vector<std::string> row = {std::to_string(place.instance), std::to_string(place.cell),
                                  std::to_string(place.replicate),
                                  std::to_string(state.settings.RandomSeed)};
  for (std::string_view key : SettingsKeys())
    row.push_back(SettingValueText(madeFrom, distribution, key));
  for (const int64_t figure :
       {int64_t{newWeightSets}, int64_t{summary.nodes}, int64_t{summary.edges},
        int64_t{summary.negativeEdges}, int64_t{summary.zeroEdges}, int64_t{summary.bandits}}) {
    row.push_back(std::to_string(figure));
  }
  row.emplace_back(summary.noPositiveLoop ? "false" : "true");
  for (const int64_t figure :
       {int64_t{result.SpanningCount}, int64_t{closing}, int64_t{summary.sources},
        int64_t{summary.sinks}, state.maxEarly(), state.projectEnd(), result.RuntimeMs}) {
    row.push_back(std::to_string(figure));
  }
  std::string joined;
  for (size_t k = 0; k < files.size(); ++k) {
    if (k > 0) joined += ';';
    joined += files[k];
  }
  row.push_back(joined);
  return row;
}

}  // namespace veskgen::batch
