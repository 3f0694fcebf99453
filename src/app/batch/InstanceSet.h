// A set of instances for experiments: the full-factorial product of the --set value lists
// (cells), each cell made count times (its replicates), numbered from 1 over the whole set,
// split into shards that many processes make side by side, and named per instance.
// Every value is checked by the rule that retrieval applies to its key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veskgen {
struct GeneratorSettings;
}

namespace veskgen::batch {

// The largest set: instance numbers, names and progress stay within 31 bits.
inline constexpr int64_t kMaxInstances = 2'147'483'647;

// One --set option: a settings key and its values, in the order given.
struct SettingList {
  std::string key;
  std::vector<std::string> values;
};

// "KEY=VALUE[,VALUE...]": KEY one of the settings keys as a .VeskS writes them, every VALUE
// one that retrieval accepts for KEY. Returns the error text, or an empty text.
std::string ParseSettingList(std::string_view text, SettingList& list);

// "I/N": this process makes the instances i with (i - 1) mod N = I - 1.
struct Shard {
  int64_t index = 1;
  int64_t count = 1;
};
std::string ParseShard(std::string_view text, Shard& shard);

// Instance i is cell c, replicate r, with i = (c - 1) * count + r; all from 1.
struct InstancePlace {
  int64_t instance;
  int64_t cell;
  int32_t replicate;
};

class InstanceSet {
 public:
  // The lists must be checked (ParseSettingList, SetSizeError).
  InstanceSet(std::vector<SettingList> lists, int32_t count);

  const std::vector<SettingList>& lists() const { return lists_; }
  int32_t count() const { return count_; }
  int64_t cells() const { return cells_; }
  int64_t instances() const { return cells_ * count_; }
  InstancePlace Place(int64_t instance) const;
  // The value of list k in cell c: the first list varies slowest.
  std::string_view Value(int64_t cell, size_t k) const;

 private:
  std::vector<SettingList> lists_;
  std::vector<int64_t> strides_;  // cells spanned by one step of each list
  int32_t count_;
  int64_t cells_ = 1;
};

// The error text when the lists repeat a key or make more than kMaxInstances; else empty.
std::string SetSizeError(std::span<const SettingList> lists, int32_t count);

// The seed of an instance: with --seed S, S + i - 1 in 32 bits and the seed kept; otherwise,
// when the cell keeps its seed, the cell's RandomSeed + r - 1 (the rule of --count alone).
void ApplyInstanceSeed(GeneratorSettings& settings, std::optional<int32_t> seedOption,
                       const InstancePlace& place);

// The error text when an output name holds a "{" or "}" that is not one of the placeholders
// below; else empty.
std::string PlaceholderError(std::string_view pattern);

struct NameFields {
  InstancePlace place;
  int32_t seed;
  int64_t instances;  // of the whole set
};

// Replaces "{i}", "{seed}", "{cell}" and "{rep}"; a name without any of them gets "-" and the
// seed before its extension when the set has more than one instance.
std::string ExpandOutputName(std::string_view pattern, const NameFields& fields);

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

// A name as the system reads it, for comparing: "." components and repeated "/" dropped.
std::string LexicalName(std::string_view name);

}  // namespace veskgen::batch
