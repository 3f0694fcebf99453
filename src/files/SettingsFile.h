// The "Test Settings" block: its writer (the full form of three lines) and its reader, with
// the one parser of "key=value" items separated by "; " that the dictionary reader shares.
// The reader never reads past a line or a buffer, whatever the file holds; it applies every
// accepted item and reports (false) any rejection, rolling nothing back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veskgen {

struct ModelState;
struct ProjectDictionary;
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

// The three settings lines of the full form (without the markers). line is scratch.
void EmitFullSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line);

}  // namespace veskgen
