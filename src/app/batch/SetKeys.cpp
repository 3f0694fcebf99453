/*
 * Parses, writes and checks the values of the set keys, driven by the row table of SetKeyRows.
 * ApplySetKey turns a --set value into a field of SetKeyValues through the row's form and
 * accessor. SetKeyText turns the field back into manifest text, and SetKeyDefault and SetKeyOff
 * compare against the text of a default-built SetKeyValues. RelationsPerNode is held as an exact
 * decimal, units and a count of decimals, so that RelationsForDensity rounds half to even without
 * floating point. SetKeysDesignError scans the --set lists of a whole design for keys that cannot
 * meet in one cell.
 */
#include "app/batch/SetKeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Rounding.h"
#include "model/GeneratorSettings.h"

namespace veskgen::batch {

namespace {

// RelationsPerNode: 0.01 .. 16, at most 9 decimals (exact in 64 bits times any node count).
constexpr int32_t kMaxDensityDecimals = 9;
// A leading '+' is dropped because from_chars takes no sign. The digit check then refuses "-3", "
// 5" or "1e3". Parsing into 64 bits makes a value such as "3000000000" fail the range check rather
// than wrap. Digits beyond 64 bits fail in from_chars. value is written only on success.
bool ParseInteger(std::string_view text, int32_t low, int32_t high, int32_t& value) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int64_t parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

// A decimal number 0 .. high in decimal notation.
bool ParseDecimal(std::string_view text, double high, double& value) {
  // Only digits and '.' pass, so signs, exponents and commas are refused. from_chars must consume
  // every character: in "1.2.3" it stops at the second point and the end check fails. The negated
  // bound test refuses anything not inside 0 to high.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
  double parsed = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !(parsed >= 0 && parsed <= high))
    return false;
  value = parsed;
  return true;
}

// One of the blank-separated words; its index.
bool ParseChoice(std::string_view text, std::string_view words, int32_t& index) {
  // k counts the words passed. For "each" against "fixed each", "fixed" does not match, words
  // becomes "each" with k 1, and index is set to 1. index is left alone when no word matches.
  int32_t k = 0;
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    if (words.substr(0, blank) == text) {
      index = k;
      return true;
    }
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    ++k;
  }
  return false;
}

// Skips index words. The loop also stops at the last word, so an index past the end gives the last
// word: Word("fixed each", 5) is "each".
std::string_view Word(std::string_view words, int32_t index) {
  for (; index > 0 && words.find(' ') != std::string_view::npos; --index)
    words = words.substr(words.find(' ') + 1);
  return words.substr(0, words.find(' '));
}

// "fixed or each", "a, b or c".
std::string WordList(std::string_view words) {
  std::string text(words);
  const size_t last = text.rfind(' ');
  if (last == std::string::npos) return text;
  for (size_t k = text.find(' '); k < last; k = text.find(' ', k + 2)) text.replace(k, 1, ", ");
  return text.replace(text.rfind(' '), 1, " or ");
}

// Digits, optionally a point and up to kMaxDensityDecimals digits; 0.01 .. 16.
bool ParseDensity(std::string_view text, int64_t& units, int32_t& decimals) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (whole.size() > 2 || fraction.size() > static_cast<size_t>(kMaxDensityDecimals)) return false;
  if ((whole.find_first_not_of("0123456789") != std::string_view::npos) ||
      fraction.find_first_not_of("0123456789") != std::string_view::npos ||
      (point != std::string_view::npos && fraction.empty())) {
    return false;
  }
  int64_t value = 0;
  // Reading the whole and fraction digits as one integer gives the number times 10^decimals; at
  // most 11 digits, well within 64 bits.
  for (char c : whole) value = value * 10 + (c - '0');
  for (char c : fraction) value = value * 10 + (c - '0');
  int64_t scale = 1;
  for (size_t k = 0; k < fraction.size(); ++k) scale *= 10;
  // 0.01 <= value / scale <= 16
  if (value * 100 < scale || value > 16 * scale) return false;
  units = value;
  decimals = static_cast<int32_t>(fraction.size());
  return true;
}

