// The lines the indicators window lists, and the measuring job: on its own thread and on the
// caller's it finds what MeasureNetwork finds, and an abort ends it incomplete.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "app/NetworkMeasuring.h"
#include "model/ModelState.h"
#include "support/GeneratedRun.h"

namespace veskgen {
namespace {

// The measure lines are keyed by label. A repeated label would keep only its last value.
std::map<std::string, std::string> Table(const NetworkMeasures& m,
                                         const std::string& runPositiveLoop) {
  std::map<std::string, std::string> table;
  for (const MeasureLine& line : MeasureLines(m, runPositiveLoop)) table[line.label] = line.value;
  return table;
}

// The values are chosen to exercise digit grouping (millions and thousands), six-decimal rounding
// (1/3 and 0.0123456789) and a zero measure.
NetworkMeasures Sample() {
  NetworkMeasures m;
  m.complete = true;
  m.nodes = 2'000'000;
  m.relations = 10'000'000;
  m.levels = 1234;
  m.cnc = 5.0;
  m.os = 0.0123456789;
  m.i2Sp = 0.25;
  m.i3Ad = 1.0 / 3.0;
  m.i4Sa = 0;
  m.i5La = 0.5;
  m.i6Tf = 0.125;
  m.cycleComponents = 3;
  m.largestCycleComponent = 17;
  m.nodesInCycles = 0.0000256;
  return m;
}

TEST(MeasureLines, SampledExactAndCyclicNetworks) {
  NetworkMeasures sampled = Sample();
  sampled.osHalfwidth = 0.0106;
  auto t = Table(sampled, "Pos.loop suspected");
  // Counts group their digits with a narrow no-break space: a "." is only a decimal mark.
  EXPECT_EQ(t["nodes"], "2\u202F000\u202F000");
  EXPECT_EQ(t["relations"], "10\u202F000\u202F000");
  EXPECT_EQ(t["levels"], "1\u202F234");
  EXPECT_EQ(t["cnc"], "5.000000");
  // With a nonzero half-width, the order strength is shown rounded to six decimals with its
  // half-width and marked as sampled.
  EXPECT_EQ(t["os"], "0.012346 \xC2\xB1 0.010600 (sampled)");
  // When ncKnown is unset, nc shows the placeholder string used for missing measures.
  EXPECT_EQ(t["nc"], "\xE2\x80\x93");
  EXPECT_EQ(t["i3_ad"], "0.333333");
  EXPECT_EQ(t["i4_sa"], "0.000000");
  EXPECT_EQ(t["i6_tf"], "0.125000");
  EXPECT_EQ(t["cycle_components"], "3");
  EXPECT_EQ(t["largest_cycle_component"], "17");
  EXPECT_EQ(t["nodes_in_cycles"], "0.000026");
  EXPECT_EQ(t["positive_cycle"], "no");
  EXPECT_EQ(t["run's pos.loop"], "Pos.loop suspected");
  EXPECT_EQ(MeasureLines(sampled, "").front().label, "nodes");
  // The list starts with nodes and has 16 lines even when the run's pos.loop text is empty.
  EXPECT_EQ(MeasureLines(sampled, "").size(), 16u);

  NetworkMeasures exact = Sample();
  exact.ncKnown = true;
  exact.nc = 1.5;
  exact.positiveCycle = true;
  t = Table(exact, "No pos.loop");
  // Without a half-width the same value is marked exact.
  EXPECT_EQ(t["os"], "0.012346 (exact)");
  EXPECT_EQ(t["nc"], "1.500000");
  EXPECT_EQ(t["positive_cycle"], "yes \xE2\x80\x94 no start times satisfy every relation");
  EXPECT_EQ(t["run's pos.loop"], "No pos.loop");

  // Ordinary relations closing a cycle: the order measures do not exist.
  NetworkMeasures cyclic = Sample();
  // When minimumLagAcyclic is false, every order-based measure shows the placeholder, even though
  // ncKnown is true and the other counts are still shown.
  cyclic.minimumLagAcyclic = false;
  cyclic.ncKnown = true;
  t = Table(cyclic, "Pos.loop not checked");
  for (const char* label : {"levels", "os", "nc", "i2_sp", "i3_ad", "i4_sa", "i5_la", "i6_tf"})
    EXPECT_EQ(t[label], "\xE2\x80\x93") << label;
  EXPECT_EQ(t["cnc"], "5.000000");
  EXPECT_EQ(t["cycle_components"], "3");
}

TEST(MeasureLines, CountText) {
  for (auto [value, text] : {std::pair<int64_t, const char*>{0, "0"},
                             {999, "999"},
                             {1'000, "1\u202F000"},
                             {123'456, "123\u202F456"},
                             {-1'234'567, "-1\u202F234\u202F567"}})
    EXPECT_EQ(CountText(value), text) << value;
}

TEST(MeasureLines, ProgressText) {
  EXPECT_EQ(MeasuringProgressText(42.04, "order strength"),
            "Measuring ... 42.0 %  (order strength)");
  // With an empty stage name, the parenthesised part is left out.
  EXPECT_EQ(MeasuringProgressText(0, ""), "Measuring ... 0.0 %");
}

class MeasuringJobTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::MakeRun(s, 3'000, 9'000, 11); }
  MeasureOptions Options() const {
    MeasureOptions o;
    o.seed = 11;
    // Sampled, so that the seed and the sample's stream take part.
    o.exactOrderStrengthNodes = 1'000;
    o.orderStrengthSample = 500;
    return o;
  }
  // Doubles are compared exactly: with the same seed the threaded, caller-thread and direct runs
  // must give identical results.
  static void ExpectSame(const NetworkMeasures& a, const NetworkMeasures& b) {
    EXPECT_TRUE(a.complete && b.complete);
    EXPECT_EQ(a.nodes, b.nodes);
    EXPECT_EQ(a.relations, b.relations);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.cnc, b.cnc);
    EXPECT_EQ(a.os, b.os);
    EXPECT_EQ(a.osHalfwidth, b.osHalfwidth);
    EXPECT_EQ(a.i2Sp, b.i2Sp);
    EXPECT_EQ(a.i6Tf, b.i6Tf);
    EXPECT_EQ(a.cycleComponents, b.cycleComponents);
    EXPECT_EQ(a.positiveCycle, b.positiveCycle);
  }
  ModelState s{5'000};
};

TEST_F(MeasuringJobTest, OwnThreadAndCallerFindWhatMeasureNetworkFinds) {
  const NetworkMeasures direct = MeasureNetwork(s.store, s.N(), Options());
  ASSERT_TRUE(direct.complete);
  // A positive half-width confirms that the direct result was in fact sampled.
  ASSERT_GT(direct.osHalfwidth, 0);

  MeasuringJob job;
  ASSERT_TRUE(job.Start(s.store, s.N(), Options()));
  EXPECT_FALSE(job.Start(s.store, s.N(), Options()));  // one measuring at a time
  const NetworkMeasures threaded = job.Join();
  EXPECT_TRUE(job.Finished());
  EXPECT_FALSE(job.Running());
  ExpectSame(threaded, direct);
  EXPECT_DOUBLE_EQ(job.CurrentProgress().percent, 100.0);

  int pumps = 0;
  MeasureOptions slow = Options();
  // Polls slower than the pump's 40 ms: every poll after the first pumps.
  slow.abortRequested = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(45));
    return false;
  };
  // With the 45 ms polls, the job on the caller's thread has to call the pump. The same results
  // must come back with pumps above zero.
  const NetworkMeasures here = job.MeasureHere(s.store, s.N(), slow, [&] { ++pumps; });
  ExpectSame(here, direct);
  EXPECT_GT(pumps, 0);
}

