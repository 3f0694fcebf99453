// The caller's abort and progress as the measuring passes see them. Only the caller's thread
// calls the caller's functions; on a helper thread a poll reads the latched stop alone and
// progress is not told, so the callbacks never run on a thread of ours.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "analysis/NetworkMeasures.h"

namespace veskgen {

// Nodes a pass visits between two polls: a few milliseconds of work at most.
inline constexpr int32_t kPollNodes = 1 << 14;
// Below this many nodes a network's tables sit in the cache: asking for lines ahead only costs.
inline constexpr int32_t kPrefetchFromNodes = 1 << 14;

class MeasureControl {
 public:
  explicit MeasureControl(const MeasureOptions& options) : options_(options) {}

  // Asks the caller (from the caller's thread); once true, stays true.
  bool Aborted() {
    if (stop_.load(std::memory_order_relaxed)) return true;
    if (std::this_thread::get_id() != caller_) return false;
    if (options_.abortRequested && options_.abortRequested()) {
      stop_.store(true, std::memory_order_relaxed);
      return true;
    }
    return false;
  }
  // percent of the pass named, mapped into the share [from, to] of the whole measuring.
  void Progress(const char* pass, double percent) const {
    if (options_.progress && std::this_thread::get_id() == caller_)
      options_.progress(from_ + (to_ - from_) * percent / 100.0, pass);
  }
  // Keeps asking the caller while a helper ends its pass, so that an abort still acts at once
  // (the helper sees it at its next poll). From the caller's thread.
  void WaitFor(const std::atomic<bool>& helperDone) {
    while (!helperDone.load() && !Aborted())
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const MeasureOptions& Options() const { return options_; }
  void Stage(double from, double to) {
    from_ = from;
    to_ = to;
  }

 private:
  const MeasureOptions& options_;
  std::thread::id caller_ = std::this_thread::get_id();
  std::atomic<bool> stop_{false};
  double from_ = 0;
  double to_ = 100;
};

}  // namespace veskgen
