// The program-wide records of the network model, created once and passed by reference.
// Tests build their own, usually with a small store capacity.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "distributions/WeightDistribution.h"
#include "model/GenerationResult.h"
#include "model/GeneratorSettings.h"
#include "model/LevelledLayout.h"
#include "model/MessagePump.h"
#include "model/NetworkStatistics.h"
#include "model/NetworkStore.h"
#include "model/RandomSource.h"
#include "model/RunFlags.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"

namespace veskgen {

// What a network was made with: the settings (with the seed drawn and NumberOfEdges the
// relations made) and the kind and parameters of the distribution its weights were drawn from.
struct MadeWith {
  GeneratorSettings settings;
  DistributionKind kind = DistributionKind::Constant;
  int32_t P1 = 50;
  int32_t P2 = 50;
};

struct ModelState {
  explicit ModelState(int32_t capacity = MaxNodes) : store(capacity), sweeps(store.Capacity()) {}

  NetworkStore store;
  SweepMemory sweeps;  // the working tables of ComputeTimePotentials
  GeneratorSettings settings;
  SettingsConstants constants;
  GenerationResult result;
  RunFlags flags;
  RandomSource random;
  MessagePump PumpMessages;
  LevelAlignment alignMode = LevelAlignment::Centre;
  WeightDistribution distribution;
  PotentialSummary potentials;
  NetworkStatistics statistics;
  WeightHistogram histogram;
  RunReport report;
  RunSummary summary;
  CountTotals countTotals;

  // Recorded by the run driver for the network on show; empty while none was made by it.
  std::optional<MadeWith> madeWith;

  // Resets the view state that the front end owns (selection, filters, graph offsets...).
  std::function<void()> resetViewState;

  int64_t maxEarly() const { return store.Potentials[0].Late; }
  int64_t projectEnd() const { return store.Potentials[0].Early; }
  void SetMaxEarly(int64_t v) { store.Potentials[0].Late = v; }
  void SetProjectEnd(int64_t v) { store.Potentials[0].Early = v; }
  bool TableAvailable() const { return veskgen::TableAvailable(flags, result); }
  // Nodes and relations of the network on show as its run made them, whatever the settings
  // say since; the settings while no network exists. Whatever reads the network uses these.
  int32_t N() const { return result.TrialCount > 0 ? result.NodeCount : settings.NumberOfNodes; }
  int32_t E() const {
    return result.TrialCount > 0 ? result.RelationCount : settings.NumberOfEdges;
  }
  // The settings of the network on show, for whatever describes it (bandit marks, link types,
  // the settings block of a network file); the settings as they stand while no run made one.
  const GeneratorSettings& NetworkSettings() const {
    return result.TrialCount > 0 && madeWith ? madeWith->settings : settings;
  }
};

// Puts settings, counters and run flags into their initial state; does not touch the
// distribution. View state is reset through resetViewState.
void ResetToDefaults(ModelState& state);

}  // namespace veskgen
