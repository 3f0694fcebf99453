/*
 * True only when no run is active and a generation with trials has started, finished and not been
 * aborted.
 */
#include "model/RunFlags.h"

#include "model/GenerationResult.h"

namespace veskgen {

bool TableAvailable(const RunFlags& flags, const GenerationResult& result) {
  return !flags.running && result.TrialCount > 0 && flags.generationStarted &&
         flags.generationFinished && !flags.generationAborted;
}

}  // namespace veskgen
