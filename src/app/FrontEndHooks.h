// The one seam between the core's runs and commands and a front end: the view refreshes they
// ask for. None of them feeds back into a run or a command, and an empty hook does nothing,
// so the batch tool runs the same driver and commands with none installed.
#pragma once

#include <cstdint>
#include <functional>

#include "views/TableParts.h"

namespace veskgen {

struct FrontEndHooks {
  std::function<void()> takeFocus;
  std::function<void(bool enabled)> setInputsEnabled;  // while a run is in progress
  std::function<void(TableParts parts)> redrawTable;   // RedrawTableView
  std::function<void()> scrollTableHome;               // firstRow = firstCol = 0
  std::function<void()> drawActualWeightsDiagram;
  std::function<void()> drawFrequencyDiagram;
  std::function<void()> showSettingsInputs;  // edit fields and spinners (boxes are core state)
  std::function<void(bool visible)> setExportVisible;  // Est F.Size and Export
  std::function<void()> refreshCaptions;               // MainCaption and GraphCaption
  std::function<void()> drawGraphIfVisible;            // DrawGraph(0) when the graph is shown
};

}  // namespace veskgen
