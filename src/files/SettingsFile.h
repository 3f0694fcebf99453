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

// Applies one item; false for an unknown key or a refused value (the field keeps its value).
bool ApplySetting(ModelState& state, ProjectDictionary& dictionary, std::string_view key,
                  std::string_view value);
// Applies every item of a line; false when the line is empty or any item was refused.
bool ApplySettingsLine(ModelState& state, ProjectDictionary& dictionary, std::string_view line);
// Applies the block of the file named by SettingsFileName. False while a run is in progress,
// without a block, or after any rejection. Throws FileError when the file cannot be read.
bool RetrieveSettings(ModelState& state, ProjectDictionary& dictionary);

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
void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line);

}  // namespace veskgen
