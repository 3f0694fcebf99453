#include "files/SettingsFile.h"

#include <array>

#include "distributions/WeightDistribution.h"
#include "files/LineReader.h"
#include "files/LineSink.h"
#include "files/ProjectDictionary.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  // Leading zeros add nothing: only the significant digits must fit 32 bits.
  const size_t firstSignificant = digits.find_first_not_of('0');
  digits.remove_prefix(firstSignificant == std::string_view::npos ? digits.size() - 1
                                                                  : firstSignificant);
  if (digits.size() > 8) return false;
  uint32_t pattern = 0;
  for (char c : digits) {
    const int32_t d = HexDigit(c);
    if (d < 0) return false;
    pattern = (pattern << 4) | static_cast<uint32_t>(d);
  }
  value = static_cast<int32_t>(pattern);
  return true;
}

bool ApplyBool(bool& field, std::string_view value) {
  if (value == "true") {
    field = true;
  } else if (value == "false") {
    field = false;
  } else {
    return false;
  }
  return true;
}

bool ApplyRange(int32_t& field, std::string_view value, int32_t lowest, int32_t highest) {
  int32_t v = 0;
  if (!ParseSettingsInteger(value, v) || v < lowest || v > highest) return false;
  field = v;
  return true;
}

enum class ValueKind { Flag, Integer, DistributionType, DistributionP1, DistributionP2 };

// One key of the full form: where its value lives and what the reader accepts.
struct KeyRule {
  std::string_view name;
  int32_t line;  // of the full form, 1..3
  ValueKind kind;
  bool GeneratorSettings::*flag = nullptr;
  int32_t GeneratorSettings::*number = nullptr;
  SettingRange range{};
};

using GS = GeneratorSettings;
constexpr SettingRange kAnyInteger{INT32_MIN, INT32_MAX};
constexpr SettingRange kParameterRange{0, 100};

// The one list of the settings keys, in the order the writer emits them.
constexpr std::array<KeyRule, kSettingsKeyCount> kKeyRules = {{
    {"GTMSchemeFeatures", 1, ValueKind::Flag, &GS::GTMSchemeFeatures},
    {"UpperTriangleCoding", 1, ValueKind::Flag, &GS::UpperTriangleCoding},
    {"NoNegativeWeights", 1, ValueKind::Flag, &GS::NoNegativeWeights},
    {"ConnectedForSure", 1, ValueKind::Flag, &GS::ConnectedForSure},
    {"SingleCriticalPath", 1, ValueKind::Flag, &GS::SingleCriticalPath},
    {"KeepRandomSeed", 1, ValueKind::Flag, &GS::KeepRandomSeed},
    {"RandomSeed", 2, ValueKind::Integer, nullptr, &GS::RandomSeed, kAnyInteger},
    {"Trunk[%]", 2, ValueKind::Integer, nullptr, &GS::Trunk, GS::TrunkRange},
    {"CutUp", 2, ValueKind::Integer, nullptr, &GS::CutUp, GS::CutUpRange},
    {"NoMix[%]", 2, ValueKind::Integer, nullptr, &GS::NoMix, GS::NoMixRange},
    {"DistributionType", 2, ValueKind::DistributionType},
    {"DistributionP1", 2, ValueKind::DistributionP1, nullptr, nullptr, kParameterRange},
    {"DistributionP2", 2, ValueKind::DistributionP2, nullptr, nullptr, kParameterRange},
    {"NumberOfNodes", 3, ValueKind::Integer, nullptr, &GS::NumberOfNodes, GS::NodesRange},
    {"NumberOfEdges", 3, ValueKind::Integer, nullptr, &GS::NumberOfEdges, GS::EdgesRange},
    {"RateOfNegative", 3, ValueKind::Integer, nullptr, &GS::RateOfNegative,
     GS::RateOfNegativeRange},
    {"RangeOfWeight", 3, ValueKind::Integer, nullptr, &GS::RangeOfWeight, GS::RangeOfWeightRange},
    {"Tightening..[%]", 3, ValueKind::Integer, nullptr, &GS::Tightening, GS::TighteningRange},
}};

constexpr std::array<std::string_view, kSettingsKeyCount> kKeyNames = [] {
  std::array<std::string_view, kSettingsKeyCount> names{};
  for (size_t k = 0; k < names.size(); ++k) names[k] = kKeyRules[k].name;
  return names;
}();

const KeyRule* FindKeyRule(std::string_view key) {
  for (const KeyRule& rule : kKeyRules) {
    if (rule.name == key) return &rule;
  }
  return nullptr;
}