// The shortest decimal that reads back as the value, never in exponent form, which ParseShare
// (and so --set) refuses: 1e-06 is written 0.000001.
// Every network of a set asks for the same few values: the last ones are kept per thread.
std::string ShortestText(double value) {
  // to_chars in fixed form without a precision gives the shortest text that reads back to the same
  // double. Four slots are kept per thread and matched by bit pattern, so 0.0 and -0.0 stay apart
  // and no floating-point comparison is made. A slot not yet filled holds empty text.
  struct Kept {
    double value;
    std::string text;
  };
  thread_local std::array<Kept, 4> kept{};
  thread_local size_t next = 0;
  for (const Kept& k : kept)
    if (!k.text.empty() && std::bit_cast<uint64_t>(k.value) == std::bit_cast<uint64_t>(value))
      return k.text;
  char text[400];  // room for the smallest double in fixed notation
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  // Slots are overwritten round-robin, oldest first.
  Kept& slot = kept[next];
  next = (next + 1) % kept.size();
  slot = {value, std::string(text, end)};
  return slot.text;
}

// The integer of a value ApplySetKey took.
int64_t Number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// decimals comes from ParseDensity, at most 9, so the result fits in 64 bits.
int64_t PowerOfTen(int32_t decimals) {
  int64_t scale = 1;
  for (int32_t k = 0; k < decimals; ++k) scale *= 10;
  return scale;
}

}  // namespace

// A linear, case-sensitive search by exact name over the static rows; nullptr for any other key.
const SetKeyRow* FindSetKey(std::string_view key) {
  const std::span<const SetKeyRow> rows = SetKeyRows();
  const auto row = std::ranges::find(rows, key, &SetKeyRow::name);
  return row == rows.end() ? nullptr : &*row;
}

bool IsSetKey(std::string_view key) {
  return FindSetKey(key) != nullptr;
}

std::span<const std::string_view> SetKeyNames() {
  // Built once on first use; the string_views point into the static rows.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const SetKeyRow& row : SetKeyRows()) list.push_back(row.name);
    return list;
  }();
  return names;
}

std::string AcceptedSetKeyValues(std::string_view key) {
  const SetKeyRow* row = FindSetKey(key);
  if (row == nullptr) return {};
  switch (row->form) {
    case SetKeyForm::Integer:
      // For example, "an integer from 1 to 1000000" for DemandMin.
      return "an integer from " + std::to_string(row->low) + " to " + std::to_string(row->high);
    case SetKeyForm::Share:
      return "a decimal number from 0 to 1 (\".\" as decimal mark)";
    case SetKeyForm::Density:
      return "a decimal number from 0.01 to 16 with at most " +
             std::to_string(kMaxDensityDecimals) + " decimals (\".\" as decimal mark)";
    case SetKeyForm::Decimal:
      return "a decimal number from 0 to " + std::to_string(row->high) +
             " (\".\" as decimal mark)";
    case SetKeyForm::Choice:
      return WordList(row->words);
  }
  return {};
}

std::string SetKeyRange(const SetKeyRow& row) {
  switch (row.form) {
    case SetKeyForm::Integer:
      return std::to_string(row.low) + ".." + std::to_string(row.high);
    case SetKeyForm::Share:
      return "0..1";
    case SetKeyForm::Density:
      return "0.01..16";
    case SetKeyForm::Decimal:
      return "0.." + std::to_string(row.high);
    case SetKeyForm::Choice:
      return WordList(row.words);
  }
  return {};
}

// The table holds no defaults of its own: the text of a default-built SetKeyValues is the default.
// A row whose written predicate fails on it, or RelationsPerNode, gives empty text.
std::string SetKeyDefault(const SetKeyRow& row) {
  return SetKeyText(SetKeyValues{}, row.name);
}

// Every parser writes its target only on success, so a refused value leaves the earlier one in
// place.
bool ApplySetKey(SetKeyValues& values, std::string_view key, std::string_view value) {
  const SetKeyRow* row = FindSetKey(key);
  if (row == nullptr) return false;
  switch (row->form) {
    case SetKeyForm::Integer:
      return ParseInteger(value, row->low, row->high, row->integer(values));
    case SetKeyForm::Share:
      return ParseDecimal(value, 1, row->share(values));
    case SetKeyForm::Density:
      // Both parts of the density are set together, so a later, coarser value such as "2" replaces
      // an earlier "0.25" whole.
      return ParseDensity(value, values.densityUnits, values.densityDecimals);
    case SetKeyForm::Decimal:
      return ParseDecimal(value, row->high, row->share(values));
    case SetKeyForm::Choice:
      // A Choice is stored as the word's index, which Word turns back into text in SetKeyText.
      return ParseChoice(value, row->words, row->integer(values));
  }
  return false;
}

