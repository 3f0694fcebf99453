// Wall-clock time as the run clock keeps it: days as a double, read to the millisecond.
#pragma once

#include <cstdint>

namespace veskgen {

double NowDays();
// Whole milliseconds between two clock readings, as an absolute value.
int64_t ElapsedMs(double fromDays, double toDays);

}  // namespace veskgen
