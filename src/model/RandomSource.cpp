#include "model/RandomSource.h"

#include <chrono>

namespace veskgen {

void RandomSource::SeedFromClock() {
  uint64_t t = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  // splitmix64 finaliser: every bit of the counter reaches the 32 bits kept
  t ^= t >> 30;
  t *= 0xbf58476d1ce4e5b9ULL;
  t ^= t >> 27;
  t *= 0x94d049bb133111ebULL;
  t ^= t >> 31;
  Seed = static_cast<uint32_t>(t ^ (t >> 32));
}

}  // namespace veskgen
