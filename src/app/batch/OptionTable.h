// The batch tool's options, one row each: name, value form, range and default, whether it may
// be given once, how a shell completes its value, and its texts. The parser, --help, the man
// page and the shell completions are all made from these rows, so that an option is added by
// adding its row, and no text about it is kept anywhere else.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/batch/BatchOptions.h"

namespace veskgen::batch {

// What a shell offers for an option's value (or, for a flag or an operand, for the operands
// that follow it).
enum class ValueCompletion {
  None,     // nothing: a number, an expression
  Files,    // files with one of the extensions in words, and folders
  Outputs,  // the outputs' extensions (OutputExtensions)
  SetKey,   // the keys of --set, each followed by "="
  Words,    // one of words
};

struct OptionRow {
  std::string_view name;           // "--tries"; an operand's has no "-" ("SETTINGS")
  std::string_view alias = {};     // another name ("-h" of --help)
  std::string_view value = {};     // the value's form ("T"); empty: a flag
  std::string_view operands = {};  // a flag's operands in texts ("FILE..." of --describe)
  // An integer value's range; the parser refuses any other (low > high: no integer).
  int64_t low = 1;
  int64_t high = 0;
  std::string_view defaultValue = {};
  bool once = false;  // refused when given twice
  // A usage line of its own ("--describe [--os-exact] [--seed N] FILE..."); empty: the option
  // is part of the main usage line.
  std::string_view synopsis = {};
  ValueCompletion completion = ValueCompletion::None;
  std::string_view words = {};    // Files: extensions; Words: values; blank-separated
  std::string_view summary = {};  // one line, for the shells' completions
  std::string_view help = {};     // --help's text (markup, see TextMarkup.h)
  std::string_view manual = {};   // the man page's text (markup)
  // What a missing or refused value needs, for the usage error "NAME needs ..."; an integer
  // option says its range instead.
  std::string_view needs = {};
  // Takes the value (number holds it for an integer option) or the flag; returns the usage
  // error or an empty text. Null for an operand.
  std::string (*apply)(BatchOptions& options, std::string_view text, int64_t number) = nullptr;

  bool IsOperand() const { return !name.starts_with('-'); }
  bool IsFlag() const { return value.empty(); }
  bool IsInteger() const { return low <= high; }
};

std::span<const OptionRow> OptionRows();
// Its parts, each in a file of its own.
std::span<const OptionRow> OptionRowsOfSets();
std::span<const OptionRow> OptionRowsOfRuns();
std::span<const OptionRow> OptionRowsOfTexts();
const OptionRow* FindOption(std::string_view name);

// "NAME needs an integer from L to H", "NAME needs a file name", ...
std::string NeedsText(const OptionRow& row);

// The extensions of -o (without the dot), as the writers take them.
std::string OutputExtensions();

}  // namespace veskgen::batch
