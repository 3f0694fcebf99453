/*
 * Restores settings, counters and flags to their start, taking the seed from the random source,
 * then lets the front end reset its view.
 */
#include "model/ModelState.h"

namespace veskgen {

void ResetToDefaults(ModelState& state) {
  ClearSuccessors(state.store);

  state.settings = GeneratorSettings{};
  state.madeWith.reset();
  state.settings.RandomSeed = static_cast<int32_t>(state.random.Seed);
  state.settings.MaxSuccessors = MaxSuccessors;

  state.result.WeightSetNumber = 1;
  // With TrialCount 0, N() and E() read the settings again and NetworkSettings() ignores madeWith.
  state.result.TrialCount = 0;
  state.result.RelationCount = 0;
  state.result.NodeCount = 0;
  state.flags.running = false;
  state.flags.abortRequested = false;
  state.flags.abortPending = false;
  state.constants = SettingsConstants{};

  state.summary.seed = 0;
  state.summary.nodes = 0;
  state.statistics.statisticsValid = false;
  state.potentials.projectEndNode = 0;
  state.alignMode = LevelAlignment::Centre;
  if (state.resetViewState) state.resetViewState();
}

}  // namespace veskgen
