// ApplySettingsLine on any bytes, from the defaults: whatever it accepts stays in range, and
// a line that applies fully gives the same settings when applied a second time. The bytes as
// one value must parse as a plain reference reading of the integer form does.
#include <cstdint>
#include <optional>
#include <string_view>

#include "FuzzChecks.h"
#include "distributions/WeightDistribution.h"
#include "files/SettingsFile.h"

using namespace veskgen;

namespace {

// Leading blanks; then "$", "x", "X", "0x" or "0X" and hex digits whose value fits 32 bits
// (taken as a bit pattern); or an optional sign and decimal digits within int32.
std::optional<int32_t> ReferenceInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::string_view hex;
  bool isHex = true;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    hex = text.substr(2);
  } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
    hex = text.substr(1);
  } else {
    isHex = false;
  }
  if (isHex) {
    if (hex.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : hex) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{1} << 31) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Session session;
  ModelState& state = session.state;
  ProjectDictionary& dictionary = session.dictionary;
  session.StartFresh();

  const std::string_view line(reinterpret_cast<const char*>(data), size);
  int32_t parsed = 0;
  const bool accepted = ParseSettingsInteger(line, parsed);
  const std::optional<int32_t> expected = ReferenceInteger(line);
  fuzz::Require(accepted == expected.has_value() && (!accepted || parsed == *expected),
                "integer form read otherwise than the reference");
  const bool applied = ApplySettingsLine(state, dictionary, line);
  fuzz::CheckState(state, dictionary);
  fuzz::Require(!applied || !line.empty(), "an empty line applied");

  if (applied) {
    const GeneratorSettings first = state.settings;
    const ProjectDictionary firstDictionary = dictionary;
    fuzz::Require(ApplySettingsLine(state, dictionary, line), "a line applied once, refused twice");
    fuzz::Require(state.settings.NumberOfNodes == first.NumberOfNodes &&
                      state.settings.RandomSeed == first.RandomSeed &&
                      state.settings.Tightening == first.Tightening &&
                      dictionary.entries == firstDictionary.entries,
                  "applying a line twice changed the outcome");
  }
  return 0;
}
