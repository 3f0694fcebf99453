// The six settings check boxes without a window: each holds a checked state, and a change
// of state runs the box's click rule exactly as a click would ("Connected For Sure" off takes
// "Single Critical Path" off; "Single Critical Path" on takes "Connected For Sure" on).
// ShowSettings puts the settings on the boxes in the window's order, so the settings end as
// the window would leave them. The desktop program mirrors these states on its widgets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace veskgen {

struct GeneratorSettings;

enum class SettingBox : int32_t {
  UpperTriangleCoding,
  NoNegativeWeights,
  ConnectedForSure,
  SingleCriticalPath,
  KeepRandomSeed,
  GTMSchemeFeatures,
};

struct SettingBoxes {
  // Checked states, indexed by SettingBox; they start as the defaults of the settings.
  std::array<bool, 6> checked{false, false, true, true, false, false};
  // Told about every state change (after the setting follows it), e.g. to update a widget.
  std::function<void(SettingBox)> onChange;

  bool operator[](SettingBox box) const { return checked[static_cast<int32_t>(box)]; }
};

// Checks or unchecks a box; when its state changes, the setting follows and its rule runs.
void SetBoxChecked(SettingBoxes& boxes, GeneratorSettings& settings, SettingBox box, bool checked);
// Sets the six boxes from their settings in the window's order (Upper Triangle Coding, No
// Negative Weights, Connected For Sure, Single Critical Path, Keep Random Seed, GTM Scheme
// Features), each reading its setting just before it is set.
void ShowSettingsOnBoxes(SettingBoxes& boxes, GeneratorSettings& settings);

}  // namespace veskgen
