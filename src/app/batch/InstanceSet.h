// A set of instances for experiments: the full-factorial product of the --set value lists
// (cells), each cell made count times (its replicates), numbered from 1 over the whole set,
// split into shards that many processes make side by side. Every value is checked by the rule
// that retrieval applies to its key. How instances are named is OutputNames.h.
#pragma once

#include <cstdint>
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

}  // namespace veskgen::batch
