/*
 * Turns the settings' edit fields and spinners UpDown1..UpDown8 into integer GeneratorSettings
 * values. Spinner k edits field k+1. Spinners 1 to 5 move along PacingSteps indexes within their
 * CoinRule positions, while spinners 6 to 8 hold their plain 0..100 value as their position.
 * LeaveEditField parses typed text, ClickSpinner steps a spinner, and both keep each position
 * matching its value and tie edges to nodes. Each returns a FieldMask of the fields whose shown
 * value may have changed.
 */
#include "app/SettingsInputs.h"

#include <algorithm>
#include <charconv>

#include "model/ModelState.h"
#include "model/Pacing.h"

namespace veskgen {

namespace {

// values bounds the setting itself; the positions index PacingSteps.
struct CoinRule {
  SettingRange values;
  int32_t lowest, highest, start;  // positions
  int32_t upThreshold;             // above it the up arrow goes to the highest position
  int32_t downThreshold;           // below it the down arrow goes to the lowest position
};

// UpDown1..UpDown5.
constexpr std::array<CoinRule, 6> kCoinRules = {{
    {},
    {GeneratorSettings::NodesRange, 2, 20, 16, 1'000'000, 5},
    {GeneratorSettings::EdgesRange, 1, 22, 17, 5'000'000, 2},
    {GeneratorSettings::RateOfNegativeRange, 3, 22, 7, 5'000'000, 10},
    {GeneratorSettings::RangeOfWeightRange, 1, 13, 7, 5'000, 2},
    {GeneratorSettings::TighteningRange, 1, 10, 6, 500, 2},
}};

// NoMix and any value outside the enum reach the final return.
int32_t& FieldRef(GeneratorSettings& s, SettingsField field) {
  switch (field) {
    case SettingsField::RandomSeed:
      return s.RandomSeed;
    case SettingsField::NumberOfNodes:
      return s.NumberOfNodes;
    case SettingsField::NumberOfEdges:
      return s.NumberOfEdges;
    case SettingsField::RateOfNegative:
      return s.RateOfNegative;
    case SettingsField::RangeOfWeight:
      return s.RangeOfWeight;
    case SettingsField::Tightening:
      return s.Tightening;
    case SettingsField::Trunk:
      return s.Trunk;
    case SettingsField::CutUp:
      return s.CutUp;
    case SettingsField::NoMix:
      break;
  }
  return s.NoMix;
}

// SpinnerOf undoes this mapping and sends RandomSeed to 0.
SettingsField FieldOfSpinner(int32_t upDown) {
  return static_cast<SettingsField>(upDown + 1);
}

// Edges may not exceed ten times the nodes; the side just changed keeps its value and the
// other side steps three pacing indexes (a factor of ten) from its spinner. The index stays
// within the other spinner's range, so it always names an entry of PacingSteps.
FieldMask TieNodesAndEdges(GeneratorSettings& s, SettingsInputs& in, bool nodesChanged) {
  // Widened to 64 bits so that ten times the nodes cannot overflow.
  if (static_cast<int64_t>(s.NumberOfEdges) <= 10LL * s.NumberOfNodes) return 0;
  if (nodesChanged) {
    // For example, nodes set at position 5 with too many edges put edges at position clamp(8, 1,
    // 22) = 8, that is PacingSteps[8].
    in.position[2] = std::clamp(in.position[1] + 3, kCoinRules[2].lowest, kCoinRules[2].highest);
    s.NumberOfEdges = PacingSteps[in.position[2]];
    return Bit(SettingsField::NumberOfEdges);
  }
  in.position[1] = std::clamp(in.position[2] - 3, kCoinRules[1].lowest, kCoinRules[1].highest);
  s.NumberOfNodes = PacingSteps[in.position[1]];
  return Bit(SettingsField::NumberOfNodes);
}

// Only spinners 1 and 2 are tied; every other spinner changes its field alone.
FieldMask Tie(GeneratorSettings& s, SettingsInputs& in, int32_t upDown) {
  if (upDown == 1) return TieNodesAndEdges(s, in, true);
  if (upDown == 2) return TieNodesAndEdges(s, in, false);
  return 0;
}

}  // namespace

// Spinners outside 1..5 get 0..100 starting at 0, except spinner 8, which starts at 100.
SpinnerLimits SpinnerRange(int32_t upDown) {
  if (upDown >= 1 && upDown <= 5) {
    const CoinRule& r = kCoinRules[upDown];
    return {r.lowest, r.highest, r.start, true};
  }
  return {0, 100, upDown == 8 ? 100 : 0, false};
}

int32_t SpinnerOf(SettingsField field) {
  return field == SettingsField::RandomSeed ? 0 : static_cast<int32_t>(field) - 1;
}

SettingsInputs::SettingsInputs() {
  for (int32_t k = 1; k <= 8; ++k) position[k] = SpinnerRange(k).start;
}

// The const_cast only reuses FieldRef; the field is read, never written.
int32_t FieldValue(const GeneratorSettings& s, SettingsField field) {
  return FieldRef(const_cast<GeneratorSettings&>(s), field);
}

std::string FieldText(const GeneratorSettings& s, SettingsField field) {
  return std::to_string(FieldValue(s, field));
}

// Trims spaces and tabs and one leading '+', which from_chars would reject. The rest must parse
// completely and fit int32_t. For example, " +42 " gives 42, while "4x", "" and an out-of-range
// number fail and leave value untouched.
bool ParseInt32(std::string_view text, int32_t& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

FieldMask LeaveEditField(ModelState& state, SettingsInputs& in, SettingBoxes& boxes,
                         SettingsField field, std::string_view text) {
  GeneratorSettings& s = state.settings;
  int32_t v = 0;
  const bool parsed = ParseInt32(text, v);
  FieldMask shown = Bit(field);

  if (field == SettingsField::RandomSeed) {
    if (parsed) s.RandomSeed = v;
    const bool networkExists =
        state.result.TrialCount > 0 && s.NumberOfNodes > 0 && s.NumberOfEdges > 0;
    // The seed counts as changed only against the seed of an existing network; Keep Random Seed is
    // then unchecked and Trunk with its spinner reset to 0.
    if (networkExists && s.RandomSeed != state.summary.seed) {
      SetBoxChecked(boxes, s, SettingBox::KeepRandomSeed, false);
      s.KeepRandomSeed = false;
      s.Trunk = 0;
      in.position[6] = 0;
      shown |= Bit(SettingsField::Trunk);
    }
    return shown;
  }

  // The same field-to-spinner mapping as SpinnerOf.
  const int32_t upDown = static_cast<int32_t>(field) - 1;
  int32_t& value = FieldRef(s, field);
  // Relies on Trunk, CutUp and NoMix being the last fields. Text outside 0..100 keeps the old
  // value, which the spinner then mirrors.
  if (field >= SettingsField::Trunk) {
    if (parsed && v >= 0 && v <= 100) value = v;
    in.position[upDown] = value;
    return shown;
  }

  // Unreadable text leaves the value, its spinner and the tie alone.
  if (!parsed) return shown;
  const CoinRule& rule = kCoinRules[upDown];
  // Out-of-range text snaps to the setting's bound and the spinner to its end position.
  if (v < rule.values.lowest) {
    value = rule.values.lowest;
    in.position[upDown] = rule.lowest;
  } else if (v > rule.values.highest) {
    value = rule.values.highest;
    in.position[upDown] = rule.highest;
  } else {
    value = v;
    // An in-range value is kept as typed even off the pacing steps; the spinner goes to its exact
    // step or the one below.
    in.position[upDown] = SpinnerPositionFor(upDown, v);
  }
  return shown | Tie(s, in, upDown);
}

FieldMask ClickSpinner(GeneratorSettings& s, SettingsInputs& in, int32_t upDown, bool up) {
  if (upDown < 1 || upDown > 8) return 0;
  const SettingsField field = FieldOfSpinner(upDown);
  int32_t& value = FieldRef(s, field);
  if (upDown >= 6) {
    // Spinners 6 to 8 step by one within 0..100, their position equal to their value.
    value = up ? std::min(value + 1, 100) : std::max(value - 1, 0);
    in.position[upDown] = value;
    return Bit(field);
  }
  const CoinRule& rule = kCoinRules[upDown];
  int32_t next = 0;
  // For example, nodes above 1,000,000 go straight to position 20 on the up arrow; otherwise the
  // next pacing step above is taken.
  if (up)
    next = value > rule.upThreshold ? rule.highest : PacingIndexAbove(value);
  else
    next = value < rule.downThreshold ? rule.lowest : PacingIndexBelow(value);
  in.position[upDown] = std::clamp(next, rule.lowest, rule.highest);
  // The value snaps to a pacing step, so a typed off-step value is replaced on the first click.
  value = PacingSteps[in.position[upDown]];
  return Bit(field) | Tie(s, in, upDown);
}

int32_t SpinnerPositionFor(int32_t upDown, int32_t value) {
  const SpinnerLimits limits = SpinnerRange(upDown);
  int32_t position = value;
  if (limits.coinRange) {
    const int32_t exact = PacingIndexOf(value);
    // A zero from PacingIndexOf is taken as no exact step.
    position = exact != 0 ? exact : PacingIndexBelow(value);
  }
  return std::clamp(position, limits.lowest, limits.highest);
}

// Rebuilds all eight positions from the settings as they stand, with no tie applied.
void ShowSpinnerPositions(const GeneratorSettings& s, SettingsInputs& in) {
  for (int32_t upDown = 1; upDown <= 8; ++upDown)
    in.position[upDown] = SpinnerPositionFor(upDown, FieldValue(s, FieldOfSpinner(upDown)));
}

}  // namespace veskgen
