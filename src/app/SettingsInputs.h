// The settings inputs of the main window without the window: the spinner positions (state the
// settings alone do not fix) and the rules that tie the inputs to the GeneratorSettings: leaving
// an edit field, spinner clicks and the node and edge tie. The check boxes and their cascade are
// SettingBoxes. The window mirrors this state; each rule reports which fields to show again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/SettingsCascade.h"
#include "model/GeneratorSettings.h"

namespace veskgen {

struct ModelState;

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
constexpr FieldMask Bit(SettingsField f) {
  return 1u << static_cast<int32_t>(f);
}
inline constexpr FieldMask kAllFields = 0x3FEu;

struct SpinnerLimits {
  int32_t lowest;
  int32_t highest;
  int32_t start;
  bool coinRange;  // the position is an index into PacingSteps, else the value itself
};

// upDown: 1..8.
SpinnerLimits SpinnerRange(int32_t upDown);
// The spinner (1..8) that paces field; 0 for the seed, which has none.
int32_t SpinnerOf(SettingsField field);

struct SettingsInputs {
  SettingsInputs();
  std::array<int32_t, 9> position{};  // UpDown1..UpDown8; entry 0 unused
};

int32_t FieldValue(const GeneratorSettings& settings, SettingsField field);
std::string FieldText(const GeneratorSettings& settings, SettingsField field);

// The integer syntax of the edit fields: optional blanks, an optional sign, decimal digits,
// optional blanks; false when that is not a 32-bit integer.
bool ParseInt32(std::string_view text, int32_t& value);

// The leave rule of Edit k; the seed field may also uncheck " Keep Random Seed".
FieldMask LeaveEditField(ModelState& state, SettingsInputs& inputs, SettingBoxes& boxes,
                         SettingsField field, std::string_view text);
// A spinner whose position has moved (the spinner ignores arrows beyond its range).
FieldMask ClickSpinner(GeneratorSettings& settings, SettingsInputs& inputs, int32_t upDown,
                       bool up);
// The position spinner upDown (1..8) takes for the value of its field: a uniform spinner the
// value itself, a coin-range spinner the pacing index of the value or of the step below it;
// always within the spinner's range.
int32_t SpinnerPositionFor(int32_t upDown, int32_t value);
// Every spinner goes to the position of its field's value, so that no rule reads a position
// left from an earlier value (after a run's relation count, a retrieval, a reset).
void ShowSpinnerPositions(const GeneratorSettings& settings, SettingsInputs& inputs);

}  // namespace veskgen
