/*
 * Checks the export writers on hand-built networks. Single sections are written through a LineSink
 * into a scratch file and compared with stored bytes. Whole plain, extended and report files go to
 * the path in the settings file name and are compared with stored or spelled-out text, and the
 * counting passes are checked against each written file's size. ProjectLinks tests on its own how
 * weights become typed links with lags. The last test checks where the report stamp takes its user
 * and computer names from and restores the environment afterwards.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "FilesFixture.h"
#include "files/CommaSeparatedExport.h"
#include "files/LineSink.h"
#include "files/MfwExport.h"
#include "files/ReportFile.h"
#include "files/TabSeparatedExport.h"
#include "files/TextLine.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;

// The network is rebuilt for each test in SetUp, after the scratch folder has become the working
// directory.
class Exports : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    testing::BuildThreeNodes(s);
  }
  // The section a writer emits, as file bytes.
  template <typename Emit>
  std::string Section(Emit emit) {
    {
      // The sink lives in an inner block, so it is closed and destroyed before ReadBytes opens the
      // same file.
      LineSink sink(Path("section.txt"), OnFailure::KeepWritten);
      LineBuilder line;
      emit(sink, line);
      sink.Close();
    }
    return ReadBytes(Path("section.txt"));
  }
  ModelState s{100};
  ProjectDictionary dictionary;
  const ReportStamp stamp{"operator", "WORKSTATION", "2021-05-03 14:03:27"};
};

TEST_F(Exports, WorkedExampleSections) {
  EXPECT_EQ(Section([&](LineSink& sink, LineBuilder& line) {
              // EmitVeskSection writes no heading of its own, so the test writes it ahead of the
              // stored section bytes.
              sink.EmitLine("{ Vesk data }");
              EmitVeskSection(sink, s, line);
            }),
            "{ Vesk data }\r\n" + ReadBytes(DataFile("three_nodes.vesk_section")));
  EXPECT_EQ(Section([&](LineSink& sink, LineBuilder& line) {
              EmitMppSection(sink, s, dictionary, line);
            }),
            ReadBytes(DataFile("three_nodes.mpp_section")));
  EXPECT_EQ(Section([&](LineSink& sink, LineBuilder& line) { EmitA0Matrix(sink, s, line); }),
            ReadBytes(DataFile("three_nodes.a0_section")));
}

TEST_F(Exports, MppSectionWithoutPotentials) {
  // A zero maximum early potential makes the MPP table leave out the TPmin, TPmax and Slack
  // columns, as the expected heading shows.
  s.SetMaxEarly(0);
  const std::string text = Section(
      [&](LineSink& sink, LineBuilder& line) { EmitMppSection(sink, s, dictionary, line); });
  // The substring runs to the end of the second CRLF, so only the heading and node 1's row are
  // compared.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "ID\tName\tDuration\tSuccessors\r\n1\tAAA\t5 day\t2FS+2 day;3FF+1 day\r\n");
}

TEST_F(Exports, WorkedExamplePlainAndExtendedFiles) {
  s.settings.RandomSeed = -5;
  s.constants.SettingsFileName = Path("net.Vesk");
  ASSERT_TRUE(ExportPlain(s));
  EXPECT_EQ(ReadBytes(Path("net.Vesk")), ReadBytes(DataFile("three_nodes.Vesk")));
  EXPECT_EQ(s.random.Seed, static_cast<uint32_t>(-5));  // reseeded for the next weight set
  s.constants.SettingsFileName = Path("net.VeskX");
  ASSERT_TRUE(ExportExtended(s));
  EXPECT_EQ(ReadBytes(Path("net.VeskX")), ReadBytes(DataFile("three_nodes.VeskX")));

  CountPlain(s);
  CountExtended(s);
  EXPECT_EQ(s.countTotals.Vesk, static_cast<int64_t>(std::filesystem::file_size(Path("net.Vesk"))));
  EXPECT_EQ(s.countTotals.VeskX,
            static_cast<int64_t>(std::filesystem::file_size(Path("net.VeskX"))));
}

TEST_F(Exports, NothingWrittenForAnIncompleteNetwork) {
  // An aborted generation marks the network incomplete, so no writer may overwrite an existing
  // file or create a new one.
  s.flags.generationAborted = true;
  testing::WriteBytes(Path("old.Vesk"), "keep me");
  s.constants.SettingsFileName = Path("old.Vesk");
  EXPECT_FALSE(ExportPlain(s));
  EXPECT_FALSE(WriteReportFile(s, dictionary, ReportKind::VeskTXT, stamp));
  EXPECT_EQ(ReadBytes(Path("old.Vesk")), "keep me");
  s.constants.SettingsFileName = Path("new.VeskS");
  EXPECT_FALSE(WriteReportFile(s, dictionary, ReportKind::VeskS, stamp));
  EXPECT_FALSE(std::filesystem::exists(Path("new.VeskS")));
  // The totals are preset to 99 so the test sees counting reset them to zero rather than leave
  // them.
  s.countTotals.Vesk = s.countTotals.VeskTXT = 99;
  CountPlain(s);
  CountReportFile(s, dictionary, ReportKind::VeskTXT);
  EXPECT_EQ(s.countTotals.Vesk, 0);
  EXPECT_EQ(s.countTotals.VeskTXT, 0);
}

TEST(ProjectLinks, ConversionRules) {
  GeneratorSettings settings;
  settings.RangeOfWeight = 10;
  struct Case {
    int32_t weight, dFrom, dTo;
    LinkType type;
    int64_t lag;
  };
  // The expected lags are the weight minus the predecessor's duration for FS, as 7-5=2, and the
  // weight minus that duration plus the successor's for FF, as 2-5+4=1 and 2-5+3=0. A weight of
  // exactly -RangeOfWeight, here -10, comes out as SS with the weight as lag.
  const Case cases[] = {
      {7, 5, 3, LinkType::FS, 2},    {2, 5, 4, LinkType::FF, 1},     {0, 3, 4, LinkType::SS, 0},
      {-12, 4, 5, LinkType::SF, -8}, {-10, 4, 5, LinkType::SS, -10}, {0, 0, 0, LinkType::FS, 0},
      {5, 5, 1, LinkType::FS, 0},    {2, 5, 3, LinkType::FF, 0},     {1, 5, 3, LinkType::SS, 1},
      {-1, 0, 0, LinkType::SS, -1},
  };
  for (const Case& c : cases) {
    const ProjectLink link = ToProjectLink(settings, c.weight, c.dFrom, c.dTo);
    EXPECT_EQ(link.type, c.type) << c.weight << " " << c.dFrom << " " << c.dTo;
    EXPECT_EQ(link.lag, c.lag) << c.weight << " " << c.dFrom << " " << c.dTo;
  }
  // With GTMSchemeFeatures set, weight 7 between zero-length nodes becomes SS with lag 7.
  settings.GTMSchemeFeatures = true;
  const ProjectLink gtm = ToProjectLink(settings, 7, 0, 0);
  EXPECT_EQ(gtm.type, LinkType::SS);
  EXPECT_EQ(gtm.lag, 7);
}

TEST_F(Exports, MppLinksOfBoundaryWeights) {
  ModelState m(100);
  testing::MarkComplete(m, 5, 2);
  m.settings.RangeOfWeight = 10;
  // A negative target marks a maximum-type relation; it is written under node 1 as an SS link to
  // node 5 with lag -10.
  testing::AddRelation(m, 1, -5, -10);
  testing::AddRelation(m, 2, 3, 0);
  const std::string text = Section(
      [&](LineSink& sink, LineBuilder& line) { EmitMppSection(sink, m, dictionary, line); });
  EXPECT_NE(text.find("1\tAAA\t0 day\t5SS-10 day\r\n"), std::string::npos) << text;
  // Weight 0 between zero-length nodes is FS with no lag, as in the {0, 0, 0} case above, and such
  // a link is written as the bare node number.
  EXPECT_NE(text.find("2\tAAB\t0 day\t3\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("4\tAAD\t0 day\r\n"), std::string::npos) << text;  // no relations, no TAB
}

TEST_F(Exports, A0LinesHoldTenItems) {
  ModelState m(100);
  testing::MarkComplete(m, 16, 22);
  // Node 4 gets twelve relations, two more than fit on one line, and node 2 gets exactly ten.
  for (int32_t j = 5; j <= 16; ++j) testing::AddRelation(m, 4, j, 1);
  for (int32_t j = 1; j <= 10; ++j) testing::AddRelation(m, 2, j + 5, j);
  const std::string text =
      Section([&](LineSink& sink, LineBuilder& line) { EmitA0Matrix(sink, m, line); });
  std::string expected = "\r\n";  // node 1 has no relations
  for (int32_t j = 1; j <= 10; ++j)
    expected += "A0[2," + std::to_string(j + 5) + "]=" + std::to_string(j) + (j < 10 ? "; " : "");
  expected += "\r\n\r\n";  // node 2's ten items, no empty line after them; node 3 empty
  expected +=
      "A0[4,5]=1; A0[4,6]=1; A0[4,7]=1; A0[4,8]=1; A0[4,9]=1; A0[4,10]=1; A0[4,11]=1; "
      "A0[4,12]=1; A0[4,13]=1; A0[4,14]=1\r\nA0[4,15]=1; A0[4,16]=1\r\n";
  // Nodes 5 to 16 have no relations, so each adds one empty line.
  for (int i = 5; i <= 16; ++i) expected += "\r\n";
  EXPECT_EQ(text, expected);
}

TEST_F(Exports, FullReportFrame) {
  s.constants.SettingsFileName = Path("net.VeskTXT");
  s.settings.RandomSeed = -42;
  // Report lines are indexed from 1 to 4 and appear in that order under the Test Report heading.
  for (int k = 1; k <= 4; ++k) s.report.lines[k] = "line " + std::to_string(k);
  s.summary.bandits = 17;
  s.potentials.potentialPasses = 4;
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
  // Layout[0] holds 411 and 730; the report prints 412 levels, one more than the stored value, and
  // 730 as the largest level.
  s.store.Layout[0] = {411, 730};
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::VeskTXT, stamp));
  // Other derived figures: 3 of 4 edges in the upper triangle is 75.00%, 1 of 3 nodes critical is
  // 33.33%, 4 of 4 relations is 100.00%, meanSlack100 81207 prints as 812.07, and with
  // potentialPasses 4 the bandit line shows 3 recursions.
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
  EXPECT_EQ(ReadBytes(Path("net.VeskTXT")), expected);
}

TEST_F(Exports, SettingsReportWithoutPotentialsOrDataSection) {
  s.SetMaxEarly(0);
  s.constants.SettingsFileName = Path("a.VeskS");
  // With no potentials and the VeskS kind, the statistics end at the nodes-per-level line and the
  // trailer follows at once, so no data section is written; empty user and computer names still
  // keep their slots.
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::VeskS, {"", "", "x"}));
  const std::string text = ReadBytes(Path("a.VeskS"));
  EXPECT_NE(text.find("Maximum number of nodes per level: 0\r\n{ Created by:  /  }\r\n"
                      "{ Output Complete: x }\r\n"),
            std::string::npos)
      << text;
}

TEST_F(Exports, MfwReportCarriesItsOwnSettingsBlock) {
  s.settings.RandomSeed = -42;
  s.settings.KeepRandomSeed = false;
  s.constants.SettingsFileName = Path("a.MFW");
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::MFW, stamp));
  const std::string text = ReadBytes(Path("a.MFW"));
  // The MFW settings block is its own: it writes KeepRandomSeed=true although the setting is false
  // here, and it carries lines such as Scheme, TestSizing and Show in place of the distribution
  // settings.
  EXPECT_NE(text.find("{ Test Settings }\r\n"
                      "UpperTriangleCoding=false; NoNegativeWeights=false; ConnectedForSure=true; "
                      "KeepRandomSeed=true\r\n"
                      "RandomSeed=-42; ManualDataAccess=true\r\n"
                      "Scheme=DiGr; TestSizing=Custom; TestCycles=1\r\n"
                      "NumberOfNodes=3; NumberOfEdges=4; RateOfNegative=100; RangeOfWeight=10\r\n"
                      "SkipFW=true; SingleCP=true; Show=GR\r\n"
                      "{ Test Report }\r\n"),
            std::string::npos);
  // The A0 matrix sits directly before the trailer, under its own heading.
  EXPECT_NE(text.find("{ \"A0\" Structure Matrix }\r\n" +
                      ReadBytes(DataFile("three_nodes.a0_section")) + "{ Created by: "),
            std::string::npos);
}

TEST_F(Exports, CountsEqualWrittenSizesLessTheReportLines) {
  for (int k = 1; k <= 4; ++k) s.report.lines[k] = std::string(k * 3, 'r');
  // The four report lines are 3, 6, 9 and 12 bytes, and each adds a CRLF, 8 bytes in all; the
  // counts leave these bytes out.
  const int64_t reportLines = 3 + 6 + 9 + 12 + 8;
  struct Kind {
    ReportKind kind;
    const char* name;
    // A pointer to member picks which CountTotals field each kind fills.
    int64_t CountTotals::*total;
  };
  for (const Kind& k : {Kind{ReportKind::VeskTXT, "a.VeskTXT", &CountTotals::VeskTXT},
                        Kind{ReportKind::MPPTXT, "a.MPPTXT", &CountTotals::MPPTXT},
                        Kind{ReportKind::MFW, "a.MFW", &CountTotals::MFW}}) {
    s.constants.SettingsFileName = Path(k.name);
    ASSERT_TRUE(WriteReportFile(s, dictionary, k.kind));
    CountReportFile(s, dictionary, k.kind);
    EXPECT_EQ(s.countTotals.*k.total + reportLines,
              static_cast<int64_t>(std::filesystem::file_size(Path(k.name))))
        << k.name;
  }
  s.result.NodeCount = 2001;  // a network of more than 2,000 nodes
  // The MFW total drops to zero, even after the nonzero count just above.
  CountReportFile(s, dictionary, ReportKind::MFW);
  EXPECT_EQ(s.countTotals.MFW, 0);
}

// Counts against written sizes on the awkward cases of the layouts: names wider than the
// network's width, negative and zero weights, a node without successors, potentials beyond
// 32 bits, a full successor row and links of every type with lags of either sign.
TEST_F(Exports, CountsEqualWrittenSizesOnAwkwardNetworks) {
  for (const int32_t width : {3, 4, 5}) {
    SCOPED_TRACE(width);
    ModelState net(17'600);
    testing::MarkComplete(net, 6, 16 + 5);
    net.result.NameWidth = width;
    net.settings.RangeOfWeight = 10;
    // The durations include zero and a six-digit value, so the duration field's width varies.
    const int32_t durations[] = {0, 0, 1, 20, 7, 123456, 3};
    for (int32_t i = 1; i <= 6; ++i) net.store.Weights[i].Duration = durations[i];
    net.store.Weights[17'577].Duration = 2;
    // Node 1: a full row, weights of every sign; targets with 3-, 4- and 5-letter names.
    for (int32_t k = 0; k < MaxSuccessors; ++k) {
      // k = 0 points at node 17'577; the other targets cycle through nodes 2 to 6.
      const int32_t to = k == 0 ? 17'577 : 2 + k % 5;
      // Every third relation is maximum-type; the weights run from -8'000'024 at k = 0 through 0
      // at k = 8, then upward in steps of 1'000'003.
      testing::AddRelation(net, 1, k % 3 == 0 ? -to : to, (k - 8) * 1'000'003);
    }
    testing::AddRelation(net, 3, 4, 0);
    testing::AddRelation(net, 3, 5, -11);
    testing::AddRelation(net, 4, 6, 7);
    testing::AddRelation(net, 5, 2, 123457);
    // 2'147'483'647 is the largest value AddRelation's int32_t weight can take.
    testing::AddRelation(net, 6, 3, 2'147'483'647);
    // Node 2 has no successors.
    const int64_t early[] = {0, 0, 5'000'000'000, -3, 9'999'999'999, 10, 0};
    // Each late potential is the early one plus 2^32, so every late value and two early ones lie
    // beyond the int32_t range.
    for (int32_t i = 1; i <= 6; ++i) net.store.Potentials[i] = {early[i], early[i] + 4'294'967'296};
    net.SetMaxEarly(9'999'999'999);
    // 14'294'967'295 is the largest early potential plus 2^32, the late potential of node 4.
    net.SetProjectEnd(14'294'967'295);

    net.constants.SettingsFileName = Path("a.Vesk");
    ASSERT_TRUE(ExportPlain(net));
    CountPlain(net);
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
    // Both link modes are counted, since GTMSchemeFeatures changes link types and lags and so the
    // length of the MPP text.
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
        // Each report line adds its length plus 2 for its CRLF, the bytes the counts leave out.
        for (int32_t k = 1; k <= 4; ++k) reportLines += std::ssize(net.report.lines[k]) + 2;
        EXPECT_EQ(net.countTotals.*total + reportLines,
                  static_cast<int64_t>(std::filesystem::file_size(Path(name))))
            << name << " gtm " << gtm;
      }
    }
  }
}

}  // namespace
}  // namespace veskgen

namespace veskgen {
namespace {

TEST(ReportStampTest, NamesFallBackToUserAndHost) {
  const char* saved[] = {std::getenv("USERNAME"), std::getenv("USER"), std::getenv("COMPUTERNAME")};
  // The values are copied because setenv and unsetenv may invalidate the pointers that getenv
  // returned.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                              saved[2] ? saved[2] : ""};
  setenv("USERNAME", "operator", 1);
  setenv("COMPUTERNAME", "WORKSTATION", 1);
  ReportStamp stamp = CurrentReportStamp();
  EXPECT_EQ(stamp.user, "operator");
  EXPECT_EQ(stamp.computer, "WORKSTATION");
  EXPECT_FALSE(stamp.dateTime.empty());
  unsetenv("USERNAME");
  setenv("USER", "unixuser", 1);
  unsetenv("COMPUTERNAME");
  stamp = CurrentReportStamp();
  EXPECT_EQ(stamp.user, "unixuser");
  char host[256] = {};
  // The zeroed buffer and the size one short keep the name terminated even if gethostname
  // truncates it.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(stamp.computer, host);
  // Neither set (a service, env -i), or set empty: the account name of the user id.
  unsetenv("USER");
  const passwd* account = getpwuid(getuid());
  const std::string accountName = account ? account->pw_name : "unknown";
  EXPECT_EQ(CurrentReportStamp().user, accountName);
  // Empty values are treated as unset, so the account name is used again.
  setenv("USERNAME", "", 1);
  setenv("USER", "", 1);
  EXPECT_EQ(CurrentReportStamp().user, accountName);
  const char* names[] = {"USERNAME", "USER", "COMPUTERNAME"};
  // The saved environment is restored so that later tests see the variables as before.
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
