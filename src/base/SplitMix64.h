// splitmix64 (Steele, Lea and Flood 2014): a small stream of its own for draws that must leave
// the model's random source untouched, giving the same numbers on every platform.
#pragma once

#include <cstdint>

namespace veskgen {

class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t state) : state_(state) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..range-1 (range >= 1), without bias (Lemire's multiply and reject).
  uint64_t Below(uint64_t range) {
    unsigned __int128 product = static_cast<unsigned __int128>(Next()) * range;
    auto low = static_cast<uint64_t>(product);
    if (low < range) {
      const uint64_t threshold = (0 - range) % range;
      while (low < threshold) {
        product = static_cast<unsigned __int128>(Next()) * range;
        low = static_cast<uint64_t>(product);
      }
    }
    return static_cast<uint64_t>(product >> 64);
  }

 private:
  uint64_t state_;
};

}  // namespace veskgen
