// The plan of a set: the options, its instances and cells, the settings every instance starts
// from and what follows from them (tries, this shard's positions, the largest network). Made
// before the first instance; every later step only reads it, and two makers share it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/SettingsCascade.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/InstanceSet.h"
#include "distributions/WeightDistribution.h"
#include "files/ProjectDictionary.h"
#include "model/GeneratorSettings.h"

namespace veskgen {
struct ModelState;
}

namespace veskgen::batch {

// What every instance starts from: the settings retrieved (or the defaults).
struct BaseSettings {
  GeneratorSettings settings;
  WeightDistribution distribution;
  SettingBoxes boxes;
};

struct SetPlan {
  explicit SetPlan(const BatchOptions& given) : options(given), set(given.sets, given.count) {}

  const BatchOptions& options;
  const InstanceSet set;
  BaseSettings base;
  int32_t largestNetwork = 1;  // nodes of the tables: the settings retrieved count too
  int32_t largestMade = 1;     // nodes of the largest instance made

  int64_t instances() const { return set.instances(); }
  // Whether this process's shard holds any instance.
  bool ShardHoldsAny() const { return options.shard.index <= set.instances(); }
  // The instances this process makes (its shard's), at least one.
  int64_t PositionsInShard() const;
  // The instance at a position of this process's shard, from 0.
  int64_t InstanceAt(int64_t position) const;
  int32_t Tries() const;
};

// Whether an output's name holds the seed (a clock seed is known only once its network is made).
bool NameHoldsSeed(std::string_view pattern, int64_t instances);

// The largest node count of from and of every value that a --set gives NumberOfNodes.
int32_t LargestNetwork(int32_t from, const InstanceSet& set);
// Fills in what follows from the settings retrieved: the base and the largest networks.
void SettlePlan(SetPlan& plan, const BaseSettings& base);

// The base settings with an instance's own seed settings, applied by retrieval's rule, and its
// seed: what decides the names of its files before it is made. Keeps a small scratch state.
class SeedSettings {
 public:
  explicit SeedSettings(const SetPlan& plan);
  ~SeedSettings();
  // Valid until the next call.
  const GeneratorSettings& Of(const InstancePlace& place);

 private:
  const SetPlan& plan_;
  std::unique_ptr<ModelState> scratch_;
  ProjectDictionary dictionary_;
};

}  // namespace veskgen::batch
