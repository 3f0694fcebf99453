// The caller's abort and progress as the measuring passes see them. Only the thread that
// measures calls the caller's functions; a helper thread reads the latched stop alone, so the
// caller's callbacks never run on a thread of ours.
#pragma once

#include <atomic>
#include <cstdint>

#include "analysis/NetworkMeasures.h"

namespace veskgen {

// Nodes a pass visits between two polls: a few milliseconds of work at most.
inline constexpr int32_t kPollNodes = 1 << 14;

class MeasureControl {
 public:
  explicit MeasureControl(const MeasureOptions& options) : options_(options) {}

  // Asks the caller (measuring thread only); once true, stays true.
  bool Aborted() {
    if (stop_.load(std::memory_order_relaxed)) return true;
    if (options_.abortRequested && options_.abortRequested()) {
      stop_.store(true, std::memory_order_relaxed);
      return true;
    }
    return false;
  }
  // What a helper thread reads.
  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

  // percent of the pass named, mapped into the share [from, to] of the whole measuring.
  void Progress(const char* pass, double percent) const {
    if (options_.progress) options_.progress(from_ + (to_ - from_) * percent / 100.0, pass);
  }
  void Stage(double from, double to) {
    from_ = from;
    to_ = to;
  }

 private:
  const MeasureOptions& options_;
  std::atomic<bool> stop_{false};
  double from_ = 0;
  double to_ = 100;
};

}  // namespace veskgen
