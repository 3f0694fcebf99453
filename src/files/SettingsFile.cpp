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

// Each Apply... returns true or sets *reason (when given) and returns false.
bool Refuse(std::string* reason, std::string_view text) {
  if (reason != nullptr) *reason = text;
  return false;
}

bool ApplyBool(bool& field, std::string_view value, std::string* reason) {
  if (value == "true") {
    field = true;
  } else if (value == "false") {
    field = false;
  } else {
    return Refuse(reason, "not \"true\" or \"false\"");
  }
  return true;
}

bool ApplyRange(int32_t& field, std::string_view value, int32_t lowest, int32_t highest,
                std::string* reason) {
  int32_t v = 0;
  if (!ParseSettingsInteger(value, v)) return Refuse(reason, "not a 32-bit integer");
  if (v < lowest || v > highest) {
    return Refuse(reason,
                  "out of range " + std::to_string(lowest) + ".." + std::to_string(highest));
  }
  field = v;
  return true;
}

bool ApplyRange(int32_t& field, std::string_view value, SettingRange range, std::string* reason) {
  return ApplyRange(field, value, range.lowest, range.highest, reason);
}

bool ApplySettingOrSayWhy(ModelState& state, ProjectDictionary& dictionary, std::string_view key,
                          std::string_view value, std::string* reason) {
  GeneratorSettings& s = state.settings;
  using GS = GeneratorSettings;
  if (key == "GTMSchemeFeatures") return ApplyBool(s.GTMSchemeFeatures, value, reason);
  if (key == "UpperTriangleCoding") return ApplyBool(s.UpperTriangleCoding, value, reason);
  if (key == "NoNegativeWeights") return ApplyBool(s.NoNegativeWeights, value, reason);
  if (key == "ConnectedForSure") return ApplyBool(s.ConnectedForSure, value, reason);
  if (key == "SingleCriticalPath") return ApplyBool(s.SingleCriticalPath, value, reason);
  if (key == "KeepRandomSeed") return ApplyBool(s.KeepRandomSeed, value, reason);
  if (key == "RandomSeed") return ApplyRange(s.RandomSeed, value, INT32_MIN, INT32_MAX, reason);
  if (key == "Trunk[%]") return ApplyRange(s.Trunk, value, GS::TrunkRange, reason);
  if (key == "CutUp") return ApplyRange(s.CutUp, value, GS::CutUpRange, reason);
  if (key == "NoMix[%]") return ApplyRange(s.NoMix, value, GS::NoMixRange, reason);
  if (key == "NumberOfNodes") return ApplyRange(s.NumberOfNodes, value, GS::NodesRange, reason);
  if (key == "NumberOfEdges") return ApplyRange(s.NumberOfEdges, value, GS::EdgesRange, reason);
  if (key == "RateOfNegative")
    return ApplyRange(s.RateOfNegative, value, GS::RateOfNegativeRange, reason);
  if (key == "RangeOfWeight")
    return ApplyRange(s.RangeOfWeight, value, GS::RangeOfWeightRange, reason);
  if (key == "Tightening..[%]") return ApplyRange(s.Tightening, value, GS::TighteningRange, reason);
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
      return Refuse(reason, "not Constant, Normal, Fuzzy or Beta");
    }
    return true;
  }
  if (key == "DistributionP1" || key == "DistributionP2") {
    int32_t p = 0;
    if (!ApplyRange(p, value, 0, 100, reason)) return false;
    if (key == "DistributionP1") {
      SetParameters(state.distribution, p, -1, true);
    } else {
      SetParameters(state.distribution, -1, p, true);
    }
    return true;
  }
  DictKey dictKey;
  if (FindDictKey(key, dictKey)) {
    if (SetDictEntry(dictionary, dictKey, value)) return true;
    return Refuse(reason, value.empty() ? "empty" : "holds a TAB or \";\"");
  }
  return Refuse(reason, "unknown key");
}

