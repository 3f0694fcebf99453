// --help: the usage lines, the options, the set keys and the sections' short texts, wrapped
// at 79 columns; and the choice among the texts --generate prints.
#include <cctype>
#include <vector>

#include "app/batch/ManualSections.h"
#include "app/batch/OptionTable.h"
#include "app/batch/SetKeys.h"
#include "app/batch/TextMarkup.h"
#include "app/batch/ToolTexts.h"

namespace veskgen::batch {

namespace {

// Total line width of the help text.
constexpr size_t kWidth = 79;
constexpr size_t kTextColumn = 20;   // of the options' and the set keys' texts
// A control character that cannot appear in usage text, so restoring it to a blank touches nothing
// else.
constexpr char kKeptBlank = '\x01';  // a blank the wrapping keeps

// A man page title as a help heading: "EXIT STATUS" -> "Exit status:".
std::string Heading(std::string_view title) {
  std::string heading(title);
  // Starts at 1 so the first letter keeps its case.
  for (size_t k = 1; k < heading.size(); ++k)
    heading[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(heading[k])));
  return heading + ":\n";
}

// The range and default of an integer option: " (1..1000000, default 100)".
std::string RangeAndDefault(const OptionRow& row) {
  // Options that are not integers, or that have no default, get no range note.
  if (!row.IsInteger() || row.defaultValue.empty()) return {};
  return " (" + std::to_string(row.low) + ".." + std::to_string(row.high) + ", default " +
         std::string(row.defaultValue) + ")";
}

// The usage lines wrapped between bracketed words, never inside one.
std::string UsageLines() {
  std::string usage = MainUsage();
  // Bracket depth, counted so that nested brackets still protect every blank inside the outermost
  // pair.
  int32_t depth = 0;
  for (char& c : usage) {
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    if (c == ' ' && depth > 0) c = kKeptBlank;
  }
  // The indent 21 is one past the 20 characters of the "Usage: veskgen-batch" lead.
  std::string text = WrapText(usage, "Usage: veskgen-batch", 21, kWidth);
  // The protected blanks turn back into spaces only after wrapping.
  for (char& c : text)
    if (c == kKeptBlank) c = ' ';
  return text;
}

}  // namespace

// For example alias "-n", name "--count" and value "N" give "-n, --count N"; with no alias the
// name stands alone.
std::string OptionTerm(std::string_view name, std::string_view alias, std::string_view value) {
  std::string term =
      alias.empty() ? std::string(name) : std::string(alias) + ", " + std::string(name);
  if (!value.empty()) term += " " + std::string(value);
  return term;
}

std::string MainUsage() {
  std::string usage = "[SETTINGS]";
  for (const OptionRow& row : OptionRows()) {
    // Operands and options that have their own synopsis line are left out of the main usage.
    if (row.IsOperand() || !row.synopsis.empty()) continue;
    usage += " [" + std::string(row.alias.empty() ? row.name : row.alias);
    if (!row.IsFlag()) usage += " " + std::string(row.value);
    usage += "]";
    // A valued option that may repeat is marked "..."; flags never are.
    if (!row.IsFlag() && !row.once) usage += "...";
  }
  return usage;
}

std::string OnceOptions(bool bold) {
  std::vector<std::string> names;
  for (const OptionRow& row : OptionRows())
    if (row.once)
      names.push_back(bold ? "**" + std::string(row.name) + "**" : std::string(row.name));
  std::string list;
  for (size_t k = 0; k < names.size(); ++k) {
    // Joins as "a, b and c"; a single name gets no separator, and no names give an empty string.
    if (k > 0) list += k + 1 < names.size() ? ", " : " and ";
    list += names[k];
  }
  return list;
}

std::string HelpText() {
  std::string text = UsageLines();
  for (const OptionRow& row : OptionRows())
    if (!row.synopsis.empty()) text += "       veskgen-batch " + std::string(row.synopsis) + "\n";
  text += WrapText(WithoutMarks(DescriptionSection().help), "", 0, kWidth);
  text += "\n";
  for (const OptionRow& row : OptionRows()) {
    const std::string term =
        OptionTerm(row.name, row.alias, row.IsFlag() ? row.operands : row.value);
    text +=
        WrapText(WithoutMarks(row.help) + RangeAndDefault(row), "  " + term, kTextColumn, kWidth);
  }
  text += WrapText(OnceOptions(false) + " may be given once each.", "", 0, kWidth);
  text += "\nSet keys, taken by --set beside the settings keys (no .VeskS holds them):\n";
  for (const SetKeyRow& row : SetKeyRows()) {
    const std::string fallback = SetKeyDefault(row);
    const std::string values =
        SetKeyRange(row) + (fallback.empty() ? "" : ", default " + fallback) + ": ";
    text += WrapText(values + WithoutMarks(row.help), "  " + std::string(row.name), kTextColumn,
                     kWidth);
  }
  for (const TextSection& section : ClosingSections()) {
    // Sections without a help text appear only elsewhere and are skipped here.
    if (section.help.empty()) continue;
    text += "\n" + Heading(section.title) + PlainText(section.help, 2, 5, kWidth);
  }
  return text;
}

std::string GeneratedText(std::string_view kind) {
  if (kind == "man") return ManPage();
  if (kind == "complete-bash") return BashCompletion();
  if (kind == "complete-zsh") return ZshCompletion();
  if (kind == "complete-fish") return FishCompletion();
  // An unknown kind gives an empty string, which the caller can tell apart from any text.
  return {};
}

}  // namespace veskgen::batch
