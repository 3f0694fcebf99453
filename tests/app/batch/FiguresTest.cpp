/*
 * Checks how batch figures become CSV text. Ratios are printed with six decimals and a point even
 * under a comma locale. Measure columns come in a fixed order, with integers bare, an unknown
 * value as an empty field and booleans as words. A row read back with FiguresFromRow gives the
 * same texts and leaves empty or absent columns unknown.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "analysis/NetworkMeasures.h"
#include "app/batch/Figures.h"

namespace veskgen::batch {
namespace {

TEST(Figures, RatiosHaveSixDecimalsAndAPointWhateverTheLocale) {
  // A locale with a decimal comma, where one is installed; to_chars must not follow it.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.500000"},    {1.0 / 3, "0.333333"},    {2.0 / 3, "0.666667"},
      {0, "0.000000"},      {-1e-9, "0.000000"},      {1, "1.000000"},
      {12.25, "12.250000"}, {1e7, "10000000.000000"}, {0.1234567, "0.123457"},
  };
  // 0.1234567 rounds to 0.123457, and -1e-9 prints without a minus sign.
  for (const auto& c : cases) EXPECT_EQ(RatioText(c.value), c.text) << c.value;
  // The loop uses EXPECT rather than ASSERT, so it always reaches this line and restores the C
  // locale for later tests.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(Figures, MeasureColumnsInOrderWithTheirForms) {
  NetworkMeasures m;
  m.levels = 7;
  m.cnc = 2.5;
  m.os = 0.4;
  m.osHalfwidth = 0.0106;
  m.ncKnown = false;
  m.nc = 1.25;  // not known: never shown
  // 6/99 = 0.0606… and 7/18 = 0.3888… print as 0.060606 and 0.388889, while levels and the cycle
  // counts print as integers.
  m.i2Sp = 6.0 / 99;
  m.i3Ad = 0.2;
  m.i4Sa = 1;
  m.i5La = 0.75;
  m.i6Tf = 7.0 / 18;
  m.cycleComponents = 3;
  m.largestCycleComponent = 12;
  m.nodesInCycles = 0.21;
  m.positiveCycle = true;
  InstanceFigures figures;
  SetMeasureFigures(figures, m);
  std::vector<std::string> header;
  AppendMeasureColumns(header);
  std::vector<std::string> row;
  AppendMeasureFields(figures, row);
  const std::vector<std::string> columns = {"levels",
                                            "cnc",
                                            "os",
                                            "os_halfwidth",
                                            "nc",
                                            "i2_sp",
                                            "i3_ad",
                                            "i4_sa",
                                            "i5_la",
                                            "i6_tf",
                                            "cycle_components",
                                            "largest_cycle_component",
                                            "nodes_in_cycles",
                                            "positive_cycle"};
  const std::vector<std::string> fields = {
      "7",        "2.500000", "0.400000", "0.010600", "",   "0.060606", "0.200000",
      "1.000000", "0.750000", "0.388889", "3",        "12", "0.210000", "true"};
  EXPECT_EQ(header, columns);
  EXPECT_EQ(row, fields);
  m.ncKnown = true;
  m.positiveCycle = false;
  SetMeasureFigures(figures, m);
  EXPECT_EQ(FigureText(figures, Figure::Nc), "1.250000");
  EXPECT_EQ(FigureText(figures, Figure::PositiveCycle), "false");
  // A ratio is held as written, so comparisons agree with the text.
  EXPECT_EQ(figures[Figure::I2Sp], 0.060606);
}

TEST(Figures, ARowReadBackGivesTheSameFigures) {
  const std::vector<std::string> header = {"instance",  "relations", "positive_loop_suspected",
                                           "os",        "nc",        "positive_cycle",
                                           "runtime_ms"};
  // nc is empty and levels has no column, so both read back as unknown; the other columns give
  // back their text unchanged.
  const std::vector<std::string> fields = {"4", "250", "true", "0.123456", "", "false", "17"};
  const InstanceFigures figures = FiguresFromRow(header, fields);
  EXPECT_EQ(FigureText(figures, Figure::Relations), "250");
  EXPECT_EQ(FigureText(figures, Figure::PositiveLoopSuspected), "true");
  EXPECT_EQ(FigureText(figures, Figure::Os), "0.123456");
  EXPECT_FALSE(figures.Known(Figure::Nc));
  EXPECT_EQ(FigureText(figures, Figure::PositiveCycle), "false");
  EXPECT_FALSE(figures.Known(Figure::Levels));
}

}  // namespace
}  // namespace veskgen::batch
