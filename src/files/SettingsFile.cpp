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

constexpr std::array<std::string_view, 4> kKindNames = {"Constant", "Normal", "Fuzzy", "Beta"};

std::string_view KindName(DistributionKind kind) {
  const auto k = static_cast<int32_t>(kind);
  return k >= 0 && k < 4 ? kKindNames[k] : std::string_view("Actual");
}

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

bool ApplyRange(int32_t& field, std::string_view value, SettingRange range) {
  return ApplyRange(field, value, range.lowest, range.highest);
}

void AppendItem(LineBuilder& line, std::string_view key, bool value) {
  line += key;
  line += '=';
  AppendBool(line, value);
}

void AppendItem(LineBuilder& line, std::string_view key, int64_t value) {
  line += key;
  line += '=';
  AppendInt(line, value);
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
  GeneratorSettings& s = state.settings;
  using GS = GeneratorSettings;
  if (key == "GTMSchemeFeatures") return ApplyBool(s.GTMSchemeFeatures, value);
  if (key == "UpperTriangleCoding") return ApplyBool(s.UpperTriangleCoding, value);
  if (key == "NoNegativeWeights") return ApplyBool(s.NoNegativeWeights, value);
  if (key == "ConnectedForSure") return ApplyBool(s.ConnectedForSure, value);
  if (key == "SingleCriticalPath") return ApplyBool(s.SingleCriticalPath, value);
  if (key == "KeepRandomSeed") return ApplyBool(s.KeepRandomSeed, value);
  if (key == "RandomSeed") return ApplyRange(s.RandomSeed, value, INT32_MIN, INT32_MAX);
  if (key == "Trunk[%]") return ApplyRange(s.Trunk, value, GS::TrunkRange);
  if (key == "CutUp") return ApplyRange(s.CutUp, value, GS::CutUpRange);
  if (key == "NoMix[%]") return ApplyRange(s.NoMix, value, GS::NoMixRange);
  if (key == "NumberOfNodes") return ApplyRange(s.NumberOfNodes, value, GS::NodesRange);
  if (key == "NumberOfEdges") return ApplyRange(s.NumberOfEdges, value, GS::EdgesRange);
  if (key == "RateOfNegative") return ApplyRange(s.RateOfNegative, value, GS::RateOfNegativeRange);
  if (key == "RangeOfWeight") return ApplyRange(s.RangeOfWeight, value, GS::RangeOfWeightRange);
  if (key == "Tightening..[%]") return ApplyRange(s.Tightening, value, GS::TighteningRange);
  if (key == "DistributionType") {
    WeightDistribution& d = state.distribution;
    if (value == "Constant") {
      ShapeConstant(d);
    } else if (value == "Normal") {
      ShapeNormal(d);
    } else if (value == "Fuzzy") {
      ShapeFuzzy(d);
    } else if (value == "Beta") {
      ShapeBeta(d);
    } else {
      return false;
    }
    return true;
  }
  if (key == "DistributionP1" || key == "DistributionP2") {
    int32_t p = 0;
    if (!ApplyRange(p, value, 0, 100)) return false;
    if (key == "DistributionP1") {
      SetParameters(state.distribution, p, -1, true);
    } else {
      SetParameters(state.distribution, -1, p, true);
    }
    return true;
  }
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

void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line) {
  const GeneratorSettings& s = state.settings;
  line.clear();
  AppendItem(line, "GTMSchemeFeatures", s.GTMSchemeFeatures);
  line += "; ";
  AppendItem(line, "UpperTriangleCoding", s.UpperTriangleCoding);
  line += "; ";
  AppendItem(line, "NoNegativeWeights", s.NoNegativeWeights);
  line += "; ";
  AppendItem(line, "ConnectedForSure", s.ConnectedForSure);
  line += "; ";
  AppendItem(line, "SingleCriticalPath", s.SingleCriticalPath);
  line += "; ";
  AppendItem(line, "KeepRandomSeed", s.KeepRandomSeed);
  sink.EmitLine(line);

  line.clear();
  AppendItem(line, "RandomSeed", int64_t{s.RandomSeed});
  line += "; ";
  AppendItem(line, "Trunk[%]", int64_t{s.Trunk});
  line += "; ";
  AppendItem(line, "CutUp", int64_t{s.CutUp});
  line += "; ";
  AppendItem(line, "NoMix[%]", int64_t{s.NoMix});
  line += "; DistributionType=";
  line += KindName(state.distribution.Kind);
  line += "; ";
  AppendItem(line, "DistributionP1", int64_t{state.distribution.P1});
  line += "; ";
  AppendItem(line, "DistributionP2", int64_t{state.distribution.P2});
  sink.EmitLine(line);

  line.clear();
  AppendItem(line, "NumberOfNodes", int64_t{s.NumberOfNodes});
  line += "; ";
  AppendItem(line, "NumberOfEdges", int64_t{s.NumberOfEdges});
  line += "; ";
  AppendItem(line, "RateOfNegative", int64_t{s.RateOfNegative});
  line += "; ";
  AppendItem(line, "RangeOfWeight", int64_t{s.RangeOfWeight});
  line += "; ";
  AppendItem(line, "Tightening..[%]", int64_t{s.Tightening});
  sink.EmitLine(line);
}

}  // namespace veskgen
