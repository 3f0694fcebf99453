/*
 * Reads and writes the settings block from one table, kKeyRules, which ties each key to its line
 * of the full form, its kind, and a member of GeneratorSettings or the distribution.
 * RetrieveSettings walks the file's lines and applies each line between the last settings marker
 * and the report marker. ForEachSettingsItem splits each such line into items, and
 * ApplySettingOrSayWhy applies each item by trying the table and then the dictionary keys.
 * Rejections become numbered notes, capped at kMaxLines. The writers walk the same table in order,
 * so what is emitted is what the reader accepts.
 */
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

// Gives the value of one hex digit in either case, or -1 for any other byte, so that ParseHex
// refuses the whole text.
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
  // When every digit is '0', one is kept so the value is still 0. Stripping leading zeros lets
  // "000000001F" (ten digits) read as 31, while nine significant digits are refused.
  digits.remove_prefix(firstSignificant == std::string_view::npos ? digits.size() - 1
                                                                  : firstSignificant);
  if (digits.size() > 8) return false;
  uint32_t pattern = 0;
  for (char c : digits) {
    const int32_t d = HexDigit(c);
    if (d < 0) return false;
    pattern = (pattern << 4) | static_cast<uint32_t>(d);
  }
  // The digits are a bit pattern, so "FFFFFFFF" gives -1 and "80000000" gives INT32_MIN.
  value = static_cast<int32_t>(pattern);
  return true;
}

// Each Apply... returns true or sets *reason (when given) and returns false.
// "Constant, Normal, Fuzzy or Beta".
std::string ShapedKindList() {
  // The test k + 1 < size picks ", " for every join but the last, which gets " or ". A single name
  // comes out alone.
  std::string list;
  for (size_t k = 0; k < kShapedKindNames.size(); ++k) {
    if (k > 0) list += k + 1 < kShapedKindNames.size() ? ", " : " or ";
    list += kShapedKindNames[k];
  }
  return list;
}

// Always returns false, so every Apply... can return it directly. reason is null when the caller
// wants no text.
bool Refuse(std::string* reason, std::string_view text) {
  if (reason != nullptr) *reason = text;
  return false;
}

// Only the exact lowercase words count: "True" or " true" is refused, and the field keeps its
// value.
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

// The field is written only after both the parse and the range check pass. For example, with range
// 0..100, the value "500" leaves the field as it was and reports "out of range 0..100".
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

// Flag and Integer reach their field through a member pointer in KeyRule. The three Distribution
// kinds have none and act on state.distribution instead.
enum class ValueKind { Flag, Integer, DistributionType, DistributionP1, DistributionP2 };

// One key of the full form: where its value lives and what the reader accepts.
struct KeyRule {
  std::string_view name;
  int32_t line;  // of the full form, 1..3
  ValueKind kind;
  // A Flag rule sets only flag, an Integer rule only number, and the distribution rules neither.
  // range is read only by Integer, DistributionP1 and DistributionP2.
  bool GeneratorSettings::*flag = nullptr;
  int32_t GeneratorSettings::*number = nullptr;
  SettingRange range{};
};

using GS = GeneratorSettings;
// These bounds let RandomSeed take any 32-bit value. AcceptedSettingValues recognises exactly this
// pair to say "an integer of 32 bits".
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

// Built at compile time from the table, so SettingsKeys hands out a span over static storage in
// the writer's order.
constexpr std::array<std::string_view, kSettingsKeyCount> kKeyNames = [] {
  std::array<std::string_view, kSettingsKeyCount> names{};
  for (size_t k = 0; k < names.size(); ++k) names[k] = kKeyRules[k].name;
  return names;
}();

// A linear, case-sensitive exact match over the rules. Null tells ApplySettingOrSayWhy to try the
// dictionary keys next.
const KeyRule* FindKeyRule(std::string_view key) {
  for (const KeyRule& rule : kKeyRules) {
    if (rule.name == key) return &rule;
  }
  return nullptr;
}

