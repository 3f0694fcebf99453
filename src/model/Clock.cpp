/*
 * Converts the system clock to fractional days since the epoch and measures millisecond spans
 * between such readings.
 */
#include "model/Clock.h"

#include <chrono>
#include <cmath>

namespace veskgen {

namespace {
constexpr double kMsPerDay = 86'400'000.0;
}

double NowDays() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return static_cast<double>(ms) / kMsPerDay;
}

int64_t ElapsedMs(double fromDays, double toDays) {
  // Both readings are rounded to whole milliseconds before subtracting, so the argument order does
  // not matter.
  return std::llabs(std::llround(fromDays * kMsPerDay) - std::llround(toDays * kMsPerDay));
}

}  // namespace veskgen
