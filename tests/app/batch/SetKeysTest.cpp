/*
 * Tests the --set keys. ApplySetKey checks a value against its key's range and stores it,
 * SetKeyText writes it back in the form the files use, and SetKeyOff tells whether a key leaves
 * the files as if it were absent. Further functions turn a density into a relation count, check
 * the value lists of a whole design and word the density note. Each check starts from a fresh
 * SetKeyValues, so defaults fill every key that was not applied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch/SetKeys.h"

namespace veskgen::batch {
namespace {

// Accepted numbers are rewritten in plain decimal form ("+4" to "4", "0.50" to "0.5", ".25" to
// "0.25"). Hex, a comma, nan, "-0", an exponent, a trailing point, more than 9 decimals and values
// outside the key's range are refused.
TEST(SetKeys, ValuesCheckedAndWrittenAsUsed) {
  const struct {
    const char* key;
    const char* value;
    bool accepted;
    const char* written;  // when accepted
  } cases[] = {
      {"Resources", "0", true, "0"},
      {"Resources", "100", true, "100"},
      {"Resources", "+4", true, "4"},
      {"Resources", "101", false, ""},
      {"Resources", "-1", false, ""},
      {"Resources", "4.0", false, ""},
      {"Resources", "0x4", false, ""},
      {"ResourceFactor", "0.50", true, "0.5"},
      {"ResourceFactor", "1", true, "1"},
      {"ResourceFactor", ".25", true, "0.25"},
      {"ResourceFactor", "1.01", false, ""},
      {"ResourceFactor", "0,5", false, ""},
      {"ResourceFactor", "nan", false, ""},
      {"ResourceFactor", "-0", false, ""},
      {"ResourceFactor", "0.000001", true, "0.000001"},  // not 1e-06, which --set refuses
      {"ResourceStrength", "0.00000000000000000000001", true, "0.00000000000000000000001"},
      {"ResourceStrength", "0", true, "0"},
      {"ResourceStrength", "1e-1", false, ""},
      {"DemandMin", "1", true, "1"},
      {"DemandMin", "0", false, ""},
      {"DemandMax", "1000000", true, "1000000"},
      {"DemandMax", "1000001", false, ""},
      {"RelationsPerNode", "2", true, "2"},
      {"RelationsPerNode", "2.50", true, "2.5"},
      {"RelationsPerNode", "0.01", true, "0.01"},
      {"RelationsPerNode", "16", true, "16"},
      {"RelationsPerNode", "16.000000001", false, ""},
      {"RelationsPerNode", "0.009999999", false, ""},
      {"RelationsPerNode", "1.0000000001", false, ""},  // more than 9 decimals
      {"RelationsPerNode", "0", false, ""},
      {"RelationsPerNode", "2.", false, ""},
      {"RelationsPerNode", "-2", false, ""},
      {"CycleShare", "0.45", true, "0.45"},
      {"CycleShare", "1.5", false, ""},
      {"CycleSize", "2", true, "2"},
      {"CycleSize", "1", false, ""},
      {"CycleSize", "9.5", false, ""},
      {"CycleTightness", "1", true, "1"},
      {"CycleTightness", "-0.5", false, ""},
      {"CycleMaxLags", "0.8", true, "0.8"},
      {"CycleMaxLags", "16", true, "16"},
      {"CycleMaxLags", "16.5", false, ""},
      {"ResourceUse", "each", true, "each"},
      {"ResourceUse", "fixed", true, "fixed"},
      {"ResourceUse", "Each", false, ""},
      {"ResourceUse", "", false, ""},
      {"DurationMax", "15", true, "15"},
      {"DurationMax", "0", false, ""},
      {"DurationMin", "0", true, ""},  // written only beside a DurationMax
      {"LagMax", "1000000", true, "1000000"},
      {"LagMax", "1000001", false, ""},
      {"LagMin", "3", true, ""},
      {"FinishStartShare", "1", true, "1"},
      {"ZeroLagShare", "0.15", true, "0.15"},
      {"ZeroLagShare", "2", false, ""},
      {"NumberOfNodes", "100", false, ""},  // a settings key, no set key
  };
  for (const auto& c : cases) {
    SetKeyValues values;
    EXPECT_EQ(ApplySetKey(values, c.key, c.value), c.accepted) << c.key << "=" << c.value;
    // Only accepted values have a written form to compare.
    if (c.accepted) {
      EXPECT_EQ(SetKeyText(values, c.key), c.written) << c.key << "=" << c.value;
    }
  }
}

TEST(SetKeys, DefaultsAsWritten) {
  const SetKeyValues values;
  std::vector<std::string> written;
  for (std::string_view key : SetKeyNames()) written.push_back(SetKeyText(values, key));
  // There is one text per key in SetKeyNames order, and keys without a default value write an
  // empty text.
  EXPECT_EQ(written, (std::vector<std::string>{"0", "0.5", "0.5", "1", "10", "", "0", "5", "0.5",
                                               "0", "fixed", "", "", "0", "0", "", ""}));
  // At their defaults the keys after CycleTightness leave every file as without them (left out
  // of the .json and .dzn); given, they do not.
  for (std::string_view key : SetKeyNames()) {
    // The later keys are picked by name; CycleShare also ends with Share but belongs to the cycle
    // keys before them, so it is excluded below.
    const bool later = key == "CycleMaxLags" || key == "ResourceUse" ||
                       key.starts_with("Duration") || key.ends_with("Share") ||
                       key.starts_with("Lag");
    EXPECT_EQ(SetKeyOff(values, key), later && key != "CycleShare") << key;
  }
  // Each later key that is given a value no longer counts as off.
  SetKeyValues given;
  for (const auto& [key, value] :
       {std::pair{"CycleMaxLags", "0.8"}, {"ResourceUse", "each"}, {"DurationMax", "9"},
        {"FinishStartShare", "0.5"}, {"ZeroLagShare", "0.1"}, {"LagMax", "30"}}) {
    ASSERT_TRUE(ApplySetKey(given, key, value));
    EXPECT_FALSE(SetKeyOff(given, key)) << key;
  }
  // When only DurationMax and LagMax are given, the matching minimum is written as 1; on its own
  // (see DurationMin and LagMin above) it writes nothing.
  EXPECT_EQ(SetKeyText(given, "DurationMin"), "1");
  EXPECT_EQ(SetKeyText(given, "LagMin"), "1");
  EXPECT_EQ(AcceptedSetKeyValues("ResourceUse"), "fixed or each");
}

// RelationsForDensity multiplies the node count by the density taken as a decimal and rounds half
// to even, so 0.015 x 10100 is exactly 151.5 and becomes 152. The result is held between 1 and
// 10,000,000.
TEST(SetKeys, RelationsPerNodeRoundsHalfToEvenWithinTheRange) {
  const struct {
    const char* density;
    int32_t nodes;
    int32_t relations;
  } cases[] = {
      {"2", 1000, 2000},
      {"1.5", 1001, 1502},          // 1501.5 to even
      {"2.5", 101, 252},            // 252.5 to even
      {"2.5", 103, 258},            // 257.5 to even
      {"0.015", 10100, 152},        // 151.5, which a binary 0.015 would round down
      {"0.01", 100, 1},             // exactly the least
      {"0.01", 2, 1},               // 0.02, raised to the least
      {"0.5", 5, 2},                // 2.5 to even
      {"16", 2000000, 10000000},    // 32,000,000, cut to the largest
      {"1.333333333", 3000, 4000},  // 3999.999999
  };
  for (const auto& c : cases) {
    SetKeyValues values;
    ASSERT_TRUE(ApplySetKey(values, "RelationsPerNode", c.density));
    EXPECT_EQ(RelationsForDensity(values, c.nodes), c.relations) << c.density << " x " << c.nodes;
  }
}

// SetKeysDesignError takes the value lists of a whole design and returns an empty string or the
// reason. RelationsPerNode and NumberOfEdges exclude each other, and any DemandMin value above any
// DemandMax value is refused, with DemandMax 10 when it is not listed. Equal bounds pass, and
// DurationMin or LagMin needs the matching maximum to be listed.
TEST(SetKeys, DesignsThatDoNotFitTogetherAreRefused) {
  using Lists = std::vector<SettingList>;
  const struct {
    Lists lists;
    const char* says;  // empty: accepted
  } cases[] = {
      {{{"RelationsPerNode", {"2"}}, {"NumberOfEdges", {"500"}}}, "use one of them"},
      {{{"NumberOfEdges", {"500"}}, {"RelationsPerNode", {"2", "3"}}}, "use one of them"},
      {{{"RelationsPerNode", {"2", "3"}}, {"NumberOfNodes", {"100", "200"}}}, ""},
      {{{"DemandMin", {"20"}}}, "DemandMin 20 is above DemandMax 10"},
      {{{"DemandMax", {"5", "50"}}, {"DemandMin", {"1", "8"}}}, "DemandMin 8 is above DemandMax 5"},
      {{{"DemandMax", {"8", "50"}}, {"DemandMin", {"1", "8"}}}, ""},
      {{{"DemandMax", {"1"}}}, ""},
      {{{"DurationMin", {"5"}}}, "--set DurationMin needs --set DurationMax"},
      {{{"LagMin", {"2"}}}, "--set LagMin needs --set LagMax"},
      {{{"DurationMax", {"15", "4"}}, {"DurationMin", {"5"}}}, "DurationMin 5 is above DurationMax 4"},
      {{{"LagMax", {"30"}}, {"LagMin", {"0", "30"}}}, ""},
      {{{"DurationMax", {"3"}}}, ""},
  };
  for (const auto& c : cases) {
    const std::string error = SetKeysDesignError(c.lists);
    // An empty says marks a design that must be accepted.
    if (std::string(c.says).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST(SetKeys, DensityNoteNamesTheCellAndTheLeastDensity) {
  // The least density is the relations made over the node count: 1757 made for 1000 nodes gives
  // 1.757.
  EXPECT_EQ(DensityNote(2, 1000, 1000, 1757),
            "cell 2: 1757 relations made where 1000 were asked for (the spanning and closing "
            "relations come first); at these settings the least density is about 1.757 "
            "relations per node");
}

}  // namespace
}  // namespace veskgen::batch
