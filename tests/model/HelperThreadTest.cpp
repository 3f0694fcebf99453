/*
 * Tests that UsableCores counts the CPUs in the calling thread's affinity mask and that
 * CapHelperThreads lowers the global helper thread rule's core count but never raises it.
 * AffinityGuard saves the mask on construction and puts it back on destruction, so narrowing the
 * mask to one CPU does not outlast the test. The second test saves and restores helperThreads by
 * hand.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include "model/HelperThread.h"

namespace veskgen {
namespace {

// The mask of the calling thread, as taskset sets it for a process, set for the test's span.
class AffinityGuard {
 public:
  // Pid 0 selects the calling thread.
  AffinityGuard() { ::sched_getaffinity(0, sizeof saved_, &saved_); }
  ~AffinityGuard() { ::sched_setaffinity(0, sizeof saved_, &saved_); }
  AffinityGuard(const AffinityGuard&) = delete;
  AffinityGuard& operator=(const AffinityGuard&) = delete;
  const cpu_set_t& saved() const { return saved_; }

 private:
  cpu_set_t saved_{};
};

TEST(UsableCoresTest, CountsTheCpusOfTheAffinityMask) {
  AffinityGuard guard;
  const int allowed = CPU_COUNT(&guard.saved());
  EXPECT_EQ(UsableCores(), allowed);
  // Take the lowest CPU the saved mask allows, so the one-CPU mask is one this thread may run on.
  int first = 0;
  while (!CPU_ISSET(first, &guard.saved())) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCores(), 1);
}

TEST(UsableCoresTest, ThreadsCapLowersButNeverRaises) {
  const HelperThreadRule saved = helperThreads;
  helperThreads = {.fromRelations = 0, .cores = 2, .secondCore = true};
  CapHelperThreads(8);
  EXPECT_EQ(helperThreads.cores, 2);
  EXPECT_TRUE(HelperThreadPays(1));
  CapHelperThreads(1);
  EXPECT_EQ(helperThreads.cores, 1);
  // With one core left, no helper thread pays, even for an argument of 1'000'000.
  EXPECT_FALSE(HelperThreadPays(1'000'000));
  helperThreads = saved;
}

}  // namespace
}  // namespace veskgen
