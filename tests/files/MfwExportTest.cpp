/*
 * Checks the MFW export. EmitA0Matrix writes one line per node of "A0[i,j]=w" items joined by ";
 * ", at most ten to a line. A written MFW report holds its own settings block right before the
 * test report header. Its A0 section matches a stored data file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "ExportsFixture.h"
#include "files/MfwExport.h"
#include "files/ReportFile.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;

class MfwExportTest : public testing::ExportsFixture {};

TEST_F(MfwExportTest, A0LinesHoldTenItems) {
  ModelState m(100);
  testing::MarkComplete(m, 16, 22);
  // Node 4 gets twelve relations, so its items fill one line of ten and spill two onto a second
  // line.
  for (int32_t j = 5; j <= 16; ++j) testing::AddRelation(m, 4, j, 1);
  // Node 2 gets exactly ten items, one full line.
  for (int32_t j = 1; j <= 10; ++j) testing::AddRelation(m, 2, j + 5, j);
  const std::string text =
      Section([&](LineSink& sink, LineBuilder& line) { EmitA0Matrix(sink, m, line); });
  std::string expected = "\r\n";  // node 1 has no relations
  for (int32_t j = 1; j <= 10; ++j)
    expected += "A0[2," + std::to_string(j + 5) + "]=" + std::to_string(j) + (j < 10 ? "; " : "");
  // A full line of ten does not add an empty line after it.
  expected += "\r\n\r\n";  // node 2's ten items, no empty line after them; node 3 empty
  expected +=
      "A0[4,5]=1; A0[4,6]=1; A0[4,7]=1; A0[4,8]=1; A0[4,9]=1; A0[4,10]=1; A0[4,11]=1; "
      "A0[4,12]=1; A0[4,13]=1; A0[4,14]=1\r\nA0[4,15]=1; A0[4,16]=1\r\n";
  // Nodes 5 to 16 have no relations, so each gives an empty line.
  for (int i = 5; i <= 16; ++i) expected += "\r\n";
  EXPECT_EQ(text, expected);
}

TEST_F(MfwExportTest, MfwReportCarriesItsOwnSettingsBlock) {
  s.settings.RandomSeed = -42;
  s.settings.KeepRandomSeed = false;
  s.constants.SettingsFileName = Path("a.MFW");
  ASSERT_TRUE(WriteReportFile(s, dictionary, ReportKind::MFW, stamp));
  const std::string text = ReadBytes(Path("a.MFW"));
  // KeepRandomSeed is false in the settings, yet the block shows KeepRandomSeed=true next to the
  // seed -42.
  EXPECT_NE(text.find("{ Test Settings }\r\n"
                      "UpperTriangleCoding=false; NoNegativeWeights=false; ConnectedForSure=true; "
                      "KeepRandomSeed=true\r\n"
                      "RandomSeed=-42; ManualDataAccess=true\r\n"
                      "Scheme=DiGr; TestSizing=Custom; TestCycles=1\r\n"
                      "NumberOfNodes=3; NumberOfEdges=4; RateOfNegative=100; RangeOfWeight=10\r\n"
                      "SkipFW=true; SingleCP=true; Show=GR\r\n"
                      "{ Test Report }\r\n"),
            std::string::npos);
  // The A0 section must be followed directly by the "{ Created by: " footer.
  EXPECT_NE(text.find("{ \"A0\" Structure Matrix }\r\n" +
                      ReadBytes(DataFile("three_nodes.a0_section")) + "{ Created by: "),
            std::string::npos);
}

}  // namespace
}  // namespace veskgen
