/*
 * Turns the set's seed rule into a concrete RandomSeed for one candidate, adding in unsigned
 * 32-bit arithmetic so that overflow wraps instead of being undefined.
 */
#include "app/batch/CandidateSeeds.h"

#include "model/GeneratorSettings.h"

namespace veskgen::batch {

int32_t CandidateSeed(int32_t first, int64_t stride, int32_t candidate) {
  const uint64_t step = static_cast<uint64_t>(stride) * static_cast<uint64_t>(candidate);
  return static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(step));
}

void ApplyCandidateSeed(GeneratorSettings& settings, std::optional<int32_t> seedOption,
                        const InstancePlace& place, int64_t instances, int32_t count,
                        int32_t candidate) {
  if (seedOption) {
    settings.KeepRandomSeed = true;
    // Two steps, e.g. S=10, instance 3 of 5, candidate 2: first 10+2=12, then 12+2x5=22.
    settings.RandomSeed =
        CandidateSeed(CandidateSeed(*seedOption, 1, static_cast<int32_t>(place.instance - 1)),
                      instances, candidate);
  } else if (settings.KeepRandomSeed) {
    // Without KeepRandomSeed the settings are left as they are.
    settings.RandomSeed = CandidateSeed(settings.RandomSeed, 1, place.replicate - 1);
    settings.RandomSeed = CandidateSeed(settings.RandomSeed, count, candidate);
  }
}

}  // namespace veskgen::batch