bool ApplyRule(const KeyRule& rule, ModelState& state, std::string_view value,
               std::string* reason) {
  WeightDistribution& d = state.distribution;
  switch (rule.kind) {
    case ValueKind::Flag:
      return ApplyBool(state.settings.*rule.flag, value, reason);
    case ValueKind::Integer:
      return ApplyRange(state.settings.*rule.number, value, rule.range.lowest, rule.range.highest,
                        reason);
    case ValueKind::DistributionType: {
      DistributionKind kind;
      if (!ShapedKindOfName(value, kind)) return Refuse(reason, "not " + ShapedKindList());
      // The shape runs at once, with the parameters held at this moment.
      d.Kind = kind;
      ShapeCurrentKind(d);
      return true;
    }
    case ValueKind::DistributionP1:
    case ValueKind::DistributionP2: {
      int32_t p = 0;
      // The parameter is parsed into a local first, so a refused value leaves the distribution
      // untouched. Because each item applies at once, the order of the DistributionType, P1 and P2
      // items on a line decides what the shaping sees.
      if (!ApplyRange(p, value, rule.range.lowest, rule.range.highest, reason)) return false;
      if (rule.kind == ValueKind::DistributionP1) {
        SetParameters(d, p, -1, true);
      } else {
        SetParameters(d, -1, p, true);
      }
      return true;
    }
  }
  // Reached only for a kind outside the enumerators handled above.
  return false;
}

// The writing counterpart of ApplyRule. The distribution values come in as arguments, so the same
// code writes either the current distribution or a MadeWith record.
void AppendValue(LineBuilder& line, const KeyRule& rule, const GeneratorSettings& settings,
                 DistributionKind kind, int32_t p1, int32_t p2) {
  switch (rule.kind) {
    case ValueKind::Flag:
      AppendBool(line, settings.*rule.flag);
      break;
    case ValueKind::Integer:
      AppendInt(line, settings.*rule.number);
      break;
    case ValueKind::DistributionType:
      line += KindName(kind);
      break;
    case ValueKind::DistributionP1:
      AppendInt(line, p1);
      break;
    case ValueKind::DistributionP2:
      AppendInt(line, p2);
      break;
  }
}

bool ApplySettingOrSayWhy(ModelState& state, ProjectDictionary& dictionary, std::string_view key,
                          std::string_view value, std::string* reason) {
  // Settings keys are looked up before dictionary keys, so a name in both tables always goes to
  // the settings.
  if (const KeyRule* rule = FindKeyRule(key)) return ApplyRule(*rule, state, value, reason);
  DictKey dictKey;
  if (FindDictKey(key, dictKey)) {
    if (SetDictEntry(dictionary, dictKey, value)) return true;
    // The reason is chosen from value alone: an empty value gives "empty", and anything else gives
    // the TAB or ";" text.
    return Refuse(reason, value.empty() ? "empty" : "holds a TAB or \";\"");
  }
  return Refuse(reason, "unknown key");
}

// The text of an item as a note shows it: control bytes as "?", a long one cut.
std::string Shown(std::string_view item) {
  // An item longer than 60 bytes shows its first 60 followed by "...". Control bytes and DEL
  // become '?' so a note stays one printable line, while bytes of 0x80 and above are kept.
  constexpr size_t kShown = 60;
  std::string text(item.substr(0, kShown));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (item.size() > kShown) text += "...";
  return text;
}

