// The man page, in man(7) roff: the usage lines, the options with their long texts, the
// settings keys with the values and defaults retrieval checks, the set keys, and the sections.
#include <vector>

#include "app/batch/ManualSections.h"
#include "app/batch/OptionTable.h"
#include "app/batch/SetKeys.h"
#include "app/batch/TextMarkup.h"
#include "app/batch/ToolTexts.h"
#include "files/SettingsFile.h"
#include "model/ModelState.h"

namespace veskgen::batch {

namespace {

// A usage line's words as markup: options and literal words bold, placeholders (capitals)
// italic, brackets, bars and dots as they are.
std::string UsageMarkup(std::string_view usage) {
  std::string out;
  size_t k = 0;
  while (k < usage.size()) {
    const size_t end = usage.find_first_of(" []|.", k);
    if (end == k) {
      out += usage[k++];
      continue;
    }
    const std::string_view word = usage.substr(k, end == std::string_view::npos ? end : end - k);
    const bool placeholder =
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ=/,") == std::string_view::npos;
    out += (placeholder ? "*" : "**") + std::string(word) + (placeholder ? "*" : "**");
    k += word.size();
  }
  return out;
}

// What a settings key means beyond its values, where that is not plain from its name.
std::string_view SettingsKeyNote(std::string_view key) {
  if (key == "KeepRandomSeed") return "whether RandomSeed is used, or a clock seed";
  if (key == "RandomSeed")
    return "the seed when KeepRandomSeed is true; otherwise each network takes a seed from the "
           "clock";
  if (key == "Tightening..[%]") return "quote it in the shell: *'Tightening..[%]=10,50'*";
  return {};
}

// The settings keys in the order of a .VeskS file, those that take the same values and have the
// same default sharing an item.
std::string SettingsKeyItems() {
  const ModelState defaults(1);
  struct Item {
    std::string keys;
    std::string text;
  };
  std::vector<Item> items;
  for (const std::string_view key : SettingsKeys()) {
    const std::string_view note = SettingsKeyNote(key);
    std::string text = AcceptedSettingValues(key) + " (default " +
                       SettingValueText(defaults.settings, defaults.distribution, key) + ")";
    if (!note.empty()) text += ": " + std::string(note);
    text += ".";
    if (!items.empty() && items.back().text == text && note.empty())
      items.back().keys += ", **" + std::string(key) + "**";
    else
      items.push_back({"**" + std::string(key) + "**", text});
  }
  std::string markup;
  for (const Item& item : items) markup += ": " + item.keys + "\n" + item.text + "\n";
  return markup;
}

std::string SetKeyItems() {
  std::string markup;
  for (const SetKeyRow& row : SetKeyRows()) {
    std::string range = SetKeyRange(row);
    // A choice of words has no range.
    if (const size_t dots = range.find(".."); dots != std::string::npos)
      range.replace(dots, 2, " to ");
    const std::string fallback = SetKeyDefault(row);
    markup += ": **" + std::string(row.name) + "**\n" + range +
              (fallback.empty() ? " (not set by default)" : " (default " + fallback + ")") + ": " +
              std::string(row.manual) + "\n";
  }
  return markup;
}

std::string OptionItems() {
  std::string roff;
  for (const OptionRow& row : OptionRows()) {
    std::string term;
    if (row.IsOperand()) {
      term = "*" + std::string(row.name) + "*";
    } else {
      term = row.alias.empty() ? "" : "**" + std::string(row.alias) + "**, ";
      term += "**" + std::string(row.name) + "**";
      const std::string_view value = row.IsFlag() ? row.operands : row.value;
      if (!value.empty()) term += " *" + std::string(value) + "*";
    }
    std::string text(row.manual);
    if (row.IsInteger() && !row.defaultValue.empty())
      text += "\nDefault " + std::string(row.defaultValue) + " (" + std::to_string(row.low) +
              " to " + std::to_string(row.high) + ").";
    roff += ".TP\n" + RoffLine(term) + "\n" + RoffText(text);
  }
  return roff +
         RoffText(OnceOptions(true) + " may each be given once (exit status 2 otherwise).", false);
}

}  // namespace

std::string ManPage() {
  std::string roff =
      ".\\\" The manual page of veskgen-batch, made by veskgen-batch --generate man from its\n"
      ".\\\" option table: edit the table (src/app/batch/OptionTable.cpp), not this page.\n"
      ".TH VESKGEN-BATCH 1 \"\" \"VeskGen\" \"User Commands\"\n"
      ".SH NAME\n"
      "veskgen-batch \\- " +
      RoffLine(kToolPurpose) + "\n.SH SYNOPSIS\n";
  roff += RoffLine("**veskgen-batch** " + UsageMarkup(MainUsage())) + "\n";
  for (const OptionRow& row : OptionRows()) {
    if (row.synopsis.empty()) continue;
    roff += ".br\n" + RoffLine("**veskgen-batch** " + UsageMarkup(row.synopsis)) + "\n";
  }
  roff += ".SH DESCRIPTION\n" + RoffText(DescriptionSection().manual);
  roff += ".SH OPTIONS\n" + OptionItems();
  roff += ".SH SET KEYS\n" +
          RoffText(
              "The keys of **--set** are those of the settings block of a *.VeskS* file, in\n"
              "its order, with the values they take and their defaults.\n\n" +
              SettingsKeyItems() +
              "\nThe set keys are no settings of the generator and no *.VeskS* file holds\n"
              "them; *docs/settings.md* beside the README says what each means.\n\n" +
              SetKeyItems());
  for (const TextSection& section : ClosingSections()) {
    if (section.manual.empty()) continue;
    roff += ".SH " + std::string(section.title) + "\n" + RoffText(section.manual);
  }
  return roff;
}

}  // namespace veskgen::batch
