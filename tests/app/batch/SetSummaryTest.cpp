/*
 * Tests SetSummary, which collects each instance's figures by cell of an InstanceSet through Add
 * and AddWithoutCandidate. It then gives a header and one row per cell and writes them as CSV.
 * Shares and means are written with six decimals, minima and maxima of counts as whole numbers. A
 * statistic that no instance of the cell knows is left empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch/SetSummary.h"

namespace veskgen::batch {
namespace {

// The suspected positive loop matches the positive cycle flag here, so both shares agree.
InstanceFigures Instance(double relations, double projectEnd, bool positiveCycle, double os) {
  InstanceFigures figures;
  figures.Set(Figure::Relations, relations);
  figures.Set(Figure::ProjectEnd, projectEnd);
  figures.Set(Figure::PositiveCycle, positiveCycle ? 1 : 0);
  figures.Set(Figure::PositiveLoopSuspected, positiveCycle ? 1 : 0);
  figures.Set(Figure::Os, os);
  figures.Set(Figure::Nc, 0, false);  // sampled os: no nc
  return figures;
}

// The field of a named column.
std::string Field(const SetSummary& summary, int64_t cell, const std::string& column) {
  // Looks the column up by its header name, so the checks do not depend on column positions; a row
  // must be as wide as the header.
  const std::vector<std::string> header = summary.Header();
  const std::vector<std::string> row = summary.Row(cell);
  EXPECT_EQ(row.size(), header.size());
  for (size_t k = 0; k < header.size(); ++k) {
    if (header[k] == column) return row[k];
  }
  ADD_FAILURE() << "no column " << column;
  return {};
}

TEST(SetSummary, StatisticsPerCellOnASmallSet) {
  // Two cells (NumberOfNodes 100 and 200) by two tightenings, three replicates each.
  const InstanceSet set({{"NumberOfNodes", {"100", "200"}}, {"Tightening..[%]", {"10", "50"}}}, 3);
  // Cells are numbered from 1 with the last list varying fastest. Cell 2 is NumberOfNodes 100 with
  // Tightening 50, and cell 4 gets no instance.
  SetSummary summary(set);
  // Resources on the feasible instances of cell 2: one conflict among the two looked at.
  InstanceFigures first = Instance(10, 100, false, 0.25);
  first.Set(Figure::ResourceConflict, 1);
  first.Set(Figure::ResourceUtilization, 1.5);
  InstanceFigures third = Instance(30, 140, false, 0.75);
  third.Set(Figure::ResourceConflict, 0);
  third.Set(Figure::ResourceUtilization, 0.5);
  summary.Add(2, first);
  summary.Add(2, Instance(20, 999, true, 0.5));  // a positive cycle: no project end
  summary.Add(2, third);
  summary.Add(3, Instance(40, 7, false, 1.0 / 3));

  const std::vector<std::string> header = summary.Header();
  ASSERT_GE(header.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 10),
            (std::vector<std::string>{"cell", "NumberOfNodes", "Tightening..[%]", "instances",
                                      "positive_cycle_share", "positive_loop_suspected_share",
                                      "resource_conflict_share", "relations_mean", "relations_sd",
                                      "relations_min"}));
  EXPECT_EQ(Field(summary, 2, "resource_conflict_share"), "0.500000");
  EXPECT_EQ(Field(summary, 2, "resource_utilization_mean"), "1.000000");
  EXPECT_EQ(Field(summary, 2, "resource_utilization_max"), "1.500000");
  EXPECT_EQ(Field(summary, 3, "resource_conflict_share"), "");  // looked for nowhere
  EXPECT_EQ(summary.Row(2)[1], "100");
  EXPECT_EQ(summary.Row(2)[2], "50");
  EXPECT_EQ(Field(summary, 2, "instances"), "3");
  EXPECT_EQ(Field(summary, 2, "positive_cycle_share"), "0.333333");
  EXPECT_EQ(Field(summary, 2, "positive_loop_suspected_share"), "0.333333");
  // Relations are 10, 20 and 30: the mean is 20 and the sample variance is (100 + 0 + 100) / 2 =
  // 100, so sd is 10.
  EXPECT_EQ(Field(summary, 2, "relations_mean"), "20.000000");
  EXPECT_EQ(Field(summary, 2, "relations_sd"), "10.000000");  // sample: n - 1
  EXPECT_EQ(Field(summary, 2, "relations_min"), "10");
  EXPECT_EQ(Field(summary, 2, "relations_max"), "30");
  // Project end counts only the two instances without a positive cycle: mean (100 + 140) / 2 = 120
  // and sd sqrt((400 + 400) / 1) = 28.284271.
  EXPECT_EQ(Field(summary, 2, "project_end_mean"), "120.000000");
  EXPECT_EQ(Field(summary, 2, "project_end_sd"), "28.284271");
  EXPECT_EQ(Field(summary, 2, "project_end_max"), "140");
  // Os takes all three instances, the positive cycle included: (0.25 + 0.5 + 0.75) / 3 = 0.5.
  EXPECT_EQ(Field(summary, 2, "os_mean"), "0.500000");
  EXPECT_EQ(Field(summary, 2, "os_min"), "0.250000");
  EXPECT_EQ(Field(summary, 2, "nc_mean"), "");  // no instance knows it
  // One instance: no standard deviation.
  EXPECT_EQ(Field(summary, 3, "os_mean"), "0.333333");
  EXPECT_EQ(Field(summary, 3, "os_sd"), "");
  EXPECT_EQ(Field(summary, 3, "positive_cycle_share"), "0.000000");
  // A cell without instances (here, of another shard).
  EXPECT_EQ(Field(summary, 4, "instances"), "0");
  EXPECT_EQ(Field(summary, 4, "relations_mean"), "");
  EXPECT_EQ(Field(summary, 4, "positive_cycle_share"), "");
}

TEST(SetSummary, CandidatesRejectedAndInstancesWithoutCandidatePerCell) {
  const InstanceSet set({{"NumberOfNodes", {"100", "200", "300"}}}, 3);
  SetSummary summary(set);
  // The third argument is the number of candidates rejected before the instance, so cell 1
  // averages (0 + 5) / 2 = 2.5.
  summary.Add(1, Instance(10, 100, false, 0.25), 0);
  summary.Add(1, Instance(10, 100, false, 0.25), 5);
  // AddWithoutCandidate counts an instance for which none was found, without raising the instances
  // count.
  summary.AddWithoutCandidate(1);
  summary.AddWithoutCandidate(2);  // none of the cell found one
  const struct {
    int64_t cell;
    const char* instances;
    const char* mean;
    const char* largest;
    const char* without;
  } cases[] = {
      {1, "2", "2.500000", "5", "1"},
      {2, "0", "", "", "1"},
      {3, "0", "", "", "0"},  // nothing made: another shard's
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Field(summary, c.cell, "instances"), c.instances) << c.cell;
    EXPECT_EQ(Field(summary, c.cell, "rejected_mean"), c.mean) << c.cell;
    EXPECT_EQ(Field(summary, c.cell, "rejected_max"), c.largest) << c.cell;
    EXPECT_EQ(Field(summary, c.cell, "instances_without_candidate"), c.without) << c.cell;
    EXPECT_EQ(Field(summary, c.cell, "positive_cycle_share"), c.cell == 1 ? "0.000000" : "")
        << c.cell;
  }
}

TEST(SetSummary, WrittenWholeWithCrLfRows) {
  const InstanceSet set({{"CutUp", {"0", "5"}}}, 1);
  SetSummary summary(set);
  summary.Add(1, Instance(10, 100, false, 0.25));
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "summary.csv").string();
  // Write puts the table in the file, and the checks read it back byte for byte.
  summary.Write(path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  EXPECT_EQ(bytes.substr(0, 24), "cell,CutUp,instances,pos");
  // A header and two rows, each ended by CR LF.
  size_t rows = 0;
  // Counts CR LF pairs, stepping past each; two cells give a header and two rows.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
    ++rows;
  EXPECT_EQ(rows, 3u);
  // The first LF directly follows a CR, so no earlier line ends with a bare LF.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  // Cell 2 (CutUp 5) got no instance but still has its row.
  EXPECT_NE(bytes.find("\r\n2,5,0,"), std::string::npos);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace veskgen::batch
