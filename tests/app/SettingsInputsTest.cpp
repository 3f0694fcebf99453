/*
 * Tests the settings-input layer. LeaveEditField reads a field's text into GeneratorSettings,
 * clamps it and sets that field's spinner position. ClickSpinner steps one value along its
 * spinner. ShowSpinnerPositions re-derives every position from the settings. Each returns or fills
 * what the window must redraw, and the tests check the value, inputs.position and the returned
 * FieldMask together. Nodes and edges are tied, so changing one may rewrite the other and its
 * spinner, and the mask must then flag both.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/SettingsInputs.h"
#include "model/ModelState.h"

namespace veskgen {
namespace {

class SettingsInputsTest : public ::testing::Test {
 protected:
  ModelState state{200};
  SettingsInputs inputs;
  SettingBoxes boxes;
  // A reference into the fixture's state, so assigning a fresh GeneratorSettings to it resets the
  // settings LeaveEditField sees.
  GeneratorSettings& s = state.settings;

  // The returned mask holds one bit per field whose shown text must be refreshed.
  FieldMask Leave(SettingsField f, std::string_view text) {
    return LeaveEditField(state, inputs, boxes, f, text);
  }
};

TEST_F(SettingsInputsTest, CoinRangeFieldsClampAndPlaceTheirSpinner) {
  struct Case {
    SettingsField field;
    const char* text;
    int32_t value;
    int32_t position;
  };
  // Coin-range spinners walk a 1, 2, 5, 10, 20, 50 ladder, one position per step: 50 is position
  // 6, 100 is 7 and 2,000,000 is 20. A value between steps takes the step below, so 150 sits at 7
  // and 9,999 at 12. Rows also cover the bounds: nodes run from 2 to 2,000,000, edges and weight
  // range start at 1, negatives run from 5 to 10,000,000, tightening tops at 1,000, and spaces
  // around a number are ignored.
  const Case cases[] = {
      {SettingsField::NumberOfNodes, "50", 50, 6},
      {SettingsField::NumberOfNodes, "1", 2, 2},
      {SettingsField::NumberOfNodes, "3", 3, 2},
      {SettingsField::NumberOfNodes, "3000000", 2'000'000, 20},
      {SettingsField::NumberOfNodes, "150", 150, 7},
      {SettingsField::NumberOfNodes, "-20", 2, 2},
      {SettingsField::NumberOfEdges, "0", 1, 1},
      {SettingsField::NumberOfEdges, "7", 7, 3},
      {SettingsField::NumberOfNodes, "50000", 50'000, 15},
      {SettingsField::RateOfNegative, "4", 5, 3},
      {SettingsField::RateOfNegative, "99999999", 10'000'000, 22},
      {SettingsField::RangeOfWeight, "0", 1, 1},
      {SettingsField::RangeOfWeight, "9999", 9'999, 12},
      {SettingsField::Tightening, "1001", 1'000, 10},
      {SettingsField::Tightening, " 7 ", 7, 3},
  };
  for (const Case& c : cases) {
    // Each row starts from fresh inputs and settings, so no tie or position from an earlier row
    // leaks in.
    SettingsInputs fresh;
    inputs = fresh;
    s = GeneratorSettings{};
    const FieldMask shown = Leave(c.field, c.text);
    // Spinner indexes are the field's enum value minus one; position[0] has no spinner.
    const int32_t upDown = static_cast<int32_t>(c.field) - 1;
    EXPECT_EQ(FieldValue(s, c.field), c.value) << c.text;
    EXPECT_EQ(inputs.position[upDown], c.position) << c.text;
    EXPECT_TRUE(shown & Bit(c.field));
  }
}

TEST_F(SettingsInputsTest, UnreadableTextKeepsFieldAndSpinner) {
  // Empty text, letters, trailing junk, a number past int32 and a doubled sign all count as
  // unreadable.
  for (const char* text : {"", "abc", "12x", "2147483648", "--3"}) {
    s.NumberOfEdges = 1'500;
    inputs.position[2] = 10;
    Leave(SettingsField::NumberOfEdges, text);
    EXPECT_EQ(s.NumberOfEdges, 1'500) << text;
    EXPECT_EQ(inputs.position[2], 10) << text;
  }
}

TEST_F(SettingsInputsTest, NodesAndEdgesAreTied) {
  // Fewer nodes pull the edges down to ten times the nodes' pacing step.
  s.NumberOfNodes = 1'000;
  s.NumberOfEdges = 10'000;
  inputs.position[1] = 10;
  inputs.position[2] = 13;
  FieldMask shown = Leave(SettingsField::NumberOfNodes, "200");
  EXPECT_EQ(s.NumberOfNodes, 200);
  // 200 is itself a step, so edges become 10 × 200 = 2,000, which is position 11.
  EXPECT_EQ(s.NumberOfEdges, 2'000);
  EXPECT_EQ(inputs.position[2], 11);
  EXPECT_TRUE(shown & Bit(SettingsField::NumberOfEdges));

  // More edges than ten times the nodes: the nodes take the step three below the edges',
  // which for 1,500 edges is 100 again, so the edges stay above ten times the nodes.
  s.NumberOfNodes = 100;
  inputs.position[1] = 7;
  shown = Leave(SettingsField::NumberOfEdges, "1500");
  EXPECT_EQ(s.NumberOfEdges, 1'500);
  EXPECT_EQ(s.NumberOfNodes, 100);
  EXPECT_EQ(inputs.position[1], 7);
  EXPECT_EQ(inputs.position[2], 10);

  // 5,000,000 sits at position 21; three steps below is 18, which is 500,000. That pulls the nodes
  // up from 100.
  shown = Leave(SettingsField::NumberOfEdges, "5000000");
  EXPECT_EQ(s.NumberOfNodes, 500'000);
  EXPECT_EQ(inputs.position[1], 18);
  EXPECT_TRUE(shown & Bit(SettingsField::NumberOfNodes));

  // The spinners apply the same tie.
  s.NumberOfNodes = 1'000;
  s.NumberOfEdges = 10'000;
  inputs.position[1] = 10;
  inputs.position[2] = 13;
  // Nodes go from 1,000 (position 10) down to 500, and the edges follow to 10 × 500 = 5,000 at
  // position 12.
  ClickSpinner(s, inputs, 1, false);
  EXPECT_EQ(s.NumberOfNodes, 500);
  EXPECT_EQ(s.NumberOfEdges, 5'000);
  EXPECT_EQ(inputs.position[2], 12);
  // Edges go up to 10,000 at position 13; three steps below is position 10, so the nodes return to
  // 1,000.
  ClickSpinner(s, inputs, 2, true);
  EXPECT_EQ(s.NumberOfEdges, 10'000);
  EXPECT_EQ(s.NumberOfNodes, 1'000);
  EXPECT_EQ(inputs.position[1], 10);
}

TEST_F(SettingsInputsTest, CoinRangeSpinnerSteps) {
  struct Case {
    int32_t upDown;
    int32_t value;
    bool up;
    int32_t value2;
    int32_t position;
  };
  // Up moves to the next step above the value and down to the step below, so 150 goes to 200 or to
  // 100. A value already at a bound stays there: 2 nodes going down, 1 edge going down.
  const Case cases[] = {
      {1, 150, true, 200, 8},
      {1, 150, false, 100, 7},
      {1, 100, false, 50, 6},
      {1, 5, false, 2, 2},
      {1, 4, false, 2, 2},
      {1, 2, false, 2, 2},
      {1, 2, true, 5, 3},
      {1, 1'000'001, true, 2'000'000, 20},
      {1, 1'500'000, false, 1'000'000, 19},
      {2, 5'000'001, true, 10'000'000, 22},
      {2, 199, false, 100, 7},
      {2, 2, false, 1, 1},
      {2, 1, false, 1, 1},
      {2, 1, true, 2, 2},
      {3, 9, false, 5, 3},
      {3, 10, false, 5, 3},
      {4, 5'001, true, 10'000, 13},
      {4, 1, false, 1, 1},
      {5, 501, true, 1'000, 10},
      {5, 50, true, 100, 7},
  };
  for (const Case& c : cases) {
    s = GeneratorSettings{};
    s.NumberOfNodes = 2'000'000;  // keeps the tie out of the edge cases
    // Undoes the index mapping used for inputs.position.
    const SettingsField field = static_cast<SettingsField>(c.upDown + 1);
    // One edge keeps the edge tie from pulling the node steps under test.
    if (field == SettingsField::NumberOfNodes) s.NumberOfEdges = 1;
    switch (field) {
      case SettingsField::NumberOfNodes:
        s.NumberOfNodes = c.value;
        break;
      case SettingsField::NumberOfEdges:
        s.NumberOfEdges = c.value;
        break;
      case SettingsField::RateOfNegative:
        s.RateOfNegative = c.value;
        break;
      case SettingsField::RangeOfWeight:
        s.RangeOfWeight = c.value;
        break;
      default:
        s.Tightening = c.value;
        break;
    }
    ClickSpinner(s, inputs, c.upDown, c.up);
    EXPECT_EQ(FieldValue(s, field), c.value2) << c.upDown << " " << c.value;
    EXPECT_EQ(inputs.position[c.upDown], c.position) << c.upDown << " " << c.value;
  }
}

TEST_F(SettingsInputsTest, UniformFieldsAndSpinners) {
  // Trunk, CutUp and NoMix use their value as their spinner position, on 0 to 100. Text outside
  // that range leaves the value unchanged.
  s.Trunk = 30;
  Leave(SettingsField::Trunk, "101");
  EXPECT_EQ(s.Trunk, 30);
  EXPECT_EQ(inputs.position[6], 30);
  Leave(SettingsField::Trunk, "-1");
  EXPECT_EQ(s.Trunk, 30);
  Leave(SettingsField::CutUp, "100");
  EXPECT_EQ(s.CutUp, 100);
  EXPECT_EQ(inputs.position[7], 100);

  s.NoMix = 99;
  inputs.position[8] = 99;
  const SettingsInputs before = inputs;
  // Only NoMix's bit comes back, and no other spinner moves.
  EXPECT_EQ(ClickSpinner(s, inputs, 8, true), Bit(SettingsField::NoMix));
  EXPECT_EQ(s.NoMix, 100);
  EXPECT_EQ(inputs.position[8], 100);
  for (int32_t k = 1; k <= 7; ++k) EXPECT_EQ(inputs.position[k], before.position[k]) << k;
  ClickSpinner(s, inputs, 8, true);
  EXPECT_EQ(s.NoMix, 100);
  s.CutUp = 0;
  ClickSpinner(s, inputs, 7, false);
  EXPECT_EQ(s.CutUp, 0);
}

// The cascade as the window runs it: the rule also clears the other setting, so a setting
// that disagrees with an unchanged box does not survive ShowSettings.
TEST(SettingsCascade, ConnectedForSureOffClearsSingleCriticalPathEvenWhenItsBoxIsOff) {
  GeneratorSettings s;
  SettingBoxes boxes;
  SetBoxChecked(boxes, s, SettingBox::SingleCriticalPath, false);
  s.ConnectedForSure = false;
  s.SingleCriticalPath = true;
  // No box changes state here, yet the cascade still clears the SingleCriticalPath setting.
  ShowSettingsOnBoxes(boxes, s);
  EXPECT_FALSE(s.ConnectedForSure);
  EXPECT_FALSE(s.SingleCriticalPath);
  EXPECT_FALSE(boxes[SettingBox::SingleCriticalPath]);
}

TEST_F(SettingsInputsTest, ShowSpinnerPositionsPutsEverySpinnerOnItsValue) {
  s.NumberOfNodes = 150;     // between two steps: the step below
  s.NumberOfEdges = 10'000;  // a step
  s.RateOfNegative = 5;
  s.RangeOfWeight = 10'000;
  s.Tightening = 999;
  s.Trunk = 12;
  s.CutUp = 3;
  s.NoMix = 0;
  inputs.position[1] = 20;
  inputs.position[2] = 22;
  ShowSpinnerPositions(s, inputs);
  // Index 0 is unused. 150 nodes and 999 tightening take the step below them, while 10,000 is a
  // step in its own right. The stale positions 20 and 22 are overwritten.
  const std::array<int32_t, 9> want = {0, 7, 13, 3, 13, 9, 12, 3, 0};
  EXPECT_EQ(inputs.position, want);
}

// A retrieval or a run changes the nodes and edges without the spinners being clicked; a field
// left with unreadable text must then change nothing, whatever the spinners showed before.
TEST_F(SettingsInputsTest, UnreadableTextAfterNewValuesLeavesNodesAndEdges) {
  for (const int32_t oldNodes : {2'000'000, 100'000}) {
    for (const SettingsField left : {SettingsField::NumberOfNodes, SettingsField::NumberOfEdges}) {
      inputs = SettingsInputs();
      // Leaving the node field first moves the spinners to positions far from the values set just
      // below.
      Leave(SettingsField::NumberOfNodes, std::to_string(oldNodes));
      s.NumberOfNodes = 100;
      s.NumberOfEdges = 2'000;
      ShowSpinnerPositions(s, inputs);
      // Only the left field is flagged, and the tie is not reapplied from the stale positions.
      const FieldMask shown = Leave(left, "");
      EXPECT_EQ(shown, Bit(left)) << oldNodes;
      EXPECT_EQ(s.NumberOfNodes, 100) << oldNodes;
      EXPECT_EQ(s.NumberOfEdges, 2'000) << oldNodes;
      EXPECT_EQ(inputs.position[1], 7) << oldNodes;
      EXPECT_EQ(inputs.position[2], 11) << oldNodes;
    }
  }
}

TEST_F(SettingsInputsTest, SeedField) {
  Leave(SettingsField::RandomSeed, "-2147483648");
  EXPECT_EQ(s.RandomSeed, INT32_MIN);
  Leave(SettingsField::RandomSeed, "2147483648");
  EXPECT_EQ(s.RandomSeed, INT32_MIN);

  // With a network on show, only a seed other than the network's own one releases the seed.
  state.result.TrialCount = 10;
  state.summary.seed = 77;
  SetBoxChecked(boxes, s, SettingBox::KeepRandomSeed, true);
  s.Trunk = 40;
  inputs.position[6] = 40;
  // Typing the network's own seed changes nothing but the seed field.
  FieldMask shown = Leave(SettingsField::RandomSeed, "77");
  EXPECT_EQ(shown, Bit(SettingsField::RandomSeed));
  EXPECT_TRUE(s.KeepRandomSeed);
  EXPECT_EQ(s.Trunk, 40);

  // A different seed unchecks KeepRandomSeed and its box. It also resets Trunk and its spinner to
  // 0 and flags Trunk for redisplay.
  shown = Leave(SettingsField::RandomSeed, "78");
  EXPECT_EQ(s.RandomSeed, 78);
  EXPECT_FALSE(s.KeepRandomSeed);
  EXPECT_FALSE(boxes[SettingBox::KeepRandomSeed]);
  EXPECT_EQ(s.Trunk, 0);
  EXPECT_EQ(inputs.position[6], 0);
  EXPECT_TRUE(shown & Bit(SettingsField::Trunk));

  // Without a network nothing else changes.
  state.result.TrialCount = 0;
  SetBoxChecked(boxes, s, SettingBox::KeepRandomSeed, true);
  s.Trunk = 5;
  Leave(SettingsField::RandomSeed, "1");
  EXPECT_TRUE(s.KeepRandomSeed);
  EXPECT_EQ(s.Trunk, 5);
}

}  // namespace
}  // namespace veskgen
