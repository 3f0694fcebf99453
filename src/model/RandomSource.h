// The one program-wide 32-bit linear congruential generator (x * 134775813 + 1 mod 2^32).
// Results repeat for a kept seed only when every draw is made in the documented order.
#pragma once

#include <array>
#include <cstdint>

namespace veskgen {

class RandomSource {
 public:
  static constexpr uint32_t kMultiplier = 134775813u;

  uint32_t Seed = 0;

  // An integer in 0..n-1 (0 when n is 0); always advances the state by one step.
  int32_t NextInt(int32_t n) {
    Step();
    return IntOf(Seed, n);
  }
  // A real in [0, 1); always advances the state by one step.
  double NextUnit() {
    Step();
    return UnitOf(Seed);
  }

  // One step; the state stepped to.
  uint32_t NextState() {
    Step();
    return Seed;
  }
  // The next kBlock states at once, the source then standing at the last. State j ahead is
  // a_j * Seed + c_j, so the states do not wait on each other as single steps do.
  static constexpr int32_t kBlock = 16;
  void NextStates(std::array<uint32_t, kBlock>& states) {
    for (int32_t j = 0; j < kBlock; ++j) states[j] = kAhead.a[j] * Seed + kAhead.c[j];
    Seed = states[kBlock - 1];
  }
  // Advances the state by steps single steps, in as many rounds as steps has bits.
  void Skip(uint64_t steps) {
    uint32_t a = kMultiplier, c = 1u;  // the map of 2^i steps, i the bit being read
    for (; steps != 0; steps >>= 1) {
      if ((steps & 1u) != 0) Seed = a * Seed + c;
      c = a * c + c;
      a *= a;
    }
  }
  // What NextInt and NextUnit return for the state they step to.
  static int32_t IntOf(uint32_t state, int32_t n) {
    return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(n)) >> 32);
  }
  static double UnitOf(uint32_t state) { return static_cast<double>(state) * (1.0 / 4294967296.0); }
  // A high-resolution steady clock mixed into 32 bits.
  void SeedFromClock();

 private:
  void Step() { Seed = Seed * kMultiplier + 1u; }

  struct Jumps {
    std::array<uint32_t, kBlock> a, c;
  };
  static constexpr Jumps kAhead = [] {
    Jumps jumps{};
    uint32_t a = 1, c = 0;
    for (int32_t j = 0; j < kBlock; ++j) {
      a *= kMultiplier;
      c = c * kMultiplier + 1u;
      jumps.a[j] = a;
      jumps.c[j] = c;
    }
    return jumps;
  }();
};

}  // namespace veskgen
