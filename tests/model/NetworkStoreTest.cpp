/*
 * Checks that a NetworkStore starts with every table zeroed, up to and including the index equal
 * to its capacity. It also checks that UseNodes keeps the largest count asked for, clamped to the
 * capacity, and that ClearSuccessors and CopySuccessorsToWeights reach every entry up to that
 * largest count, not only the latest request.
 */
#include <gtest/gtest.h>

#include "model/NetworkStore.h"

namespace veskgen {
namespace {

TEST(NetworkStore, StartsZeroAndClearsWhatNetworksUsed) {
  NetworkStore store(5'000);
  EXPECT_EQ(store.UsedNodes(), 0);
  // Ids 0 and 5'000 are both valid indices, so every table holds the capacity plus one entries.
  for (const int32_t v : {0, 1, 4'999, 5'000}) {
    EXPECT_EQ(store.Successors[v].Count, 0) << v;
    EXPECT_EQ(store.Weights[v].Weight[15], 0) << v;
    EXPECT_EQ(store.Potentials[v].Late, 0) << v;
    EXPECT_EQ(store.Layout[v].Row, 0) << v;
    EXPECT_EQ(store.SuccessorCount[v], 0) << v;
    EXPECT_EQ(store.Work[NetworkStore::kWorkLists - 1][v], 0) << v;
  }
  // A large network, then a small one: the clear still covers the large one's entries.
  store.UseNodes(3'000);
  // UsedNodes keeps the larger of the requests, 3'000 after 40, so the clear below reaches entry
  // 3'000.
  store.UseNodes(40);
  EXPECT_EQ(store.UsedNodes(), 3'000);
  store.Successors[3'000] = {1, {7}};
  store.Successors[40].Slot[15] = -2;
  ClearSuccessors(store);
  EXPECT_EQ(store.Successors[3'000].Count, 0);
  EXPECT_EQ(store.Successors[3'000].Slot[0], 0);
  EXPECT_EQ(store.Successors[40].Slot[15], 0);
  store.UseNodes(9'999);  // kept within the capacity
  EXPECT_EQ(store.UsedNodes(), 5'000);
}

TEST(NetworkStore, CopySuccessorsToWeightsCoversEveryUsedEntry) {
  NetworkStore store(10);
  store.UseNodes(10);
  // Entry 10 is still copied although only 3 nodes were asked for last; the successor Count goes
  // to Duration and the slots go to Weight.
  store.UseNodes(3);
  store.Successors[10] = {2, {-3, 4}};
  store.Successors[0].Count = 1;
  CopySuccessorsToWeights(store);
  EXPECT_EQ(store.Weights[10].Duration, 2);
  EXPECT_EQ(store.Weights[10].Weight[0], -3);
  EXPECT_EQ(store.Weights[10].Weight[1], 4);
  EXPECT_EQ(store.Weights[0].Duration, 1);
}

}  // namespace
}  // namespace veskgen
