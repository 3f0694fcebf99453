// The two kinds of run (Generate, new weight set), stage by stage, with their status texts,
// progress display and abort protocol. Works without a window: status texts go to six lines,
// and every view refresh is one of the front end's hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/FrontEndHooks.h"
#include "app/SettingsCascade.h"
#include "model/ModelState.h"
#include "views/ViewFlags.h"

namespace veskgen {

// The six report labels, 1..6 top to bottom (entry 0 unused).
class StatusLines {
 public:
  void Show(int k, std::string text) {
    lines_[k] = std::move(text);
    if (onChange) onChange(k);
  }
  const std::string& operator[](int k) const { return lines_[k]; }
  std::function<void(int k)> onChange;

 private:
  std::array<std::string, 7> lines_;
};

struct RunContext {
  ModelState& model;
  ViewFlags& views;
  StatusLines& status;
  SettingBoxes& boxes;
  FrontEndHooks hooks;
  // Set from a run's first step to its last. The run pumps messages before the generator
  // sets `running`, so a key or click handled there could otherwise start a second run.
  bool inProgress = false;
  // Set by a caller that changes the network further before it is described (the batch
  // tool's cycle structures): a run then leaves the report, statistics and histogram to it.
  bool figuresLater = false;
};

// Neither run starts while another is in progress (run.inProgress): it then does nothing.
void GenerateRun(RunContext& run);
void NewWeightSetRun(RunContext& run);
// The new-weight-set key after its confirmation: NewWeightSetRun, then the weight set number
// counts one more re-draw (also when the run did nothing or was aborted, but not when it was
// refused because another run is in progress).
void NewWeightSetByKey(RunContext& run);
// hh:mm:ss since StartTime.
std::string FormatClock(const ModelState& model);
// hh:mm:ss of an elapsed time; hours take as many digits as they need.
std::string FormatClockMs(int64_t elapsedMs);
// What a timer tick shows while running (the caller checks running).
void ShowProgress(RunContext& run);
// The key-down hook's effect on the flags; returns whether it acted (only while running).
bool RequestAbortByKey(RunFlags& flags);
// ... at any moment of a run in progress: while neither phase runs (before the generation,
// between it and the potentials) the key aborts the phase that starts next.
bool RequestAbortByKey(RunContext& run);

}  // namespace veskgen
