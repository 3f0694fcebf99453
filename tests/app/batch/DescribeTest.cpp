#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/batch/Describe.h"
#include "app/batch/Manifest.h"

namespace veskgen::batch {
namespace {

// Three activities with durations 4, 2 and 6: 1 -> 2 finish to start (lag 4), 2 -> 3 a zero
// lag, 3 -> 1 a maximum lag. Earliest starts 0, 4, 4, project end 10. Resource 0 is used by 1
// and 2 (demands 2 and 1) and never holds more than 2, its largest demand, so it gives no
// strength; resource 1 by 2 and 3 (3 and 5), together 8 at time 4, capacity 7:
// strength (7 - 5) / (8 - 5).
constexpr const char* kSchedule =
    "3 2 0 0\n"
    "0 1 3 1 2 3 [0] [0] [0]\n"
    "1 1 2 2 4 [4] [4]\n"
    "2 1 2 3 4 [0] [2]\n"
    "3 1 2 1 4 [-10] [6]\n"
    "4 1 0\n"
    "0 1 0 0 0\n"
    "1 1 4 2 0\n"
    "2 1 2 1 3\n"
    "3 1 6 0 5\n"
    "4 1 0 0 0\n"
    "6 7\n";

TEST(Describe, FiguresOfDurationsLagsAndResourcesOfAHandMadeSchedule) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "veskgen-describe-figures.sch";
  std::ofstream(file) << kSchedule;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  const std::vector<std::string> files = {file.string()};
  EXPECT_EQ(DescribeFiles(files, {}, out, err), DescribeOutcome::Described);
  std::string text(static_cast<size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  ASSERT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
  std::fclose(out);
  std::fclose(err);
  std::filesystem::remove(file);

  const std::vector<ManifestRecord> records = ParseCsvRecords(text);
  ASSERT_EQ(records.size(), 2u);
  std::map<std::string, std::string> row;
  for (size_t k = 0; k < records[0].fields.size(); ++k)
    row[records[0].fields[k]] = records[1].fields.at(k);
  const std::map<std::string, std::string> expected = {
      {"duration_min", "2"},
      {"duration_max", "6"},
      {"duration_mean", "4.000000"},
      {"zero_lag_share", "0.333333"},
      {"positive_lag_share", "0.333333"},
      {"maximum_lag_share", "0.333333"},
      {"finish_start_share", "0.333333"},
      {"end_over_duration", "2.500000"},
      {"demand_min", "1"},
      {"demand_max", "5"},
      {"resource_factor_made", "0.666667"},
      {"resource_strength_made", "0.666667"},
      {"positive_cycle", "false"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(row[name], value) << name;
}

}  // namespace
}  // namespace veskgen::batch
