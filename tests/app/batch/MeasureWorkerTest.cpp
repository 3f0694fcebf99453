#include <gtest/gtest.h>

#include <vector>

#include "analysis/NetworkMeasures.h"
#include "app/batch/MeasureWorker.h"
#include "model/ModelState.h"
#include "support/GeneratedRun.h"

namespace veskgen::batch {
namespace {

void ExpectSame(const NetworkMeasures& a, const NetworkMeasures& b) {
  EXPECT_EQ(a.complete, b.complete);
  EXPECT_EQ(a.relations, b.relations);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_EQ(a.os, b.os);
  EXPECT_EQ(a.nc, b.nc);
  EXPECT_EQ(a.i6Tf, b.i6Tf);
  EXPECT_EQ(a.cycleComponents, b.cycleComponents);
  EXPECT_EQ(a.positiveCycle, b.positiveCycle);
}

// Networks measured in turn on the worker give what measuring them here gives, each its own;
// a worker left with a network under way ends cleanly (the sanitizers watch it).
TEST(MeasureWorker, EachNetworkInTurnAsMeasuredHere) {
  ModelState s(300);
  MeasureWorker worker;
  for (int32_t seed = 1; seed <= 20; ++seed) {
    testing::MakeRun(s, 100 + 10 * seed, 500, seed);
    MeasureOptions options;
    options.seed = static_cast<uint32_t>(seed);
    const NetworkMeasures here = MeasureNetwork(s.store, s.N(), options);
    worker.Start(s.store, s.N(), options);
    const NetworkMeasures there = worker.Wait();
    SCOPED_TRACE(seed);
    ExpectSame(there, here);
    EXPECT_EQ(worker.Wait().levels, here.levels);  // waiting again keeps them
  }
  MeasureWorker left;
  left.Start(s.store, s.N(), {});
}

TEST(MeasureWorker, AStopEndsTheMeasuringIncomplete) {
  ModelState s(300);
  testing::MakeRun(s, 300, 1500, 9);
  MeasureOptions options;
  options.abortRequested = [] { return true; };
  MeasureWorker worker;
  worker.Start(s.store, s.N(), options);
  EXPECT_FALSE(worker.Wait().complete);
}

}  // namespace
}  // namespace veskgen::batch
