// Where the program is in a run; every Part reads these, few write them.
#pragma once

#include <cstdint>

namespace veskgen {

struct GenerationResult;

struct RunFlags {
  bool running = false;
  bool abortRequested = false;
  bool potentialsPhase = false;
  bool generationStarted = false;
  bool generationAborted = false;
  bool generationFinished = false;
  bool potentialsStarted = false;
  bool potentialsAborted = false;
  bool potentialsFinished = false;
  // A key pressed inside a run while neither phase was running (before the generation, between
  // it and the potentials): the phase that starts next begins aborted.
  bool abortPending = false;
};

// A finished network is on show.
bool TableAvailable(const RunFlags& flags, const GenerationResult& result);

}  // namespace veskgen
