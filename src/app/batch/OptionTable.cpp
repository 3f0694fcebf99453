// The table of options: the rows of OptionRowsOfSets.cpp, OptionRowsOfRuns.cpp and
// OptionRowsOfTexts.cpp as one.
#include "app/batch/OptionTable.h"

#include <algorithm>
#include <vector>

#include "app/Commands.h"
#include "app/ConcurrentExports.h"

namespace veskgen::batch {

std::span<const OptionRow> OptionRows() {
  // Built once, at the first call, from the three parts in the order Sets, Runs, Texts; the static
  // vector keeps the returned span and FindOption's pointers valid for the whole run.
  static const std::vector<OptionRow> rows = [] {
    std::vector<OptionRow> all(OptionRowsOfSets().begin(), OptionRowsOfSets().end());
    all.insert(all.end(), OptionRowsOfRuns().begin(), OptionRowsOfRuns().end());
    all.insert(all.end(), OptionRowsOfTexts().begin(), OptionRowsOfTexts().end());
    return all;
  }();
  return rows;
}

const OptionRow* FindOption(std::string_view name) {
  const std::span<const OptionRow> rows = OptionRows();
  const auto row = std::ranges::find_if(rows, [&](const OptionRow& r) {
    // Operands are skipped, so "SETTINGS" never matches; the empty-alias test keeps an empty name
    // from matching a row that has no alias. On a repeated name the first row in table order wins.
    return !r.IsOperand() && (r.name == name || (!r.alias.empty() && r.alias == name));
  });
  return row == rows.end() ? nullptr : &*row;
}

std::string NeedsText(const OptionRow& row) {
  // An integer row states its range, e.g. low 1 and high 5 give "NAME needs an integer from 1 to
  // 5"; any other row uses its needs text.
  if (row.IsInteger())
    return std::string(row.name) + " needs an integer from " + std::to_string(row.low) + " to " +
           std::to_string(row.high);
  return std::string(row.name) + " needs " + std::string(row.needs);
}

std::string OutputExtensions() {
  std::string list;
  const auto add = [&](std::string_view extension) {
    if (!list.empty()) list += ' ';
    // substr(1) drops the first character, the dot: ".x" joins the list as "x".
    list += extension.substr(1);
  };
  // kExportFilters is read from index 1 to kExportFilterCount inclusive; index 0 is not listed.
  for (int32_t k = 1; k <= kExportFilterCount; ++k) add(kExportFilters[k].extension);
  for (const FileFilter& filter : kSolverFileFilters) add(filter.extension);
  return list;
}

}  // namespace veskgen::batch