bool ApplyRule(const KeyRule& rule, ModelState& state, std::string_view value) {
  WeightDistribution& d = state.distribution;
  switch (rule.kind) {
    case ValueKind::Flag:
      return ApplyBool(state.settings.*rule.flag, value);
    case ValueKind::Integer:
      return ApplyRange(state.settings.*rule.number, value, rule.range.lowest, rule.range.highest);
    case ValueKind::DistributionType: {
      DistributionKind kind;
      if (!ShapedKindOfName(value, kind)) return false;
      // The shape runs at once, with the parameters held at this moment.
      d.Kind = kind;
      ShapeCurrentKind(d);
      return true;
    }
    case ValueKind::DistributionP1:
    case ValueKind::DistributionP2: {
      int32_t p = 0;
      if (!ApplyRange(p, value, rule.range.lowest, rule.range.highest)) return false;
      if (rule.kind == ValueKind::DistributionP1) {
        SetParameters(d, p, -1, true);
      } else {
        SetParameters(d, -1, p, true);
      }
      return true;
    }
  }
  return false;
}

void AppendValue(LineBuilder& line, const KeyRule& rule, const GeneratorSettings& settings,
                 const WeightDistribution& distribution) {
  switch (rule.kind) {
    case ValueKind::Flag:
      AppendBool(line, settings.*rule.flag);
      break;
    case ValueKind::Integer:
      AppendInt(line, settings.*rule.number);
      break;
    case ValueKind::DistributionType:
      line += KindName(distribution.Kind);
      break;
    case ValueKind::DistributionP1:
      AppendInt(line, distribution.P1);
      break;
    case ValueKind::DistributionP2:
      AppendInt(line, distribution.P2);
      break;
  }
}

}  // namespace

bool ParseSettingsInteger(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (text.empty()) return false;
  if (text[0] == '$') return ParseHex(text.substr(1), value);
  if (text[0] == 'x' || text[0] == 'X') return ParseHex(text.substr(1), value);
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2), value);

  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{2147483648}) return false;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool ApplySetting(ModelState& state, ProjectDictionary& dictionary, std::string_view key,
                  std::string_view value) {
  if (const KeyRule* rule = FindKeyRule(key)) return ApplyRule(*rule, state, value);
  DictKey dictKey;
  if (FindDictKey(key, dictKey)) return SetDictEntry(dictionary, dictKey, value);
  return false;
}

bool ApplySettingsLine(ModelState& state, ProjectDictionary& dictionary, std::string_view line) {
  bool result = !line.empty();
  std::string_view rest = line;
  while (!rest.empty()) {
    std::string_view item;
    const size_t separator = rest.find("; ");
    if (separator != std::string_view::npos && separator > 0) {
      item = rest.substr(0, separator);
      rest.remove_prefix(separator + 2);
    } else {
      item = rest;
      rest = {};
    }
    const size_t equals = item.find('=');
    if (equals != std::string_view::npos && equals > 0 && equals + 1 < item.size()) {
      if (!ApplySetting(state, dictionary, item.substr(0, equals), item.substr(equals + 1)))
        result = false;
    } else {
      result = false;
    }
  }
  return result;
}

bool RetrieveSettings(ModelState& state, ProjectDictionary& dictionary) {
  if (state.flags.running) return false;
  LineReader reader(state.constants.SettingsFileName);
  bool success = false;
  bool inBlock = false;
  std::string line;
  while (reader.Next(line)) {
    if (line == kSettingsMarker) {
      success = true;
      inBlock = true;
    } else if (line == kReportMarker) {
      break;
    } else if (inBlock) {
      // A line cut at the reader's limit is refused whole rather than applied in part.
      if (reader.cut() || !ApplySettingsLine(state, dictionary, line)) success = false;
    }
  }
  return success;
}

std::span<const std::string_view, kSettingsKeyCount> SettingsKeys() {
  return kKeyNames;
}

std::string SettingValueText(const GeneratorSettings& settings,
                             const WeightDistribution& distribution, std::string_view key) {
  const KeyRule* rule = FindKeyRule(key);
  if (rule == nullptr) return {};
  LineBuilder line;
  AppendValue(line, *rule, settings, distribution);
  return std::string(line.view());
}

std::string AcceptedSettingValues(std::string_view key) {
  const KeyRule* rule = FindKeyRule(key);
  if (rule == nullptr) return {};
  switch (rule->kind) {
    case ValueKind::Flag:
      return "true or false";
    case ValueKind::DistributionType:
      return std::string(kShapedKindNames[0]) + ", " + std::string(kShapedKindNames[1]) + ", " +
             std::string(kShapedKindNames[2]) + " or " + std::string(kShapedKindNames[3]);
    case ValueKind::Integer:
    case ValueKind::DistributionP1:
    case ValueKind::DistributionP2:
      break;
  }
  if (rule->range.lowest == INT32_MIN && rule->range.highest == INT32_MAX)
    return "an integer of 32 bits";
  return "an integer from " + std::to_string(rule->range.lowest) + " to " +
         std::to_string(rule->range.highest);
}

void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line) {
  line.clear();
  int32_t lineNumber = kKeyRules.front().line;
  for (const KeyRule& rule : kKeyRules) {
    if (rule.line != lineNumber) {
      sink.EmitLine(line);
      line.clear();
      lineNumber = rule.line;
    } else if (line.size() > 0) {
      line += "; ";
    }
    line += rule.name;
    line += '=';
    AppendValue(line, rule, state.settings, state.distribution);
  }
  sink.EmitLine(line);
}

}  // namespace veskgen
