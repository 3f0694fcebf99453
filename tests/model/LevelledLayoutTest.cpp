#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Generator.h"
#include "model/LevelledLayout.h"
#include "model/ModelState.h"
#include "support/PlacedNetwork.h"

namespace veskgen {
namespace {

using testing::PlacedNetwork;

TEST(LevelledLayout, RealignLevelsForEachAlignment) {
  // Level 0 holds rows 3..4, level 1 rows 2..6 (the widest, P = 5), level 2 row 5.
  PlacedNetwork net(8);
  net.Place(1, 0, 3).Place(2, 0, 4);
  for (int32_t v = 3; v <= 7; ++v) net.Place(v, 1, v - 1);
  net.Place(8, 2, 5);
  net.s.store.Layout[0] = {2, 5};
  struct Case {
    LevelAlignment mode;
    std::vector<int32_t> rows;
  };
  for (const auto& c : {Case{LevelAlignment::Top, {1, 2, 1, 2, 3, 4, 5, 1}},
                        Case{LevelAlignment::Centre, {2, 3, 1, 2, 3, 4, 5, 3}},
                        Case{LevelAlignment::Bottom, {4, 5, 1, 2, 3, 4, 5, 5}}}) {
    net.s.alignMode = c.mode;
    RealignLevels(net.s);
    for (int32_t v = 1; v <= 8; ++v) {
      EXPECT_EQ(net.s.store.Layout[v].Row, c.rows[v - 1])
          << "mode " << static_cast<int>(c.mode) << " node " << v;
      EXPECT_EQ(net.s.store.Layout[v].Level, v <= 2 ? 0 : v <= 7 ? 1 : 2);
    }
    EXPECT_EQ(net.s.store.Layout[0].Level, 2);
    EXPECT_EQ(net.s.store.Layout[0].Row, 5);
  }
}

// The graph view's realignment and the generator's layout follow one rule: realigning a made
// network gives the layout the generator makes with that alignment, and back again.
TEST(LevelledLayout, RealignmentMatchesTheGeneratorsLayout) {
  constexpr LevelAlignment kAll[] = {LevelAlignment::Top, LevelAlignment::Centre,
                                     LevelAlignment::Bottom};
  const auto generate = [](LevelAlignment alignment) {
    auto s = std::make_unique<ModelState>(3'000);
    ResetToDefaults(*s);
    s->settings.NumberOfNodes = 2'500;
    s->settings.NumberOfEdges = 6'000;
    s->settings.NoMix = 60;  // the layout moves with the renumbered nodes
    s->settings.KeepRandomSeed = true;
    s->settings.RandomSeed = 4'321;
    s->alignMode = alignment;
    GenerateNetwork(*s);
    return s;
  };
  const auto rows = [](const ModelState& s) {
    std::vector<int32_t> r;
    for (int32_t v = 0; v <= s.N(); ++v) r.push_back(s.store.Layout[v].Row);
    return r;
  };
  std::vector<std::vector<int32_t>> made;
  for (LevelAlignment alignment : kAll) made.push_back(rows(*generate(alignment)));
  ASSERT_NE(made[0], made[2]);  // the network has levels of different widths
  for (size_t from = 0; from < 3; ++from) {
    const auto s = generate(kAll[from]);
    for (size_t to : {size_t{2}, size_t{0}, size_t{1}}) {
      s->alignMode = kAll[to];
      RealignLevels(*s);
      EXPECT_EQ(rows(*s), made[to]) << "from " << from << " to " << to;
    }
  }
}

}  // namespace
}  // namespace veskgen
