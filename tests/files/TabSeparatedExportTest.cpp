/*
 * Checks the tab-separated export against stored text files and the rules that turn a relation
 * into a project link. The fixture supplies the model `s` and the `dictionary`. `Section` runs one
 * emitter and returns the text it wrote. Tests then compare that text whole, compare a slice of
 * it, or search it for expected lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "ExportsFixture.h"
#include "files/MfwExport.h"
#include "files/TabSeparatedExport.h"

namespace veskgen {
namespace {

using testing::DataFile;
using testing::ReadBytes;

class TabSeparatedExportTest : public testing::ExportsFixture {};

TEST_F(TabSeparatedExportTest, WorkedExampleSections) {
  EXPECT_EQ(Section([&](LineSink& sink, LineBuilder& line) {
              // The heading line is written by the test itself, so the expected text puts the same
              // line and CRLF in front of the stored section.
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

TEST_F(TabSeparatedExportTest, MppSectionWithoutPotentials) {
  // A zero maximum early time stands for a network whose potentials are not there, so the section
  // is expected to carry no potential columns.
  s.SetMaxEarly(0);
  const std::string text = Section(
      [&](LineSink& sink, LineBuilder& line) { EmitMppSection(sink, s, dictionary, line); });
  // The slice keeps the header and the first data line: the second search starts two bytes past
  // the first CRLF, and the final +2 keeps that line's own CRLF.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "ID\tName\tDuration\tSuccessors\r\n1\tAAA\t5 day\t2FS+2 day;3FF+1 day\r\n");
}

TEST(ProjectLinks, ConversionRules) {
  GeneratorSettings settings;
  settings.RangeOfWeight = 10;
  struct Case {
    int32_t weight, dFrom, dTo;
    LinkType type;
    int64_t lag;
  };
  // Each row gives a weight, dFrom and dTo, then the expected type and lag. For example, weight 7
  // with 5 and 3 expects FS with lag 2, and weight -12 with 4 and 5 expects SF with lag -8.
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
  // With GTM scheme features on, weight 7 and zero durations give SS with lag 7, not the FS lag 0
  // that the zero case in the table expects.
  settings.GTMSchemeFeatures = true;
  const ProjectLink gtm = ToProjectLink(settings, 7, 0, 0);
  EXPECT_EQ(gtm.type, LinkType::SS);
  EXPECT_EQ(gtm.lag, 7);
}

TEST_F(TabSeparatedExportTest, MppLinksOfBoundaryWeights) {
  ModelState m(100);
  testing::MarkComplete(m, 5, 2);
  m.settings.RangeOfWeight = 10;
  testing::AddRelation(m, 1, -5, -10);
  testing::AddRelation(m, 2, 3, 0);
  const std::string text = Section(
      [&](LineSink& sink, LineBuilder& line) { EmitMppSection(sink, m, dictionary, line); });
  // Searches, not whole-text compares, so the test depends only on the lines it names; the text
  // goes into the failure message.
  EXPECT_NE(text.find("1\tAAA\t0 day\t5SS-10 day\r\n"), std::string::npos) << text;
  // This successor is expected as the bare node number, with no link type or lag after it.
  EXPECT_NE(text.find("2\tAAB\t0 day\t3\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("4\tAAD\t0 day\r\n"), std::string::npos) << text;  // no relations, no TAB
}

}  // namespace
}  // namespace veskgen
