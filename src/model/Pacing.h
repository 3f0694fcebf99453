// The 1-2-5 value table that the coin-range spinners step through by index (1..22).
#pragma once

#include <array>
#include <cstdint>

namespace veskgen {

inline constexpr std::array<int32_t, 23> PacingSteps = {
    0,       1,       2,       5,         10,        20,        50,        100,
    200,     500,     1'000,   2'000,     5'000,     10'000,    20'000,    50'000,
    100'000, 200'000, 500'000, 1'000'000, 2'000'000, 5'000'000, 10'000'000};

// The index whose value equals value; 0 when none does.
int32_t PacingIndexOf(int64_t value);
// The smallest index in 1..21 whose value is above value; 22 when there is none.
int32_t PacingIndexAbove(int64_t value);
// The largest index in 2..22 whose value is below value; 1 when there is none.
int32_t PacingIndexBelow(int64_t value);

}  // namespace veskgen
