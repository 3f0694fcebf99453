// The two kinds of run (Generate, new weight set), stage by stage, with their status texts,
// progress display and abort protocol. Works without a window: status texts go to six lines,
// and every view refresh is an optional hook that a front end fills in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

// Refresh points of a run; none of them feeds back into the run. Empty hooks do nothing.
struct RunHooks {
  std::function<void()> takeFocus;              // step 1
  std::function<void(bool enabled)> setInputsEnabled;  // steps 2 and 9
  std::function<void(int32_t parts)> redrawTable;      // RedrawTableView with TableParts bits
  std::function<void()> scrollTableHome;        // firstRow = firstCol = 0
  std::function<void()> drawActualWeightsDiagram;
  std::function<void()> drawFrequencyDiagram;
  std::function<void()> showSettings;           // settings into the inputs (status lines are set by the driver)
  std::function<void(bool visible)> setExportVisible;  // Est F.Size and Export
  std::function<void()> refreshCaptions;        // MainCaption and GraphCaption
  std::function<void()> drawGraphIfVisible;     // DrawGraph(0) when the graph window is shown
};

inline constexpr int32_t kFramePanels = 1;  // the TableParts bit for frame, key and panel
inline constexpr int32_t kRedrawAll = 31;

struct RunContext {
  ModelState& model;
  ViewFlags& views;
  StatusLines& status;
  RunHooks hooks;
  // Set from a run's first step to its last. The run pumps messages before the generator
  // sets `running`, so a key or click handled there could otherwise start a second run.
  bool inProgress = false;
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

}  // namespace veskgen
