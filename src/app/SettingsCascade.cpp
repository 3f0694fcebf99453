/*
 * Keeps six check-box states and their boolean settings in step. SettingOf maps each box to its
 * field of GeneratorSettings. SetBoxChecked changes one state, copies it into the setting,
 * notifies onChange and then applies the two coupling rules, which recurse into SetBoxChecked.
 * ShowSettingsOnBoxes replays the settings onto the boxes in a fixed order.
 */
#include "app/SettingsCascade.h"

#include "model/GeneratorSettings.h"

namespace veskgen {

namespace {

// GTMSchemeFeatures and any value outside the enum reach the final return.
bool& SettingOf(GeneratorSettings& settings, SettingBox box) {
  switch (box) {
    case SettingBox::UpperTriangleCoding:
      return settings.UpperTriangleCoding;
    case SettingBox::NoNegativeWeights:
      return settings.NoNegativeWeights;
    case SettingBox::ConnectedForSure:
      return settings.ConnectedForSure;
    case SettingBox::SingleCriticalPath:
      return settings.SingleCriticalPath;
    case SettingBox::KeepRandomSeed:
      return settings.KeepRandomSeed;
    case SettingBox::GTMSchemeFeatures:
      break;
  }
  return settings.GTMSchemeFeatures;
}

}  // namespace

void SetBoxChecked(SettingBoxes& boxes, GeneratorSettings& settings, SettingBox box, bool checked) {
  bool& state = boxes.checked[static_cast<int32_t>(box)];
  // An unchanged state does nothing, not even its rule, which is what ends the rules' recursion.
  if (state == checked) return;
  state = checked;
  SettingOf(settings, box) = checked;
  if (boxes.onChange) boxes.onChange(box);
  // The rules set the other setting even when its box is already in the state asked for, so
  // Single Critical Path without Connected For Sure cannot survive ShowSettingsOnBoxes.
  if (box == SettingBox::ConnectedForSure && !checked) {
    SetBoxChecked(boxes, settings, SettingBox::SingleCriticalPath, false);
    settings.SingleCriticalPath = false;
  }
  if (box == SettingBox::SingleCriticalPath && checked) {
    SetBoxChecked(boxes, settings, SettingBox::ConnectedForSure, true);
    settings.ConnectedForSure = true;
  }
}

void ShowSettingsOnBoxes(SettingBoxes& boxes, GeneratorSettings& settings) {
  for (SettingBox box : {SettingBox::UpperTriangleCoding, SettingBox::NoNegativeWeights,
                         SettingBox::ConnectedForSure, SettingBox::SingleCriticalPath,
                         SettingBox::KeepRandomSeed, SettingBox::GTMSchemeFeatures}) {
    // The order decides conflicts. For example, with Connected For Sure false and Single Critical
    // Path true, the Connected box turns Single Critical Path off first, and that box then reads
    // false.
    SetBoxChecked(boxes, settings, box, SettingOf(settings, box));
  }
}

}  // namespace veskgen
