// Whether two instances of a set can write one file: decided from the -o patterns alone where
// their placeholders settle it (the patterns read as small automata over the digits a number
// may give), else by expanding every name; and, where a seed is known only once its network is
// made, whether two instances may keep the same seed. Runs before anything is made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/batch/InstanceSet.h"

namespace veskgen::batch {

// The error text when two instances of the set would write the same file, else empty.
// seedOf gives an instance's kept seed, or nothing for a clock seed (taken as distinct);
// seedOption is --seed. Where the placeholders of every pattern settle it (a "{i}"; "{cell}"
// with "{rep}"; "{seed}" with --seed; each number set off from the next), no name is made;
// otherwise every name is, whatever the size of the set. Where a seed is known only once its
// network is made (a clock seed, or the candidate kept when an instance may draw `candidates`
// seeds under --require; seedOf then gives the first), a name carrying it is refused unless no
// other pattern can give it and no two instances can keep the same seed, so that no file of the
// set is ever written twice.
std::string NameClashError(
    const InstanceSet& set, std::span<const std::string> patterns,
    std::optional<int32_t> seedOption,
    const std::function<std::optional<int32_t>(const InstancePlace&)>& seedOf,
    int32_t candidates = 1);

// Whether two -o patterns can give one name, each placeholder standing for any number it could
// be (the seed with a sign) and a name without placeholders taking "-" and the seed before its
// extension when the set has more than one instance.
bool OutputPatternsCanMeet(std::string_view a, std::string_view b, int64_t instances);

}  // namespace veskgen::batch
