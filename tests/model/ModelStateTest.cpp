/*
 * Checks that ResetToDefaults clears the store's successor entries, sets settings back to their
 * defaults, calls the resetViewState hook and leaves the distribution alone.
 */
#include <gtest/gtest.h>

#include "model/ModelState.h"

namespace veskgen {
namespace {

TEST(ModelState, ResetToDefaults) {
  ModelState state(200);
  state.store.UseNodes(200);
  state.store.Successors[5].Count = 3;
  // Node 200, the last in use, shows that the clearing reaches the end of the store.
  state.store.Successors[200].Slot[15] = 7;
  state.settings.NumberOfNodes = 555;
  state.settings.ConnectedForSure = false;
  state.settings.SingleCriticalPath = false;
  state.settings.NoMix = 3;
  state.random.Seed = 4242;
  state.distribution.P1 = 7;
  bool viewsReset = false;
  state.resetViewState = [&] { viewsReset = true; };
  ResetToDefaults(state);
  EXPECT_EQ(state.store.Successors[5].Count, 0);
  EXPECT_EQ(state.store.Successors[200].Slot[15], 0);
  EXPECT_EQ(state.settings.NumberOfNodes, 100'000);
  EXPECT_TRUE(state.settings.ConnectedForSure);
  EXPECT_TRUE(state.settings.SingleCriticalPath);
  EXPECT_EQ(state.settings.NoMix, 100);
  // The reset takes its RandomSeed from the seed that random holds.
  EXPECT_EQ(state.settings.RandomSeed, 4242);
  EXPECT_EQ(state.distribution.P1, 7);  // the distribution is not the reset's
  EXPECT_TRUE(viewsReset);
}

}  // namespace
}  // namespace veskgen
