// The names of a set's outputs: the placeholders an -o pattern may hold ({i}, {seed}, {cell},
// {rep}), and the name each instance gets from it. A pattern is checked once (PlaceholderError);
// expanding it then cannot fail. Whether two instances can get one name is NameClashes.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/batch/InstanceSet.h"

namespace veskgen::batch {

// "{i}", "{seed}", "{cell}" and "{rep}".
std::span<const std::string_view> Placeholders();
bool HasPlaceholder(std::string_view pattern);
// Whether the names of a pattern carry the seed: "{seed}", or the seed put in without
// placeholders (a set of more than one instance).
bool NamesCarrySeed(std::string_view pattern, int64_t instances);

// The error text when an output name holds a "{" or "}" that is not one of the placeholders;
// else empty.
std::string PlaceholderError(std::string_view pattern);

struct NameFields {
  InstancePlace place;
  int32_t seed;
  int64_t instances;  // of the whole set
};

// Replaces "{i}", "{seed}", "{cell}" and "{rep}"; a name without any of them gets "-" and the
// seed before its extension when the set has more than one instance.
std::string ExpandOutputName(std::string_view pattern, const NameFields& fields);

// A name as the system reads it, for comparing: "." components and repeated "/" dropped.
std::string LexicalName(std::string_view name);

}  // namespace veskgen::batch
