// The manifest of a set of instances: an RFC 4180 CSV file (CR LF rows, fields quoted where
// they hold a comma, a quote or a line break) with a header row and one row per instance. A row
// is appended with one write as soon as that instance's files are complete, so an interrupted
// set leaves the header and whole rows of complete instances only; a failed write takes its
// part row back out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/InstanceSet.h"

namespace veskgen {
struct GeneratorSettings;
struct ModelState;
struct WeightDistribution;
}  // namespace veskgen

namespace veskgen::batch {

class Manifest {
 public:
  // Creates or empties the file and writes the header row. Throws FileError.
  explicit Manifest(std::string path);
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;
  ~Manifest();

  // Appends one row. Throws FileError.
  void Append(const std::vector<std::string>& fields);

 private:
  std::string path_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// The column names, in order.
std::vector<std::string> ManifestHeader();

// The row of a finished instance: its place and seed, the settings it was made from (madeFrom,
// before the run stored the relations it made), the new weight sets drawn, the run's figures
// from state, and the files written.
std::vector<std::string> ManifestRow(const InstancePlace& place, const GeneratorSettings& madeFrom,
                                     const WeightDistribution& distribution, int32_t newWeightSets,
                                     const ModelState& state,
                                     const std::vector<std::string>& files);

// One field as RFC 4180 writes it.
std::string CsvField(std::string_view text);

}  // namespace veskgen::batch
