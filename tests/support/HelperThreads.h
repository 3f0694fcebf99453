// Runs the paths that hand work to a helper thread on networks of any size, on any machine,
// until the guard goes.
#pragma once

#include "model/HelperThread.h"

namespace veskgen::testing {

class HelperThreadsForced {
 public:
  HelperThreadsForced() { helperThreads = {.fromRelations = 0, .secondCore = true}; }
  ~HelperThreadsForced() { helperThreads = saved_; }
  HelperThreadsForced(const HelperThreadsForced&) = delete;
  HelperThreadsForced& operator=(const HelperThreadsForced&) = delete;

 private:
  HelperThreadRule saved_ = helperThreads;
};

}  // namespace veskgen::testing