TEST_F(MeasuringJobTest, AbortEndsTheMeasuringIncomplete) {
  // The measuring is held at its first poll until the abort is requested.
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  MeasureOptions options = Options();
  // The first poll sets held and then spins until release. This keeps the measuring unfinished
  // while the abort is requested.
  options.abortRequested = [&] {
    held = true;
    while (!release) std::this_thread::yield();
    return false;
  };
  MeasuringJob job;
  ASSERT_TRUE(job.Start(s.store, s.N(), options));
  while (!held) std::this_thread::yield();
  EXPECT_FALSE(job.Finished());
  job.RequestAbort();
  release = true;
  // The poll itself returns false, so the incomplete result can only come from RequestAbort.
  EXPECT_FALSE(job.Join().complete);

  // A new measuring starts without the old abort.
  ASSERT_TRUE(job.Start(s.store, s.N(), Options()));
  EXPECT_TRUE(job.Join().complete);

  // On the caller's thread, an abort requested from the pump.
  MeasureOptions slow = Options();
  slow.abortRequested = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(45));
    return false;
  };
  // The pump requests the abort from inside MeasureHere, and the measuring on the caller's thread
  // must notice it and stop incomplete.
  EXPECT_FALSE(job.MeasureHere(s.store, s.N(), slow, [&] { job.RequestAbort(); }).complete);
}

// The job is destroyed as soon as its first poll has run. Reaching SUCCEED shows the destructor
// stopped and waited for the measuring without hanging or ending the process.
TEST_F(MeasuringJobTest, DestroyingAJobStillRunningAbortsAndJoins) {
  std::atomic<bool> held{false};
  MeasureOptions options = Options();
  options.abortRequested = [&] {
    held = true;
    return false;
  };
  {
    MeasuringJob job;
    ASSERT_TRUE(job.Start(s.store, s.N(), options));
    while (!held) std::this_thread::yield();
  }
  SUCCEED();
}

}  // namespace
}  // namespace veskgen
