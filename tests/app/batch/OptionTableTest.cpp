#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/batch/OptionTable.h"
#include "app/batch/SetKeys.h"

namespace veskgen::batch {
namespace {

// Every row carries what --help, the man page and the completions are made from, so that a
// row added without its texts, or a name given twice, fails here rather than in a shell.
TEST(OptionTable, EveryRowIsComplete) {
  std::set<std::string_view> names;
  int32_t operands = 0;
  for (const OptionRow& row : OptionRows()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_FALSE(row.help.empty());
    EXPECT_FALSE(row.manual.empty());
    if (row.IsOperand()) {
      ++operands;
      continue;
    }
    EXPECT_FALSE(row.summary.empty());
    EXPECT_NE(row.apply, nullptr);
    EXPECT_TRUE(names.insert(row.name).second);
    if (!row.alias.empty()) {
      EXPECT_TRUE(names.insert(row.alias).second);
    }
    EXPECT_EQ(FindOption(row.name), &row);
    if (!row.IsFlag() && !row.IsInteger()) {
      EXPECT_FALSE(row.needs.empty());
    }
    if (!row.defaultValue.empty()) {
      EXPECT_TRUE(row.IsInteger());
    }
  }
  EXPECT_EQ(operands, 1);
  EXPECT_EQ(FindOption("SETTINGS"), nullptr);
  EXPECT_EQ(FindOption("-h"), FindOption("--help"));
  for (const SetKeyRow& row : SetKeyRows()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_FALSE(row.help.empty());
    EXPECT_FALSE(row.manual.empty());
    // Integers and choices keep an integer, shares and decimals a double.
    const bool integer = row.form == SetKeyForm::Integer || row.form == SetKeyForm::Choice;
    EXPECT_EQ(integer, row.integer != nullptr);
    EXPECT_EQ(row.form == SetKeyForm::Share || row.form == SetKeyForm::Decimal,
              row.share != nullptr);
    EXPECT_EQ(row.form == SetKeyForm::Choice, !row.words.empty());
  }
}

TEST(OptionTable, RangesAndDefaultsComeFromTheChecks) {
  EXPECT_EQ(NeedsText(*FindOption("--tries")), "--tries needs an integer from 1 to 1000000");
  EXPECT_EQ(NeedsText(*FindOption("-o")), "-o needs a file name");
  const SetKeyRow& resources = *FindSetKey("Resources");
  EXPECT_EQ(SetKeyRange(resources), "0..100");
  EXPECT_EQ(SetKeyDefault(resources), "0");
  EXPECT_EQ(AcceptedSetKeyValues("Resources"), "an integer from 0 to 100");
  EXPECT_EQ(SetKeyDefault(*FindSetKey("ResourceFactor")), "0.5");
  EXPECT_EQ(SetKeyDefault(*FindSetKey("RelationsPerNode")), "");
  EXPECT_EQ(OutputExtensions(), "Vesk VeskX VeskTXT MPPTXT MFW VeskS sch json dzn");
}

}  // namespace
}  // namespace veskgen::batch
