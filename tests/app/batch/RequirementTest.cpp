/*
 * Tests the parsing of NAME OP VALUE requirements and how they are judged against an instance's
 * figures. ParseRequirement returns an empty string on success or the reason it refused the text,
 * Satisfies judges one requirement, and FirstFailed walks a list in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/batch/Requirement.h"

namespace veskgen::batch {
namespace {

// Every case below is judged on these figures; nodes is never set, and nc is set but marked not
// known.
InstanceFigures Sample() {
  InstanceFigures figures;
  figures.Set(Figure::Relations, 250);
  figures.Set(Figure::ProjectEnd, 1200);
  // Both os cases pass although this value is below 0.5, so the comparison uses the figure as
  // written to six decimals.
  figures.Set(Figure::Os, 0.4999999);  // written 0.500000
  // Boolean figures are stored as 0 and 1 and compared with the words false and true.
  figures.Set(Figure::PositiveCycle, 0);
  figures.Set(Figure::PositiveLoopSuspected, 1);
  figures.Set(Figure::Nc, 0, false);
  return figures;
}

TEST(Requirement, ParsedAndEvaluatedOnFigures) {
  const struct {
    const char* text;
    bool passes;
  } cases[] = {
      {"positive_cycle = false", true},
      {"positive_cycle=false", true},
      {"positive_cycle != false", false},
      {"positive_loop_suspected = true", true},
      {"relations < 250", false},
      {"relations <= 250", true},
      {"relations>249.5", true},
      {"relations >= 251", false},
      {"relations = 250", true},
      {"relations != 250", false},
      {"  project_end  >=  +1.2e3 ", true},
      {"project_end > -5", true},
      {"os >= 0.5", true},  // as the manifest shows it
      {"os = 0.5", true},
      {"nc >= 0", false},  // not known: fails whatever the operator
      {"nc != 1", false},
      {"nodes = 0", false},  // never set, so not known
  };
  for (const auto& c : cases) {
    Requirement requirement;
    // An empty error means the text parsed, and the requirement keeps the text exactly as given,
    // blanks included.
    ASSERT_EQ(ParseRequirement(c.text, requirement), "") << c.text;
    EXPECT_EQ(Satisfies(requirement, Sample()), c.passes) << c.text;
    EXPECT_EQ(requirement.text, c.text);
  }
}

// Each refusal only has to contain the fragment in says; "==" is read as "=" followed by the value
// "= 5", which is why the number message appears.
TEST(Requirement, RefusedWithTheReason) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"relations", "NAME OP VALUE"},
      {"relations 5", "NAME OP VALUE"},
      {"= 5", "NAME OP VALUE"},
      {"relations <", "NAME OP VALUE"},
      {"relations ! 5", "NAME OP VALUE"},
      {"edges > 5", "unknown name \"edges\"; the names are nodes, relations,"},
      {"runtime_ms < 5", "unknown name"},
      {"relations == 5", "needs a decimal number, not \"= 5\""},
      {"relations > five", "needs a decimal number"},
      {"relations > 0x10", "needs a decimal number"},
      {"relations > inf", "needs a decimal number"},
      {"relations > 1 0", "needs a decimal number"},
      {"positive_cycle < true", "takes = or != only"},
      {"positive_cycle = 0", "takes true or false"},
      {"positive_cycle = TRUE", "takes true or false"},
  };
  for (const auto& c : cases) {
    Requirement requirement;
    const std::string error = ParseRequirement(c.text, requirement);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
  }
}

TEST(Requirement, FirstFailedNamesTheOneThatFails) {
  Requirement a, b;
  ASSERT_EQ(ParseRequirement("relations > 100", a), "");
  ASSERT_EQ(ParseRequirement("positive_loop_suspected = false", b), "");
  const Requirement both[] = {a, b};
  // Only the second requirement fails, because the sample has a suspected positive loop; a span of
  // the first alone passes, so nullptr comes back.
  EXPECT_EQ(FirstFailed(both, Sample())->text, "positive_loop_suspected = false");
  EXPECT_EQ(FirstFailed(std::span(both, 1), Sample()), nullptr);
}

}  // namespace
}  // namespace veskgen::batch
