#include "app/StartUp.h"

#include "distributions/WeightDistribution.h"
#include "model/ModelState.h"

namespace veskgen {

void StartUp(CommandContext& context) {
  ModelState& model = context.model;
  // Before the defaults: they take the seed as the settings' random seed.
  model.random.SeedFromClock();
  ClearSuccessors(model.store);
  ResetToDefaults(model);
  InitWeightDistribution(model.distribution);
  model.histogram.bins.fill(0);
  model.histogram.scale = 100;
  ResetProjectDictionary(context.dictionary);
  ShowSettings(context);
  if (context.hooks.scrollTableHome) context.hooks.scrollTableHome();
  if (context.hooks.takeFocus) context.hooks.takeFocus();
}

}  // namespace veskgen