// The text of an item as a note shows it: control bytes as "?", a long one cut.
std::string Shown(std::string_view item) {
  constexpr size_t kShown = 60;
  std::string text(item.substr(0, kShown));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (item.size() > kShown) text += "...";
  return text;
}

void Note(RetrievalNotes* notes, std::string text) {
  if (notes == nullptr) return;
  if (notes->lines.size() < RetrievalNotes::kMaxLines) {
    notes->lines.push_back(std::move(text));
  } else {
    notes->more = true;
  }
}

// ApplySettingsLine, noting every rejection with the line's number.
bool ApplyNotedLine(ModelState& state, ProjectDictionary& dictionary, std::string_view line,
                    int64_t number, RetrievalNotes* notes) {
  const std::string at = "line " + std::to_string(number) + ": ";
  if (line.empty()) {
    Note(notes, at + "empty line");
    return false;
  }
  bool result = true;
  std::string reason;
  ForEachSettingsItem(line, [&](std::string_view item, std::string_view key,
                                std::string_view value) {
    if (key.empty()) {
      result = false;
      const size_t equals = item.find('=');
      Note(notes, at + Shown(item) + ": " +
                      (equals == std::string_view::npos ? "no \"=\""
                       : equals == 0                    ? "no key before \"=\""
                                                        : "no value after \"=\""));
    } else if (!ApplySettingOrSayWhy(state, dictionary, key, value, notes ? &reason : nullptr)) {
      result = false;
      Note(notes, at + Shown(item) + ": " + reason);
    }
  });
  return result;
}

// Why a file may hold no block that reads: text in UTF-16 (the marker's letters apart by
// zero bytes, or its byte order mark), or a UTF-8 byte order mark before the marker.
std::string_view EncodingHint(std::string_view firstLine, bool utf16Seen) {
  if (utf16Seen || firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF"))
    return "the file is UTF-16 text; settings are read from 8-bit text only";
  if (firstLine.starts_with("\xEF\xBB\xBF"))
    return "the file starts with a UTF-8 byte order mark; save it without one";
  return {};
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
  return ApplySettingOrSayWhy(state, dictionary, key, value, nullptr);
}

bool ApplySettingsLine(ModelState& state, ProjectDictionary& dictionary, std::string_view line) {
  return ApplyNotedLine(state, dictionary, line, 0, nullptr);
}

bool RetrieveSettings(ModelState& state, ProjectDictionary& dictionary, RetrievalNotes* notes) {
  if (state.flags.running) return false;
  LineReader reader(state.constants.SettingsFileName);
  if (notes != nullptr) *notes = RetrievalNotes();
  bool success = false;
  bool inBlock = false;
  bool utf16Seen = false;
  std::string firstLine;
  int64_t number = 0;
  std::string line;
  while (reader.Next(line)) {
    ++number;
    if (line == kSettingsMarker) {
      success = true;
      inBlock = true;
      // Only rejections after the last opening marker count.
      if (notes != nullptr) *notes = RetrievalNotes();
    } else if (line == kReportMarker) {
      break;
    } else if (inBlock) {
      // A line cut at the reader's limit is refused whole rather than applied in part.
      if (reader.cut()) {
        success = false;
        Note(notes, "line " + std::to_string(number) + ": longer than " +
                        std::to_string(LineReader::kDefaultLineLimit >> 20) + " MiB");
      } else if (!ApplyNotedLine(state, dictionary, line, number, notes)) {
        success = false;
      }
    } else if (notes != nullptr) {
      if (number == 1) firstLine = line.substr(0, 3);
      if (line.find(std::string_view("T\0e\0s\0t\0 \0S", 11)) != std::string::npos)
        utf16Seen = true;
    }
  }
  if (!inBlock && notes != nullptr) {
    const std::string_view hint = EncodingHint(firstLine, utf16Seen);
    Note(notes, hint.empty() ? std::string("no \"") + std::string(kSettingsMarker) + "\" line"
                             : std::string(hint));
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