std::string SetKeyText(const SetKeyValues& values, std::string_view key) {
  const SetKeyRow* row = FindSetKey(key);
  if (row == nullptr) return {};
  // The rows' accessors reach into values to change them: they read a copy here.
  SetKeyValues read = values;
  // The predicate is checked before the form: a bound of a range that is not drawn is empty even
  // though its field holds a number.
  if (row->written != nullptr && !row->written(values)) return {};
  switch (row->form) {
    case SetKeyForm::Integer:
      return std::to_string(row->integer(read));
    case SetKeyForm::Share:
    case SetKeyForm::Decimal:
      return ShortestText(row->share(read));
    case SetKeyForm::Choice:
      return std::string(Word(row->words, row->integer(read)));
    case SetKeyForm::Density:
      break;
  }
  // Only Density reaches this point; 0 units means not given.
  if (!values.densityGiven()) return {};
  // The decimal as given, without trailing zeros.
  const int64_t scale = PowerOfTen(values.densityDecimals);
  // With units 250 and decimals 3, scale is 1000 and text is "0". The fraction is 250 + 1000 =
  // "1250" minus its first digit, "250", trimmed to "25": "0.25". Adding scale keeps leading
  // zeros, so 5 units at 2 decimals gives "05" and "0.05". At 0 decimals the fraction is empty and
  // only the integer is written.
  std::string text = std::to_string(values.densityUnits / scale);
  std::string fraction = std::to_string(values.densityUnits % scale + scale).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

bool SetKeyOff(const SetKeyValues& values, std::string_view key) {
  const SetKeyRow* row = FindSetKey(key);
  // Compares texts, not numbers, so a given value counts as off when it writes as the default
  // does. A range not drawn writes empty on both sides and is off.
  return row != nullptr && row->leftOutAtDefault && SetKeyText(values, key) == SetKeyDefault(*row);
}

int32_t RelationsForDensity(const SetKeyValues& values, int32_t nodes) {
  const int64_t scale = PowerOfTen(values.densityDecimals);
  // At most 16 x 10^9 units times 2,000,000 nodes: within 64 bits.
  const int64_t product = values.densityUnits * nodes;
  // With 2.5 (25 units, 1 decimal) and 3 nodes, product is 75, giving 7 rest 5. Twice the rest
  // equals scale and 7 is odd, so the result is 8. With 5 nodes, 125 gives 12 rest 5, and 12 is
  // even, so it stays 12. The result is then clamped to EdgesRange.
  int64_t relations = product / scale;
  const int64_t rest = product % scale;
  if (2 * rest > scale || (2 * rest == scale && relations % 2 != 0)) ++relations;
  return static_cast<int32_t>(std::clamp<int64_t>(relations, GeneratorSettings::EdgesRange.lowest,
                                                  GeneratorSettings::EdgesRange.highest));
}

std::string DensityNote(int64_t cell, int32_t nodes, int32_t asked, int32_t made) {
  char density[32];
  // With 150 made over 100 nodes the note says "1.500". With no nodes it writes 0 rather than
  // dividing by zero.
  const double perNode = nodes > 0 ? static_cast<double>(made) / nodes : 0;
  const auto [end, ec] =
      std::to_chars(density, density + sizeof density, perNode, std::chars_format::fixed, 3);
  return "cell " + std::to_string(cell) + ": " + std::to_string(made) + " relations made where " +
         std::to_string(asked) +
         " were asked for (the spanning and closing relations come first); at these settings " +
         "the least density is about " + std::string(density, end) + " relations per node";
}

// One scratch is shared across the list; each value overwrites the same field. A value ApplySetKey
// refuses counts as not meeting on.
bool SomeSetKeyValue(const SettingList& list, const std::function<bool(const SetKeyValues&)>& on) {
  SetKeyValues scratch;
  return std::ranges::any_of(list.values, [&](const std::string& value) {
    return ApplySetKey(scratch, list.key, value) && on(scratch);
  });
}

std::string SetKeysDesignError(std::span<const SettingList> lists) {
  const SettingList* density = nullptr;
  const SettingList* edges = nullptr;
  const SettingList* resources = nullptr;
  const SettingList* gtm = nullptr;
  const SettingList* cycleShare = nullptr;
  const SettingList* noNegative = nullptr;
  // Each pointer takes the last list with its key.
  for (const SettingList& list : lists) {
    if (list.key == "CycleShare") cycleShare = &list;
    if (list.key == "NoNegativeWeights") noNegative = &list;
    if (list.key == "Resources") resources = &list;
    if (list.key == "GTMSchemeFeatures") gtm = &list;
    if (list.key == "RelationsPerNode") density = &list;
    if (list.key == "NumberOfEdges") edges = &list;
  }
  if (density != nullptr && edges != nullptr)
    return "--set RelationsPerNode and --set NumberOfEdges both give the number of relations; "
           "use one of them";
  // Every pair of values meets in some cell of a full-factorial design.
  const auto turnsOn = [](const SettingList* list) {
    // Exact text "true" among the list's values.
    return list != nullptr && std::ranges::find(list->values, "true") != list->values.end();
  };
  // In a full-factorial design any positive Resources value meets GTMSchemeFeatures=true in some
  // cell, so one of each is enough to refuse the design.
  if (resources != nullptr && turnsOn(gtm) && SomeSetKeyValue(*resources, DrawsResources))
    return "--set GTMSchemeFeatures=true makes every duration 0, so resources would carry "
           "nothing: give Resources=0 or leave GTMSchemeFeatures off in the cells with "
           "resources";
  if (cycleShare != nullptr && turnsOn(noNegative) && SomeSetKeyValue(*cycleShare, MakesCycles))
    return "--set NoNegativeWeights=true allows no maximum-type relation, and cycle "
           "structures are closed by them: give CycleShare=0 or leave NoNegativeWeights off "
           "in the cells with cycle structures";
  // The largest minimum against the smallest maximum decides; the defaults where not given.
  const SetKeyValues defaults;
  const auto text = [&](std::string_view key) { return SetKeyText(defaults, key); };
  const auto find = [&](std::string_view key) -> const SettingList* {
    for (const SettingList& list : lists)
      if (list.key == key) return &list;
    return nullptr;
  };
  const std::pair<std::string_view, std::string_view> ranges[] = {
      {"DemandMin", "DemandMax"}, {"DurationMin", "DurationMax"}, {"LagMin", "LagMax"}};
  for (const auto& [minKey, maxKey] : ranges) {
    const SettingList* low = find(minKey);
    const SettingList* high = find(maxKey);
    // With no list for the maximum and an empty default text, the range is not drawn in any cell.
    // A list for the minimum alone is then an error; otherwise the pair is skipped.
    if (high == nullptr && text(maxKey).empty()) {
      if (low != nullptr)
        return "--set " + std::string(minKey) + " needs --set " + std::string(maxKey) +
               ": without it the range is not drawn";
      continue;
    }
    // -1 lies below every accepted minimum. kMaxDemand, 1,000,000, equals kMaxTime and is at least
    // every maximum's high, so any accepted value replaces either start.
    int64_t largestMin = -1;
    int64_t smallestMax = kMaxDemand;
    SetKeyValues scratch;
    // A key without a list contributes its default text. Values ApplySetKey refuses are skipped
    // here.
    for (const std::string& value : low ? low->values : std::vector<std::string>{text(minKey)})
      if (ApplySetKey(scratch, minKey, value)) largestMin = std::max(largestMin, Number(value));
    for (const std::string& value : high ? high->values : std::vector<std::string>{text(maxKey)})
      if (ApplySetKey(scratch, maxKey, value)) smallestMax = std::min(smallestMax, Number(value));
    // With DemandMin values {3, 8} and DemandMax values {5, 20}, 8 > 5. The cell pairing 8 with 5
    // exists in a full-factorial design, so the design is refused.
    if (largestMin > smallestMax) {
      return std::string(minKey) + " " + std::to_string(largestMin) + " is above " +
             std::string(maxKey) + " " + std::to_string(smallestMax) +
             " in the cells that have both; every cell needs " + std::string(minKey) +
             " <= " + std::string(maxKey) +
             (minKey == "DemandMin" ? " (the defaults are 1 and 10)" : "");
    }
  }
  return {};
}

}  // namespace veskgen::batch
