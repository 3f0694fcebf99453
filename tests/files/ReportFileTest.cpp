/*
 * Tests for the report writers, the plain and extended exports and their Count functions, all run
 * on the model state, dictionary and stamp the tests take from ExportsFixture. A report is written
 * only for a complete network, and a full VeskTXT report must match a fixed byte layout with CRLF
 * line ends. For each kind, the Count function must equal the written file size less the four
 * report lines and their line ends, including on networks with odd widths, weights and 64-bit
 * potentials. A last test checks the order of environment variables and system calls that supply
 * the stamp's user and computer names.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "ExportsFixture.h"
#include "files/CommaSeparatedExport.h"
#include "files/ReportFile.h"
#include "files/TabSeparatedExport.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;

// Adds nothing of its own; the s, dictionary, stamp and Path used unqualified in these tests come
// from ExportsFixture.
class ReportFileTest : public testing::ExportsFixture {};

TEST_F(ReportFileTest, NothingWrittenForAnIncompleteNetwork) {
  s.flags.generationAborted = true;
  // A file with known bytes already sits at the target name, so the test can show that a refused
  // write leaves it untouched and does not truncate or replace it.
  testing::WriteBytes(Path("old.Vesk"), "keep me");
  s.constants.SettingsFileName = Path("old.Vesk");
  EXPECT_FALSE(ExportPlain(s));
  EXPECT_FALSE(WriteReportFile(s, dictionary, ReportKind::VeskTXT, stamp));
  EXPECT_EQ(ReadBytes(Path("old.Vesk")), "keep me");
  s.constants.SettingsFileName = Path("new.VeskS");
  EXPECT_FALSE(WriteReportFile(s, dictionary, ReportKind::VeskS, stamp));
  EXPECT_FALSE(std::filesystem::exists(Path("new.VeskS")));
  // Both totals are seeded with 99, so reading 0 afterwards proves the count functions reset the
  // totals for an aborted network rather than just skipping them.
  s.countTotals.Vesk = s.countTotals.VeskTXT = 99;
  CountPlain(s);
  CountReportFile(s, dictionary, ReportKind::VeskTXT);
  EXPECT_EQ(s.countTotals.Vesk, 0);
  EXPECT_EQ(s.countTotals.VeskTXT, 0);
}

// Builds every input the report prints, then compares the whole file byte for byte against the
// expected header, settings block, report lines, statistics, data section and stamp.
TEST_F(ReportFileTest, FullReportFrame) {
  s.constants.SettingsFileName = Path("net.VeskTXT");
  s.settings.RandomSeed = -42;
  // Report lines are indexed 1 to 4 and are copied out verbatim between the report and statistics
  // markers.
  for (int k = 1; k <= 4; ++k) s.report.lines[k] = "line " + std::to_string(k);
  s.summary.bandits = 17;
  // The expected text prints 4 potential passes as "Recursions: 3".
  s.potentials.potentialPasses = 4;
  // The expected percentages follow from these values and the fixture's three nodes and four
  // edges: 3 upper-triangle edges of 4 give 75.00%, 1 critical node of 3 gives 33.33%, and 4
  // critical relations of 4 give 100.00%. The mean slack is stored times 100, so 81207 prints as
  // 812.07.
  s.statistics = {.positiveSources = 1,
                  .positiveSinks = 1,
                  .maxPredecessors = 16,
                  .maxSuccessors = 16,
                  .maxLinks = 25,
                  .upperTriangleEdges = 3,
                  .criticalNodes = 1,
                  .criticalRelations = 4,
                  .effectlessRelations = 0,
                  .maxSlack = 5321,
                  .meanSlack100 = 81207,
                  .multipleCriticalPaths = false,
                  .statisticsValid = true};
  // The expected text shows this entry as 412 levels and 730 nodes at most per level.
  s.store.Layout[0] = {411, 730};
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::VeskTXT, stamp));
  const std::string expected =
      "{ VeskGen - Random-generated MPM Networks - V. 3.2 }\r\n"
      "{ VeskGen authors: the VeskGen developers }\r\n"
      "{ Random MPM network generator for scheduling research - Version ID: 20210503 }\r\n"
      "{ Test Settings }\r\n"
      "GTMSchemeFeatures=false; UpperTriangleCoding=false; NoNegativeWeights=false; "
      "ConnectedForSure=true; SingleCriticalPath=true; KeepRandomSeed=false\r\n"
      "RandomSeed=-42; Trunk[%]=0; CutUp=0; NoMix[%]=100; DistributionType=Constant; "
      "DistributionP1=50; DistributionP2=50\r\n"
      "NumberOfNodes=3; NumberOfEdges=4; RateOfNegative=100; RangeOfWeight=10; "
      "Tightening..[%]=50\r\n"
      "{ Test Report }\r\n"
      "line 1\r\nline 2\r\nline 3\r\nline 4\r\n"
      "{ Network Statistics }\r\n"
      "Number of positive sources: 1\r\n"
      "Number of positive sinks: 1\r\n"
      "Number of bandits: 17 ( Recursions: 3 )\r\n"
      "Maximum number of predecessors: 16\r\n"
      "Maximum number of successors: 16\r\n"
      "Maximum number of links (at a node): 25\r\n"
      "Edges in the upper triangle: 3 ( 75.00% )\r\n"
      "Number of levels: 412\r\n"
      "Maximum number of nodes per level: 730\r\n"
      "Number of critical nodes: 1 ( 33.33% )\r\n"
      "Number of critical relations: 4 ( 100.00% )\r\n"
      "Number of effectless relations: 0 ( 0.00% )\r\n"
      "Maximum slack: 5321\r\n"
      "Mean slack: 812.07\r\n"
      "One single critical path exists\r\n"
      "{ Vesk data }\r\n" +
      ReadBytes(DataFile("three_nodes.vesk_section")) +
      "{ Created by: operator / WORKSTATION }\r\n"
      "{ Output Complete: 2021-05-03 14:03:27 }\r\n";
  // The comparison is exact, so any change to the order of sections, a label's wording, the number
  // formats or the CRLF line ends fails here.
  EXPECT_EQ(ReadBytes(Path("net.VeskTXT")), expected);
}

TEST_F(ReportFileTest, SettingsReportWithoutPotentialsOrDataSection) {
  // With the maximum early time at 0, the VeskS report ends its statistics at the nodes-per-level
  // line and goes straight to the stamp, with no data section between them.
  s.SetMaxEarly(0);
  s.constants.SettingsFileName = Path("a.VeskS");
  // Empty user and computer names still keep the separator and spaces, giving "{ Created by:  /
  // }", and the third stamp field is printed as the completion time.
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::VeskS, {"", "", "x"}));
  const std::string text = ReadBytes(Path("a.VeskS"));
  EXPECT_NE(text.find("Maximum number of nodes per level: 0\r\n{ Created by:  /  }\r\n"
                      "{ Output Complete: x }\r\n"),
            std::string::npos)
      << text;
}

TEST_F(ReportFileTest, CountsEqualWrittenSizesLessTheReportLines) {
  for (int k = 1; k <= 4; ++k) s.report.lines[k] = std::string(k * 3, 'r');
  // The report lines are 3, 6, 9 and 12 bytes long, plus 2 bytes of CRLF for each of the four
  // lines (8), so 38 bytes are written but left out of every count.
  const int64_t reportLines = 3 + 6 + 9 + 12 + 8;
  struct Kind {
    ReportKind kind;
    const char* name;
    // A pointer to member picks which CountTotals field each kind fills, so one loop can check all
    // three kinds.
    int64_t CountTotals::*total;
  };
  for (const Kind& k : {Kind{ReportKind::VeskTXT, "a.VeskTXT", &CountTotals::VeskTXT},
                        Kind{ReportKind::MPPTXT, "a.MPPTXT", &CountTotals::MPPTXT},
                        Kind{ReportKind::MFW, "a.MFW", &CountTotals::MFW}}) {
    s.constants.SettingsFileName = Path(k.name);
    // Called without a stamp argument; the size check still holds because the stamp is counted as
    // well.
    ASSERT_TRUE(WriteReportFile(s, dictionary, k.kind));
    CountReportFile(s, dictionary, k.kind);
    EXPECT_EQ(s.countTotals.*k.total + reportLines,
              static_cast<int64_t>(std::filesystem::file_size(Path(k.name))))
        << k.name;
  }
  // For more than 2,000 nodes the MFW count is 0 even though a smaller network of the same kind
  // counts its full size.
  s.result.NodeCount = 2001;  // a network of more than 2,000 nodes
  CountReportFile(s, dictionary, ReportKind::MFW);
  EXPECT_EQ(s.countTotals.MFW, 0);
}

// Counts against written sizes on the awkward cases of the layouts: names wider than the
// network's width, negative and zero weights, a node without successors, potentials beyond
// 32 bits, a full successor row and links of every type with lags of either sign.
TEST_F(ReportFileTest, CountsEqualWrittenSizesOnAwkwardNetworks) {
  // Each width is tried in turn, so the names of nodes 1 to 6 and the five-digit node 17'577 are
  // sometimes narrower and sometimes wider than the width.
  for (const int32_t width : {3, 4, 5}) {
    SCOPED_TRACE(width);
    // The state is made for 17'600 so that node 17'577 exists and can carry a duration and be a
    // link target.
    ModelState net(17'600);
    testing::MarkComplete(net, 6, 16 + 5);
    net.result.NameWidth = width;
    net.settings.RangeOfWeight = 10;
    // Index 0 is unused; the durations for nodes 1 to 6 include zeros and a six-digit value, so
    // the number layouts must widen.
    const int32_t durations[] = {0, 0, 1, 20, 7, 123456, 3};
    for (int32_t i = 1; i <= 6; ++i) net.store.Weights[i].Duration = durations[i];
    net.store.Weights[17'577].Duration = 2;
    // Node 1: a full row, weights of every sign; targets with 3-, 4- and 5-letter names.
    for (int32_t k = 0; k < MaxSuccessors; ++k) {
      // Slot 0 targets node 17'577, and the other slots cycle through nodes 2 to 6 (k = 1 gives 3,
      // k = 5 gives 2). Every third slot passes its target negated.
      const int32_t to = k == 0 ? 17'577 : 2 + k % 5;
      // The weight (k - 8) * 1'000'003 runs from -8'000'024 at k = 0 through 0 at k = 8 to large
      // positive values, so one row covers all three signs and multi-digit widths.
      testing::AddRelation(net, 1, k % 3 == 0 ? -to : to, (k - 8) * 1'000'003);
    }
    testing::AddRelation(net, 3, 4, 0);
    testing::AddRelation(net, 3, 5, -11);
    testing::AddRelation(net, 4, 6, 7);
    testing::AddRelation(net, 5, 2, 123457);
    // The largest 32-bit lag, so its printed width is the widest a weight can take.
    testing::AddRelation(net, 6, 3, 2'147'483'647);
    // Node 2 has no successors.
    const int64_t early[] = {0, 0, 5'000'000'000, -3, 9'999'999'999, 10, 0};
    for (int32_t i = 1; i <= 6; ++i) net.store.Potentials[i] = {early[i], early[i] + 4'294'967'296};
    net.SetMaxEarly(9'999'999'999);
    // The project end is the largest late time: 9'999'999'999 + 4'294'967'296 = 14'294'967'295.
    net.SetProjectEnd(14'294'967'295);

    net.constants.SettingsFileName = Path("a.Vesk");
    ASSERT_TRUE(ExportPlain(net));
    CountPlain(net);
    // Plain and extended exports have no report lines, so their counts must match the file size
    // exactly.
    EXPECT_EQ(net.countTotals.Vesk,
              static_cast<int64_t>(std::filesystem::file_size(Path("a.Vesk"))));
    // The name of a node beyond the width grows, as NodeName has it.
    EXPECT_NE(
        ReadBytes(Path("a.Vesk")).find(NodeName(width, 1) + "," + NodeName(width, 17'577) + ","),
        std::string::npos);
    net.constants.SettingsFileName = Path("a.VeskX");
    ASSERT_TRUE(ExportExtended(net));
    CountExtended(net);
    EXPECT_EQ(net.countTotals.VeskX,
              static_cast<int64_t>(std::filesystem::file_size(Path("a.VeskX"))));
    // Each report kind is checked with GTMSchemeFeatures both off and on, since the setting
    // changes the written layout.
    for (int32_t gtm = 0; gtm <= 1; ++gtm) {
      net.settings.GTMSchemeFeatures = gtm == 1;
      for (const auto& [kind, name, total] :
           {std::tuple{ReportKind::VeskTXT, "a.VeskTXT", &CountTotals::VeskTXT},
            std::tuple{ReportKind::MPPTXT, "a.MPPTXT", &CountTotals::MPPTXT},
            std::tuple{ReportKind::MFW, "a.MFW", &CountTotals::MFW}}) {
        net.constants.SettingsFileName = Path(name);
        ASSERT_TRUE(WriteReportFile(net, dictionary, kind));
        CountReportFile(net, dictionary, kind);
        int64_t reportLines = 0;
        // Each report line costs its own length plus 2 bytes of CRLF, which is what the counts
        // leave out.
        for (int32_t k = 1; k <= 4; ++k) reportLines += std::ssize(net.report.lines[k]) + 2;
        EXPECT_EQ(net.countTotals.*total + reportLines,
                  static_cast<int64_t>(std::filesystem::file_size(Path(name))))
            << name << " gtm " << gtm;
      }
    }
  }
}

TEST(ReportStamp, NamesFallBackToUserAndHost) {
  // The test changes process-wide variables, so the three names are saved first and restored at
  // the end for the tests that follow.
  const char* saved[] = {std::getenv("USERNAME"), std::getenv("USER"), std::getenv("COMPUTERNAME")};
  // The values are copied into strings because the pointers getenv returns may be overwritten by
  // the setenv calls below.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                              saved[2] ? saved[2] : ""};
  // USERNAME and COMPUTERNAME are tried first for the user and computer names.
  setenv("USERNAME", "operator", 1);
  setenv("COMPUTERNAME", "WORKSTATION", 1);
  ReportStamp stamp = CurrentReportStamp();
  EXPECT_EQ(stamp.user, "operator");
  EXPECT_EQ(stamp.computer, "WORKSTATION");
  EXPECT_FALSE(stamp.dateTime.empty());
  // With USERNAME and COMPUTERNAME gone, the user falls back to USER and the computer to the host
  // name.
  unsetenv("USERNAME");
  setenv("USER", "unixuser", 1);
  unsetenv("COMPUTERNAME");
  stamp = CurrentReportStamp();
  EXPECT_EQ(stamp.user, "unixuser");
  char host[256] = {};
  // One byte is held back so the buffer stays zero-terminated even if gethostname truncates a long
  // name.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(stamp.computer, host);
  // Neither set (a service, env -i), or set empty: the account name of the user id.
  unsetenv("USER");
  const passwd* account = getpwuid(getuid());
  // The expected name is taken the same way the stamp is expected to take it, with "unknown" when
  // the user id has no account entry.
  const std::string accountName = account ? account->pw_name : "unknown";
  EXPECT_EQ(CurrentReportStamp().user, accountName);
  // Variables that are set but empty count as missing, so the user falls back to the account name
  // as well.
  setenv("USERNAME", "", 1);
  setenv("USER", "", 1);
  EXPECT_EQ(CurrentReportStamp().user, accountName);
  const char* names[] = {"USERNAME", "USER", "COMPUTERNAME"};
  // Each variable is restored to its saved value, or removed if it was not set before the test.
  for (int k = 0; k < 3; ++k) {
    if (saved[k]) {
      setenv(names[k], keep[k].c_str(), 1);
    } else {
      unsetenv(names[k]);
    }
  }
}

}  // namespace
}  // namespace veskgen
