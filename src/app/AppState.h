// The one object that holds the program's state for its whole life: the model records, the view
// switches, the six report lines, the settings inputs and check boxes, the MS Project dictionary,
// the relation table's state, the main window's pointer state and the graph view's state. The
// desktop program creates it once with the full store capacity and passes it by reference; tests
// build their own, small.
#pragma once

#include <cstdint>

#include "app/RunDriver.h"
#include "app/SettingsCascade.h"
#include "app/SettingsInputs.h"
#include "app/TableCommands.h"
#include "files/ProjectDictionary.h"
#include "model/ModelState.h"
#include "views/GraphView.h"
#include "views/TableView.h"
#include "views/ViewFlags.h"

namespace veskgen {

struct AppState {
  explicit AppState(int32_t capacity = MaxNodes) : model(capacity) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  ModelState model;
  ViewFlags views;
  StatusLines status;
  SettingsInputs inputs;
  SettingBoxes boxes;
  ProjectDictionary dictionary;
  TableView table;
  MainPointer pointer;
  GraphView graphView;
};

}  // namespace veskgen
