#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/batch/NameClashes.h"

namespace veskgen::batch {
namespace {

TEST(NameClashes, OutputPatternsThatCanGiveOneName) {
  const struct {
    const char* a;
    const char* b;
    bool meet;
  } cases[] = {
      {"a-{seed}.sch", "a-{i}.sch", true},
      {"a-{seed}.sch", "a-{i}.VeskS", false},         // the extensions differ
      {"a-{seed}.sch", "b-{i}.sch", false},           // the prefixes differ
      {"a{seed}.sch", "a-{i}.sch", true},             // a negative seed: "a-5.sch"
      {"a_{seed}.sch", "a-{i}.sch", false},           // "_" is no digit or sign
      {"x{seed}.sch", "x1{seed}.sch", true},          // seeds 12 and 2
      {"n-{cell}-{rep}.sch", "n-{seed}.sch", false},  // "1-2" is no seed
      {"{seed}.sch", "{cell}-{rep}.sch", false},      // a seed never holds a "-" after a digit
      {"out/{seed}.sch", "./out//{i}.sch", true},     // the same folder, written otherwise
      {"net.sch", "net-{i}.sch", true},               // a name without placeholders takes "-{seed}"
      {"net.sch", "net.VeskS", false},
      {"n{i}.sch", "n{cell}{rep}.sch", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputPatternsCanMeet(c.a, c.b, 4), c.meet) << c.a << " against " << c.b;
}

// Under --require the seed kept is known only once made: a name carrying it is refused before
// anything is made unless no other name and no other instance's candidate can give it.
TEST(NameClashes, NamesCarryingASeedKeptLater) {
  const InstanceSet oneCell({}, 4);
  const InstanceSet twoCells({{"NumberOfNodes", {"100", "200"}}}, 2);
  const struct {
    const char* what;
    const InstanceSet& set;
    std::vector<std::string> patterns;
    std::optional<int32_t> seedOption;
    std::vector<int32_t> keptSeeds;  // per cell, the RandomSeed kept; none: clock seeds
    int32_t candidates;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {"{i} beside {seed}",
       oneCell,
       {"a-{i}.sch", "a-{seed}.sch"},
       3,
       {},
       100,
       "may name the same file"},
      {"set apart by a prefix", oneCell, {"a-{i}.sch", "b-{seed}.sch"}, 3, {}, 100, ""},
      {"clock seeds",
       oneCell,
       {"a-{i}.sch", "a-{seed}.sch"},
       std::nullopt,
       {},
       1,
       "may name the same file"},
      {"cells sharing their seeds",
       twoCells,
       {"b-{seed}.sch"},
       std::nullopt,
       {5, 5},
       100,
       "cells 1 and 2 draw their candidates from the same seeds"},
      {"cells whose candidates overlap",
       twoCells,
       {"b-{seed}.sch"},
       std::nullopt,
       {5, 204},
       100,
       "cells 1 and 2"},
      {"cells far enough apart", twoCells, {"b-{seed}.sch"}, std::nullopt, {5, 205}, 100, ""},
      {"cells apart across the wrap",
       twoCells,
       {"b-{seed}.sch"},
       std::nullopt,
       {-100, 100},
       100,
       ""},
      {"one seed, each instance its own candidates", twoCells, {"b-{seed}.sch"}, 9, {}, 100, ""},
      {"more candidates than seeds",
       oneCell,
       {"b-{seed}.sch"},
       9,
       {},
       1'073'741'825,
       "draw from 2^32 seeds"},
      {"no name carries the seed", twoCells, {"b-{i}.sch"}, std::nullopt, {5, 5}, 100, ""},
  };
  for (const auto& c : cases) {
    const auto seedOf = [&](const InstancePlace& place) -> std::optional<int32_t> {
      if (c.seedOption) return static_cast<int32_t>(*c.seedOption + place.instance - 1);
      if (c.keptSeeds.empty()) return std::nullopt;
      return static_cast<int32_t>(c.keptSeeds[place.cell - 1] + place.replicate - 1);
    };
    const std::string error = NameClashError(c.set, c.patterns, c.seedOption, seedOf, c.candidates);
    if (*c.refusal == '\0')
      EXPECT_EQ(error, "") << c.what;
    else
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace veskgen::batch
