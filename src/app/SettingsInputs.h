// The settings inputs of the main window without the window: the check-box states and spinner
// positions (state the settings alone do not fix) and every rule that ties them to the
// GeneratorSettings: leaving an edit field, spinner clicks, the check-box cascade, ShowSettings.
// The window mirrors this state into its controls; each rule reports which fields to show again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/GeneratorSettings.h"

namespace veskgen {

struct ModelState;

// CheckBox1..CheckBox6 of the main window.
enum class SettingsBox : int32_t {
  UpperTriangleCoding = 1,
  NoNegativeWeights = 2,
  ConnectedForSure = 3,
  SingleCriticalPath = 4,
  KeepRandomSeed = 5,
  GTMSchemeFeatures = 6,
};

// Edit k (1..9) shows field k; UpDown k (1..8) paces field k + 1.
enum class SettingsField : int32_t {
  RandomSeed = 1,
  NumberOfNodes = 2,
  NumberOfEdges = 3,
  RateOfNegative = 4,
  RangeOfWeight = 5,
  Tightening = 6,
  Trunk = 7,
  CutUp = 8,
  NoMix = 9,
};

// Bit k set: edit field k shows its value again and, for k >= 2, spinner k - 1 its position.
using FieldMask = uint32_t;
constexpr FieldMask Bit(SettingsField f) { return 1u << static_cast<int32_t>(f); }
inline constexpr FieldMask kAllFields = 0x3FEu;

struct SpinnerLimits {
  int32_t lowest;
  int32_t highest;
  int32_t start;
  bool coinRange;  // the position is an index into PacingSteps, else the value itself
};

// upDown: 1..8.
SpinnerLimits SpinnerRange(int32_t upDown);

struct SettingsInputs {
  SettingsInputs();
  std::array<bool, 7> checked{};     // by SettingsBox; entry 0 unused
  std::array<int32_t, 9> position{};  // UpDown1..UpDown8; entry 0 unused
  bool Checked(SettingsBox box) const { return checked[static_cast<int32_t>(box)]; }
};

bool& SettingOf(GeneratorSettings& settings, SettingsBox box);
int32_t FieldValue(const GeneratorSettings& settings, SettingsField field);
std::string FieldText(const GeneratorSettings& settings, SettingsField field);

// The integer syntax of the edit fields: optional blanks, an optional sign, decimal digits,
// optional blanks; false when that is not a 32-bit integer.
bool ParseInt32(std::string_view text, int32_t& value);

// The leave rule of Edit k; may also uncheck " Keep Random Seed" (the seed field).
FieldMask LeaveEditField(ModelState& state, SettingsInputs& inputs, SettingsField field,
                         std::string_view text);
// A spinner whose position has moved (the spinner ignores arrows beyond its range).
FieldMask ClickSpinner(GeneratorSettings& settings, SettingsInputs& inputs, int32_t upDown,
                       bool up);
// A check box changed by the user or by the program: when its state changes, the setting
// follows it and the cascade runs; an unchanged state runs nothing.
void SetCheckBox(GeneratorSettings& settings, SettingsInputs& inputs, SettingsBox box,
                 bool checked);
// The boxes (in their fixed order, each with its cascade) and the uniform spinners from the
// settings; the caller then shows every field and the report lines.
void ShowSettings(GeneratorSettings& settings, SettingsInputs& inputs);

}  // namespace veskgen
