/*
 * Holds the process-wide stop flag in one lock-free atomic bool, which the static_assert requires,
 * so a signal handler may set it. Relaxed order is used because no other data is published through
 * the flag.
 */
#include "files/FileStop.h"

#include <atomic>

namespace veskgen {

namespace {
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");
}  // namespace

void RequestFileStop() noexcept {
  stopRequested.store(true, std::memory_order_relaxed);
}

bool FileStopRequested() noexcept {
  return stopRequested.load(std::memory_order_relaxed);
}

void ClearFileStop() noexcept {
  stopRequested.store(false, std::memory_order_relaxed);
}

}  // namespace veskgen
