/*
 * Tests WeightDistribution, a frequency table over the percents 0 to 100 drawn as a diagram.
 * SetModel sets the kind, classes, frame and parameters P1 and P2, and a shaping call fills the
 * table for the kind. BuildQuantiles turns the heights into a quantile table, and DrawUnit maps a
 * unit draw through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "distributions/WeightDistribution.h"

namespace veskgen {
namespace {

// The frame 0,0 to 100,100 makes diagram units equal percents.
WeightDistribution Shaped(DistributionKind kind, int32_t p1, int32_t p2) {
  WeightDistribution d;
  InitWeightDistribution(d);
  SetModel(d, static_cast<int32_t>(kind), 100, 0, 0, 100, 100, p1, p2);
  ShapeCurrentKind(d);
  return d;
}

TEST(WeightDistribution, StartsConstantWithTheIdentityQuantiles) {
  WeightDistribution d;
  InitWeightDistribution(d);
  EXPECT_EQ(d.Kind, DistributionKind::Constant);
  EXPECT_EQ(d.P1, 50);
  EXPECT_EQ(d.P2, 50);
  EXPECT_EQ(d.FrequencyMax, 100);
  ASSERT_EQ(d.QuantileCount, 10'000);
  // The constant shape spreads 10,000 quantiles evenly, with Quantile[k] = k / 100 percent, so a
  // draw comes back unchanged.
  for (int32_t k = 0; k <= 10'000; k += 37) EXPECT_DOUBLE_EQ(d.Quantile[k], k / 100.0) << k;
  for (double u : {0.0, 0.123456, 0.5, 0.987654321, 0.99999}) EXPECT_NEAR(DrawUnit(d, u), u, 1e-12);
}

struct ShapeCase {
  DistributionKind kind;
  int32_t p1, p2;
  std::vector<std::pair<int32_t, int32_t>> entries;  // (percent, frequency)
};

// Fuzzy 50,0 is a triangle peaking at 50, and Fuzzy 50,50 has a flat top from 25 to 75. A P2 of
// 100 makes Fuzzy, Normal and Beta flat; Beta heights are scaled to 10,000, the others to 100.
TEST(WeightDistribution, ShapesGiveTheirFrequencyTables) {
  const std::vector<ShapeCase> cases = {
      {DistributionKind::Fuzzy,
       50,
       0,
       {{0, 0}, {1, 2}, {25, 50}, {50, 100}, {75, 50}, {99, 2}, {100, 0}}},
      {DistributionKind::Fuzzy,
       50,
       50,
       {{0, 0}, {1, 4}, {25, 100}, {26, 100}, {74, 100}, {75, 100}, {76, 96}, {99, 4}, {100, 0}}},
      {DistributionKind::Fuzzy, 50, 100, {{0, 100}, {50, 100}, {100, 100}}},
      {DistributionKind::Normal, 50, 50, {{50, 100}, {25, 32}, {75, 32}, {0, 1}, {100, 1}}},
      {DistributionKind::Normal, 50, 0, {{50, 100}, {0, 0}, {100, 0}}},
      {DistributionKind::Normal, 20, 100, {{0, 100}, {20, 100}, {100, 100}}},
      {DistributionKind::Beta, 30, 100, {{0, 10'000}, {50, 10'000}, {100, 10'000}}},
      {DistributionKind::Beta, 100, 0, {{100, 10'000}, {50, 39}, {0, 0}}},
      {DistributionKind::Beta, 0, 0, {{0, 10'000}, {100, 0}}},
  };
  for (const ShapeCase& c : cases) {
    const WeightDistribution d = Shaped(c.kind, c.p1, c.p2);
    EXPECT_EQ(d.Kind, c.kind);
    EXPECT_EQ(d.DiagramClasses, 100);
    for (auto [i, expected] : c.entries) {
      EXPECT_EQ(d.Frequency[i], expected)
          << "kind " << static_cast<int>(c.kind) << " P1 " << c.p1 << " P2 " << c.p2 << " at " << i;
    }
  }
}

// With both parameters 0, the table falls by one per percent, from 100 at 0 to 0 at 100.
TEST(WeightDistribution, FuzzyWithBothParametersZeroFallsByOne) {
  const WeightDistribution d = Shaped(DistributionKind::Fuzzy, 0, 0);
  for (int32_t i = 0; i <= 99; ++i) EXPECT_EQ(d.Frequency[i], 100 - i) << i;
  EXPECT_EQ(d.Frequency[100], 0);
}

TEST(WeightDistribution, FuzzyPlateauSpansTheMiddle) {
  const WeightDistribution d = Shaped(DistributionKind::Fuzzy, 50, 50);
  for (int32_t i = 1; i <= 24; ++i) EXPECT_LT(d.Frequency[i], d.Frequency[i + 1]) << i;
  for (int32_t i = 25; i <= 75; ++i) EXPECT_EQ(d.Frequency[i], 100) << i;
  for (int32_t i = 75; i <= 98; ++i) EXPECT_GT(d.Frequency[i], d.Frequency[i + 1]) << i;
}

TEST(WeightDistribution, ParametersOutsideThePercentRangeStayInsideTheTable) {
  WeightDistribution d;
  InitWeightDistribution(d);
  // Parameters far outside 0 to 100 reach the fuzzy shaping here, and it must still write only
  // within the table's entries.
  SetModel(d, static_cast<int32_t>(DistributionKind::Fuzzy), 100, 0, 0, 100, 100, 400, -300);
  ShapeFuzzy(d);  // a rising ramp of 1,600 entries would run past the table
  EXPECT_EQ(d.Frequency[100], 6);
  EXPECT_EQ(d.Frequency[16], 1);
}

TEST(WeightDistribution, QuantilesSpreadAnEntryOverTheGapBeforeIt) {
  WeightDistribution d;
  InitWeightDistribution(d);
  ClearFrequencies(d);
  SetFrequency(d, 50, 100);
  // A single height of 100 at percent 50 gives 100 quantiles spread over the gap from 0 to the end
  // of that entry, at k x 0.51 percent. A draw of 0.5 lands on 25.5 percent, which is returned as
  // 0.255.
  BuildQuantiles(d);
  ASSERT_EQ(d.QuantileCount, 100);
  EXPECT_DOUBLE_EQ(d.Quantile[1], 0.51);
  EXPECT_DOUBLE_EQ(d.Quantile[100], 51.0);
  EXPECT_EQ(DrawUnit(d, 0.0), 0.0);
  EXPECT_NEAR(DrawUnit(d, 0.5), 0.255, 1e-12);
  // A draw near 1 stays below the last point, 51 percent.
  EXPECT_GT(DrawUnit(d, 0.9999), 0.5);
  EXPECT_LT(DrawUnit(d, 0.9999), 0.51);
}

TEST(WeightDistribution, QuantilesFollowTheScaledHeights) {
  WeightDistribution d;
  InitWeightDistribution(d);
  ClearFrequencies(d);
  SetFrequency(d, 0, 400);
  SetFrequency(d, 1, 0);
  SetFrequency(d, 2, 200);
  SetFrequency(d, 100, 400);  // shapes the diagram only
  // Heights count relative to the largest: 400 gives 100 points and 200 gives 50. The empty entry
  // 1 widens the gap before entry 2, so Quantile[101] = 1 + 2 / 50 = 1.04.
  BuildQuantiles(d);
  EXPECT_EQ(d.FrequencyMax, 400);
  // 100 points over (0, 1], none for entry 1, 50 over (1, 3].
  ASSERT_EQ(d.QuantileCount, 150);
  EXPECT_DOUBLE_EQ(d.Quantile[100], 1.0);
  EXPECT_DOUBLE_EQ(d.Quantile[101], 1.04);
  EXPECT_DOUBLE_EQ(d.Quantile[150], 3.0);
}

TEST(WeightDistribution, EmptyTableAndDrawsOutsideTheUnitGiveZero) {
  WeightDistribution d;
  InitWeightDistribution(d);
  // A draw of 1.0 or below 0 gives 0 even when there are quantiles, and an empty table gives 0 for
  // every draw.
  EXPECT_EQ(DrawUnit(d, 1.0), 0.0);
  EXPECT_EQ(DrawUnit(d, -0.1), 0.0);
  ClearFrequencies(d);
  BuildQuantiles(d);
  EXPECT_EQ(d.QuantileCount, 0);
  EXPECT_EQ(d.FrequencyMax, 0);
  EXPECT_EQ(DrawUnit(d, 0.5), 0.0);
}

TEST(WeightDistribution, SetModelChecksKindClassesAndFrame) {
  WeightDistribution d;
  // An unknown kind 7 falls back to Constant, and 1 class falls back to 100. A frame 1 unit wide
  // and high is replaced by one 100 wide and high from its corner, while the 2 units of the next
  // call are kept.
  SetModel(d, 7, 1, 10, 20, 11, 21, 30, 40);
  EXPECT_EQ(d.Kind, DistributionKind::Constant);
  EXPECT_EQ(d.DiagramClasses, 100);
  EXPECT_EQ(d.Right, 110);
  EXPECT_EQ(d.Bottom, 120);
  EXPECT_EQ(d.P1, 30);
  EXPECT_EQ(d.P2, 40);
  SetModel(d, 3, 99, 10, 20, 12, 22, 1, 2);
  EXPECT_EQ(d.Kind, DistributionKind::Beta);
  EXPECT_EQ(d.DiagramClasses, 99);
  EXPECT_EQ(d.Right, 12);
  EXPECT_EQ(d.Bottom, 22);

  // Snapshot, followed by SetModel from the header, restores kind, classes, frame and parameters
  // exactly.
  const DistributionHeader kept = Snapshot(d);
  SetModel(d, 1, 50, 0, 0, 100, 100, 0, 0);
  SetModel(d, kept);
  const DistributionHeader back = Snapshot(d);
  EXPECT_EQ(back.Kind, 3);
  EXPECT_EQ(back.DiagramClasses, 99);
  EXPECT_EQ(back.Left, 10);
  EXPECT_EQ(back.Bottom, 22);
  EXPECT_EQ(back.P1, 1);
  EXPECT_EQ(back.P2, 2);
}

TEST(WeightDistribution, KindParametersAndPointer) {
  WeightDistribution d;
  InitWeightDistribution(d);
  SetModel(d, 0, 100, 200, 300, 300, 400, 50, 50);
  // No hit while the kind is Constant, even inside the frame.
  for (auto [x, y] : {std::pair{250, 350}, {200, 300}, {300, 400}}) EXPECT_FALSE(HitTest(d, x, y));
  SetParameters(d, 260, 370, false);  // no hit while Constant
  EXPECT_EQ(d.P1, 50);

  SelectKind(d, 9);
  EXPECT_EQ(d.Kind, DistributionKind::Constant);
  SelectKind(d, 2);
  EXPECT_EQ(d.Kind, DistributionKind::Fuzzy);
  EXPECT_TRUE(HitTest(d, 200, 300));
  EXPECT_TRUE(HitTest(d, 300, 400));
  EXPECT_FALSE(HitTest(d, 301, 350));
  EXPECT_FALSE(HitTest(d, 250, 299));
  SetParameters(d, 260, 370, false);
  // Under Fuzzy the pointer sets the parameters as offsets from the frame corner, 260 - 200 = 60
  // and 370 - 300 = 70, and the frame edges count as inside.
  EXPECT_EQ(d.P1, 60);
  EXPECT_EQ(d.P2, 70);
  SelectKind(d, 4);
  EXPECT_FALSE(HitTest(d, 250, 350));

  // With true the values are taken directly, and each one outside 0 to 100 leaves its parameter as
  // it was: -1 keeps P1 and 101 keeps P2, while 0 is accepted.
  SetParameters(d, -1, 70, true);
  EXPECT_EQ(d.P1, 60);
  EXPECT_EQ(d.P2, 70);
  SetParameters(d, 0, 101, true);
  EXPECT_EQ(d.P1, 0);
  EXPECT_EQ(d.P2, 70);
}

TEST(WeightDistribution, SetFrequencyKeepsTheMaximumAndIgnoresBadEntries) {
  WeightDistribution d;
  ClearFrequencies(d);
  SetFrequency(d, 3, 40);
  SetFrequency(d, 4, 10);
  SetFrequency(d, 101, 500);
  SetFrequency(d, -1, 500);
  SetFrequency(d, 5, -2);
  // Out-of-range indices and negative heights are ignored, FrequencyMax is the largest height set,
  // and FrequencyAt gives 0 outside the table.
  EXPECT_EQ(d.FrequencyMax, 40);
  EXPECT_EQ(FrequencyAt(d, 3), 40);
  EXPECT_EQ(FrequencyAt(d, 5), 0);
  EXPECT_EQ(FrequencyAt(d, 101), 0);
  EXPECT_EQ(FrequencyAt(d, -1), 0);
}

TEST(WeightDistribution, ActualKeepsItsObservedTable) {
  WeightDistribution d;
  InitWeightDistribution(d);
  SelectKind(d, 4);
  ClearFrequencies(d);
  SetFrequency(d, 0, 10);
  // Shaping the Actual kind keeps the observed table and rebuilds the quantiles; 10 is the largest
  // height, so entry 0 gets 100 points.
  ShapeCurrentKind(d);
  EXPECT_EQ(d.Kind, DistributionKind::Actual);
  EXPECT_EQ(d.Frequency[0], 10);
  EXPECT_EQ(d.Frequency[1], 0);
  EXPECT_EQ(d.QuantileCount, 100);
}

}  // namespace
}  // namespace veskgen

namespace veskgen {
namespace {

// One table names the kinds for the settings files and the diagram; only shaped kinds are read.
TEST(DistributionKindNames, NameAndReadBack) {
  for (DistributionKind kind : {DistributionKind::Constant, DistributionKind::Normal,
                                DistributionKind::Fuzzy, DistributionKind::Beta}) {
    DistributionKind read = DistributionKind::Actual;
    // The read starts at Actual, so a success must overwrite it.
    EXPECT_TRUE(ShapedKindOfName(KindName(kind), read)) << KindName(kind);
    EXPECT_EQ(read, kind);
  }
  EXPECT_EQ(KindName(DistributionKind::Beta), "Beta");
  EXPECT_EQ(KindName(DistributionKind::Actual), "Actual");
  DistributionKind read = DistributionKind::Normal;
  // Names must match exactly, case and blanks included; Actual is not a shaped kind, and a refused
  // name leaves the output as it was.
  for (const char* name : {"Actual", "beta", "Beta ", ""}) {
    EXPECT_FALSE(ShapedKindOfName(name, read)) << name;
    EXPECT_EQ(read, DistributionKind::Normal);
  }
}

}  // namespace
}  // namespace veskgen
