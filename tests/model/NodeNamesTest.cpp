/*
 * Checks how node ids become names. NameWidthFor picks a letter width for a node count, NodeName
 * writes an id as letters, and NodeNameLength must match the length of that name. GroupThousands
 * and Grouped put a dot between each group of three digits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/NodeNames.h"

namespace veskgen {
namespace {

TEST(NodeNames, WidthsAndNames) {
  // The width is at least 3 and is the smallest with 26^width above the count: 17'576 = 26^3 needs
  // 4, and 456'976 = 26^4 needs 5.
  for (auto [n, w] :
       {std::pair{100, 3}, {17'575, 3}, {17'576, 4}, {456'975, 4}, {456'976, 5}, {2'000'000, 5}})
    EXPECT_EQ(NameWidthFor(n), w) << n;
  struct Case {
    int32_t width, id;
    const char* name;
  };
  // The id less one is written in base 26 with A as 0, padded with A to the width: id 27 gives 26
  // = 1·26 + 0, so ABA. Ids 0 and below give all A, width 0 still writes one letter, and width 9
  // pads only to 5.
  for (auto c : {Case{3, 1, "AAA"},
                 {3, 2, "AAB"},
                 {3, 26, "AAZ"},
                 {3, 27, "ABA"},
                 {3, 17'576, "ZZZ"},
                 {3, 17'577, "BAAA"},
                 {4, 1, "AAAA"},
                 {4, 17'577, "BAAA"},
                 {3, 0, "AAA"},
                 {3, -7, "AAA"},
                 {0, 1, "A"},
                 {0, 27, "BA"},
                 {9, 1, "AAAAA"},
                 {5, 2'000'000, "EJUPB"},
                 {3, 2'147'483'647, "GYTISYW"}}) {
    EXPECT_EQ(NodeName(c.width, c.id), c.name) << c.width << " " << c.id;
    // Write and Count take their names from one rule.
    EXPECT_EQ(NodeNameLength(c.width, c.id), static_cast<int32_t>(std::strlen(c.name)))
        << c.width << " " << c.id;
  }
}

TEST(NodeNames, GroupThousands) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A leading minus is not counted as a digit, so -123 stays whole and -1234 becomes -1.234.
  for (auto c : {Case{"1234567", "1.234.567"},
                 {"123", "123"},
                 {"-123", "-123"},
                 {"-1234", "-1.234"},
                 {"-123456", "-123.456"},
                 {"0", "0"},
                 {"1000", "1.000"},
                 {"-100", "-100"},
                 {"-1000", "-1.000"},
                 {"100000", "100.000"},
                 {"", ""}})
    EXPECT_EQ(GroupThousands(c.in), c.out) << c.in;
  EXPECT_EQ(Grouped(-9'223'372'036'854'775'807LL - 1), "-9.223.372.036.854.775.808");
}

}  // namespace
}  // namespace veskgen
