// The one program-wide 32-bit linear congruential generator (x * 134775813 + 1 mod 2^32).
// Results repeat for a kept seed only when every draw is made in the documented order.
#pragma once

#include <cstdint>

namespace veskgen {

class RandomSource {
 public:
  uint32_t Seed = 0;

  // An integer in 0..n-1 (0 when n is 0); always advances the state by one step.
  int32_t NextInt(int32_t n) {
    Step();
    return static_cast<int32_t>((static_cast<uint64_t>(Seed) * static_cast<uint32_t>(n)) >> 32);
  }
  // A real in [0, 1); always advances the state by one step.
  double NextUnit() {
    Step();
    return static_cast<double>(Seed) * (1.0 / 4294967296.0);
  }
  // A high-resolution steady clock mixed into 32 bits.
  void SeedFromClock();

 private:
  void Step() { Seed = Seed * 134775813u + 1u; }
};

}  // namespace veskgen
