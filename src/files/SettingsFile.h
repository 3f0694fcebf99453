// The "Test Settings" block: its writer (the full form of three lines) and its reader, with
// the one parser of "key=value" items separated by "; " that the dictionary reader shares.
// The reader never reads past a line or a buffer, whatever the file holds; it applies every
// accepted item and reports (false) any rejection, rolling nothing back. Writer, reader and
// callers that check one value read the keys, their order and their rules from one table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "distributions/WeightDistribution.h"

namespace veskgen {

struct GeneratorSettings;
struct ModelState;
struct ProjectDictionary;
struct WeightDistribution;
class LineBuilder;
class LineSink;

inline constexpr std::string_view kSettingsMarker = "{ Test Settings }";
inline constexpr std::string_view kReportMarker = "{ Test Report }";

// An integer as settings values hold it: leading blanks, an optional sign and decimal digits
// within 32 bits; or, after leading blanks, "$", "x" or "0x" (either case) and hex digits
// whose value fits 32 bits, read as a bit pattern. Anything else (a trailing blank too) is
// refused.
bool ParseSettingsInteger(std::string_view text, int32_t& value);

// Splits a line into items at each "; " and calls use(item, key, value) for every item, in
// order; key and value are empty when the item has no usable "=" (none, first or last).
template <typename Use>
void ForEachSettingsItem(std::string_view line, Use&& use) {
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
      use(item, item.substr(0, equals), item.substr(equals + 1));
    } else {
      use(item, std::string_view(), std::string_view());
    }
  }
}

// Applies one item; false for an unknown key or a refused value (the field keeps its value).
bool ApplySetting(ModelState& state, ProjectDictionary& dictionary, std::string_view key,
                  std::string_view value);
// Applies every item of a line; false when the line is empty or any item was refused.
bool ApplySettingsLine(ModelState& state, ProjectDictionary& dictionary, std::string_view line);

// Why a retrieval failed, one line per rejection ("line 3: CutUp=500: out of range 0..100"),
// at most kMaxLines of them; a file that holds no block says why it may not (UTF-16 text, a
// byte order mark). Empty after a successful retrieval.
struct RetrievalNotes {
  static constexpr size_t kMaxLines = 10;
  std::vector<std::string> lines;
  bool more = false;  // rejections beyond kMaxLines were left out
};

// Applies the block of the file named by SettingsFileName. False while a run is in progress,
// without a block, or after any rejection; notes, when given, then say why. Throws
// FileError when the file cannot be read.
bool RetrieveSettings(ModelState& state, ProjectDictionary& dictionary,
                      RetrievalNotes* notes = nullptr);

inline constexpr size_t kSettingsKeyCount = 18;

// The keys of the full form, in the order the writer emits them (without the "Dict." keys).
std::span<const std::string_view, kSettingsKeyCount> SettingsKeys();
// The value of a settings key as the writer writes it; empty for any other key.
std::string SettingValueText(const GeneratorSettings& settings,
                             const WeightDistribution& distribution, std::string_view key);
// What ApplySetting accepts for a settings key, for messages ("true or false", "an integer
// from 0 to 100", ...); empty for any other key.
std::string AcceptedSettingValues(std::string_view key);

// The three settings lines of the full form (without the markers). line is scratch.
void EmitFullSettingsLines(LineSink& sink, const GeneratorSettings& settings, DistributionKind kind,
                           int32_t p1, int32_t p2, LineBuilder& line);
// ... of the settings and the distribution as they stand.
void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line);
// ... of what the network on show was made with (MadeWith), so that a network file retrieves
// into the settings of its own data; the settings as they stand when no run recorded them.
void EmitNetworkSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line);

}  // namespace veskgen
