// The seeds an instance tries when requirements reject what it made. Candidate c (from 0) of
// an instance depends only on the set's seed rule, the instance's place and c, never on the
// shards or on what other instances drew, so a shard makes exactly the instances one process
// would. Candidate 0 is the seed the instance has without requirements:
// - with --seed S: instance i of n uses S + (i - 1) + c x n (wrapping in 32 bits), so the
//   candidates of the whole set never meet;
// - without it, a kept RandomSeed R of the cell: replicate r uses R + (r - 1) + c x count,
//   the rule of --count alone extended the same way;
// - a clock seed: every candidate a fresh clock seed.
#pragma once

#include <cstdint>
#include <optional>

#include "app/batch/InstanceSet.h"

namespace veskgen {
struct GeneratorSettings;
}

namespace veskgen::batch {

// The most candidates an instance may try (--tries).
inline constexpr int32_t kMaxTries = 1'000'000;
inline constexpr int32_t kDefaultTries = 100;

// first + candidate x stride, wrapping in 32 bits.
int32_t CandidateSeed(int32_t first, int64_t stride, int32_t candidate);

// Sets the seed of candidate c of the instance at place, in a set of `instances` instances
// made `count` times per cell; settings hold the cell's own settings (its RandomSeed and
// KeepRandomSeed). With seedOption the seed is kept whatever the cell says.
void ApplyCandidateSeed(GeneratorSettings& settings, std::optional<int32_t> seedOption,
                        const InstancePlace& place, int64_t instances, int32_t count,
                        int32_t candidate);

}  // namespace veskgen::batch