// Once kMaxLines (10) notes are held, further ones only set more. With null notes the call does
// nothing.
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
  // Every item is tried even after one fails, and the items already accepted stay applied. Only
  // the result reports the failure.
  ForEachSettingsItem(line, [&](std::string_view item, std::string_view key,
                                std::string_view value) {
    if (key.empty()) {
      result = false;
      const size_t equals = item.find('=');
      // The note is worded from the first '=' in the item: none at all, '=' at the start, or
      // otherwise nothing after it (as in "CutUp=").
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

}  // namespace

bool ParseSettingsInteger(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (text.empty()) return false;
  // The hex prefixes are tested before any sign, so "-$1" is refused. A bare "0x" reaches ParseHex
  // with no digits and is refused there.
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
    // Capping at 2^31 inside the loop keeps the int64 from overflowing on long digit strings. 2^31
    // itself passes so that "-2147483648" gives INT32_MIN, and "+2147483648" is then refused by
    // the bounds check below.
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
  // Number 0 and null notes: rejections change only the result, and nothing is recorded.
  return ApplyNotedLine(state, dictionary, line, 0, nullptr);
}

bool RetrieveSettings(ModelState& state, ProjectDictionary& dictionary, RetrievalNotes* notes) {
  // Checked before the file is opened, so during a run neither the file nor notes is touched.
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
    // The marker must match the whole line. A later marker sets success back to true and clears
    // the notes, but settings applied from an earlier block stay applied.
    if (line == kSettingsMarker) {
      success = true;
      inBlock = true;
      // Only rejections after the last opening marker count.
      if (notes != nullptr) *notes = RetrievalNotes();
    } else if (line == kReportMarker) {
      // The report marker ends the reading even inside a block, so nothing after it is read.
      break;
    } else if (inBlock) {
      // A line cut at the reader's limit is refused whole rather than applied in part.
      if (reader.cut()) {
        success = false;
        // The limit is printed in MiB by shifting its byte count right by 20 bits.
        Note(notes, "line " + std::to_string(number) + ": longer than " +
                        std::to_string(LineReader::kDefaultLineLimit >> 20) + " MiB");
      } else if (!ApplyNotedLine(state, dictionary, line, number, notes)) {
        success = false;
      }
    } else if (notes != nullptr) {
      // The encoding clues are gathered only when notes are wanted, because they serve only the
      // final note.
      if (number == 1) firstLine = line.substr(0, 3);
      // The length 11 is given explicitly because the literal holds NUL bytes, which would
      // otherwise end the view at the first one.
      if (line.find(std::string_view("T\0e\0s\0t\0 \0S", 11)) != std::string::npos)
        utf16Seen = true;
    }
  }
  // The hint is given only when no marker line was seen at all. A block with rejections already
  // has its own notes.
  if (!inBlock && notes != nullptr) {
    const std::string_view hint = EncodingHint(firstLine, utf16Seen);
    Note(notes, hint.empty() ? std::string("no \"") + std::string(kSettingsMarker) + "\" line"
                             : std::string(hint));
  }
  return success;
}

std::span<const std::string_view, kSettingsKeyCount> SettingsKeys() {
  return kKeyNames;
}

// Goes through AppendValue, so the text equals what the writer puts after "key=". Dictionary keys
// and unknown keys give an empty string.
std::string SettingValueText(const GeneratorSettings& settings,
                             const WeightDistribution& distribution, std::string_view key) {
  const KeyRule* rule = FindKeyRule(key);
  if (rule == nullptr) return {};
  LineBuilder line;
  AppendValue(line, *rule, settings, distribution.Kind, distribution.P1, distribution.P2);
  return std::string(line.view());
}

std::string AcceptedSettingValues(std::string_view key) {
  const KeyRule* rule = FindKeyRule(key);
  if (rule == nullptr) return {};
  // Flag and DistributionType have fixed texts. The numeric kinds break out of the switch to
  // describe their range.
  switch (rule->kind) {
    case ValueKind::Flag:
      return "true or false";
    case ValueKind::DistributionType:
      return ShapedKindList();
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

void EmitFullSettingsLines(LineSink& sink, const GeneratorSettings& settings, DistributionKind kind,
                           int32_t p1, int32_t p2, LineBuilder& line) {
  line.clear();
  int32_t lineNumber = kKeyRules.front().line;
  for (const KeyRule& rule : kKeyRules) {
    if (rule.line != lineNumber) {
      sink.EmitLine(line);
      line.clear();
      lineNumber = rule.line;
    } else if (line.size() > 0) {
      // The "; " goes only between items of one line, which is the separator ForEachSettingsItem
      // splits on.
      line += "; ";
    }
    line += rule.name;
    line += '=';
    AppendValue(line, rule, settings, kind, p1, p2);
  }
  // The last group has no following change of line number, so it is flushed here.
  sink.EmitLine(line);
}

void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line) {
  const WeightDistribution& d = state.distribution;
  EmitFullSettingsLines(sink, state.settings, d.Kind, d.P1, d.P2, line);
}

void EmitNetworkSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line) {
  // The MadeWith record is used only when a trial has run and a record exists. Otherwise the
  // settings as they stand are written.
  if (state.result.TrialCount > 0 && state.madeWith) {
    const MadeWith& made = *state.madeWith;
    EmitFullSettingsLines(sink, made.settings, made.kind, made.P1, made.P2, line);
  } else {
    EmitFullSettingsLines(sink, state, line);
  }
}

}  // namespace veskgen
