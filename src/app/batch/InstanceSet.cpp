/*
 * Parses the --set and --shard options, checks the size of the set they make, and maps an instance
 * number to its cell, replicate and the values of each list. ParseSettingList tests each value by
 * applying it to a scratch ModelState or to set-key values, so an accepted list holds only values
 * retrieval accepts. InstanceSet relies on that check and on SetSizeError having passed. Strides
 * are built from the last list backwards, and ApplyInstanceSeed derives each instance's seed with
 * 32-bit wraparound.
 */
#include "app/batch/InstanceSet.h"

#include <algorithm>

#include "app/batch/SetKeys.h"
#include "files/ProjectDictionary.h"
#include "files/SettingsFile.h"
#include "model/GeneratorSettings.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

// Adds in unsigned 32 bits, so the sum wraps instead of overflowing and only the low 32 bits of
// offset count; for example, base 2147483647 plus offset 1 gives -2147483648.
int32_t SeedPlus(int32_t base, int64_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(offset));
}

// Accepts 1 to 18 plain decimal digits only, so the value stays below 10^18 and cannot overflow
// int64; a sign, a space or empty text fails.
bool ParseCount(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::string ParseSettingList(std::string_view text, SettingList& list) {
  const size_t equals = text.find('=');
  // A missing '=' or an empty key (text starting with '=') is refused before any lookup.
  if (equals == std::string_view::npos || equals == 0)
    return "--set needs KEY=VALUE[,VALUE...], for example NumberOfNodes=1000,2000";
  const std::string_view key = text.substr(0, equals);
  const auto keys = SettingsKeys();
  // Set keys follow their own rule, and in the error text their names come after the settings
  // keys.
  const bool setKey = IsSetKey(key);
  if (!setKey && std::find(keys.begin(), keys.end(), key) == keys.end()) {
    std::string message = "--set: unknown settings key \"" + std::string(key) + "\"; the keys are";
    for (size_t k = 0; k < keys.size(); ++k) {
      message += k == 0 ? " " : ", ";
      message += keys[k];
    }
    for (std::string_view other : SetKeyNames()) message += ", " + std::string(other);
    return message;
  }
  list.key = std::string(key);
  list.values.clear();
  // Each value goes through retrieval's own rule for the key, on a state of no consequence.
  ModelState scratch(1);
  ProjectDictionary dictionary;
  SetKeyValues setKeys;
  std::string_view rest = text.substr(equals + 1);
  // Splits on commas and always checks at least one value, so a list that passes has one or more
  // values; an empty piece is checked like any other, and on the first refusal list is left partly
  // filled.
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view value = rest.substr(0, comma);
    if (setKey ? !ApplySetKey(setKeys, key, value)
               : !ApplySetting(scratch, dictionary, key, value)) {
      return "--set " + list.key + ": \"" + std::string(value) + "\" is not accepted; " + list.key +
             " takes " + (setKey ? AcceptedSetKeyValues(key) : AcceptedSettingValues(key));
    }
    list.values.emplace_back(value);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {};
}

// For example, "2/8" gives index 2 and count 8, while "0/8", "9/8", "2/" or "+2/8" fail; shard is
// changed only on success.
std::string ParseShard(std::string_view text, Shard& shard) {
  const size_t slash = text.find('/');
  int64_t index = 0;
  int64_t count = 0;
  if (slash == std::string_view::npos || !ParseCount(text.substr(0, slash), index) ||
      !ParseCount(text.substr(slash + 1), count) || index < 1 || index > count) {
    return "--shard needs I/N with 1 <= I <= N, for example 2/8, not \"" + std::string(text) + "\"";
  }
  shard = {index, count};
  return {};
}

// The product is tested before each multiplication, so it never overflows: instances >
// kMaxInstances / values means instances * values would exceed it. With count 10 and lists of 1000
// and 300000 values, 10 * 1000 = 10000 passes, then 10000 > 2147483647 / 300000 = 7158 fails.
std::string SetSizeError(std::span<const SettingList> lists, int32_t count) {
  int64_t instances = count;
  for (size_t k = 0; k < lists.size(); ++k) {
    for (size_t earlier = 0; earlier < k; ++earlier) {
      if (lists[earlier].key == lists[k].key) return "--set " + lists[k].key + " given twice";
    }
    const auto values = static_cast<int64_t>(lists[k].values.size());
    if (instances > kMaxInstances / values) {
      return "the set has more than " + std::to_string(kMaxInstances) +
             " instances (the product of the --set lists times --count)";
    }
    instances *= values;
  }
  return {};
}

InstanceSet::InstanceSet(std::vector<SettingList> lists, int32_t count)
    : lists_(std::move(lists)), strides_(lists_.size()), count_(count) {
  // Walking from the last list gives it stride 1 and each earlier list the product of the sizes
  // after it; sizes 2 and 3 give strides 3 and 1 and 6 cells.
  for (size_t k = lists_.size(); k-- > 0;) {
    strides_[k] = cells_;
    cells_ *= static_cast<int64_t>(lists_[k].values.size());
  }
}

InstancePlace InstanceSet::Place(int64_t instance) const {
  // With count 3, instance 7 is cell 6 / 3 + 1 = 3, replicate 6 % 3 + 1 = 1.
  return {instance, (instance - 1) / count_ + 1, static_cast<int32_t>((instance - 1) % count_ + 1)};
}

std::string_view InstanceSet::Value(int64_t cell, size_t k) const {
  const std::vector<std::string>& values = lists_[k].values;
  // With sizes 2 and 3 (strides 3 and 1), cell 5 gives list 0 index (4 / 3) % 2 = 1 and list 1
  // index 4 % 3 = 1; cell 1 gives index 0 for both.
  return values[static_cast<size_t>((cell - 1) / strides_[k] %
                                    static_cast<int64_t>(values.size()))];
}

void ApplyInstanceSeed(GeneratorSettings& settings, std::optional<int32_t> seedOption,
                       const InstancePlace& place) {
  // --seed 100 gives instance 5 the seed 104 and forces the seed kept; without it a kept
  // RandomSeed of 50 becomes 52 for replicate 3, and a clock seed is left alone.
  if (seedOption) {
    settings.KeepRandomSeed = true;
    settings.RandomSeed = SeedPlus(*seedOption, place.instance - 1);
  } else if (settings.KeepRandomSeed) {
    settings.RandomSeed = SeedPlus(settings.RandomSeed, place.replicate - 1);
  }
}

}  // namespace veskgen::batch
