/*
 * Derives from a set's options where a shard's instances lie and how many tries an instance gets,
 * and settles the largest network sizes once the base settings are known. SeedSettings rebuilds,
 * for one instance place, the base settings with only the cell's RandomSeed and KeepRandomSeed
 * values and the instance seed applied. It reuses one lazily made scratch ModelState for this.
 */
#include "app/batch/SetPlan.h"

#include <algorithm>
#include <string>

#include "app/batch/CandidateSeeds.h"
#include "files/SettingsFile.h"
#include "model/ModelState.h"
#include "model/NetworkStore.h"

namespace veskgen::batch {

int64_t SetPlan::PositionsInShard() const {
  // With 10 instances, index 1 and count 3, this gives 4 positions, which InstanceAt maps to 1, 4,
  // 7 and 10.
  return (set.instances() - options.shard.index) / options.shard.count + 1;
}

int64_t SetPlan::InstanceAt(int64_t position) const {
  return options.shard.index + position * options.shard.count;
}

int32_t SetPlan::Tries() const {
  // Without requirements there is nothing to retry, so each instance gets one try. Otherwise a
  // tries of 0 means kDefaultTries.
  if (options.requirements.empty()) return 1;
  return options.tries != 0 ? options.tries : kDefaultTries;
}

// {seed} decides for true, and any of {i}, {cell} or {rep} for false. Otherwise the answer is
// whether there is more than one instance.
bool NameHoldsSeed(std::string_view pattern, int64_t instances) {
  if (pattern.find("{seed}") != std::string_view::npos) return true;
  for (const std::string_view placeholder : {"{i}", "{cell}", "{rep}"}) {
    if (pattern.find(placeholder) != std::string_view::npos) return false;
  }
  return instances > 1;
}

// Values ApplySetting refuses are skipped; the result is clamped to 1..MaxNodes.
int32_t LargestNetwork(int32_t from, const InstanceSet& set) {
  int32_t largest = from;
  ModelState scratch(1);
  ProjectDictionary dictionary;
  for (const SettingList& list : set.lists()) {
    if (list.key != "NumberOfNodes") continue;
    for (const std::string& value : list.values) {
      if (ApplySetting(scratch, dictionary, list.key, value))
        largest = std::max(largest, scratch.settings.NumberOfNodes);
    }
  }
  return std::clamp(largest, 1, MaxNodes);
}

void SettlePlan(SetPlan& plan, const BaseSettings& base) {
  plan.base = base;
  const int32_t retrieved = base.settings.NumberOfNodes;
  plan.largestNetwork = LargestNetwork(retrieved, plan.set);
  bool nodesVary = false;
  for (const SettingList& list : plan.set.lists()) nodesVary |= list.key == "NumberOfNodes";
  // When NumberOfNodes is listed, every cell takes a listed value, so the search starts from 1 and
  // leaves the base value out.
  plan.largestMade = nodesVary ? LargestNetwork(1, plan.set) : plan.largestNetwork;
}

SeedSettings::SeedSettings(const SetPlan& plan) : plan_(plan) {}

SeedSettings::~SeedSettings() = default;

const GeneratorSettings& SeedSettings::Of(const InstancePlace& place) {
  // The returned reference points into the scratch state and holds only until the next call.
  if (!scratch_) scratch_ = std::make_unique<ModelState>(1);
  ModelState& scratch = *scratch_;
  scratch.settings = plan_.base.settings;
  const InstanceSet& set = plan_.set;
  for (size_t k = 0; k < set.lists().size(); ++k) {
    const std::string& key = set.lists()[k].key;
    if (key == "RandomSeed" || key == "KeepRandomSeed")
      ApplySetting(scratch, dictionary_, key, set.Value(place.cell, k));
  }
  ApplyInstanceSeed(scratch.settings, plan_.options.seed, place);
  return scratch.settings;
}

}  // namespace veskgen::batch
