/*
 * Parses the batch program's command line into BatchOptions. Each argument is looked up in the
 * option table, and an option is applied with its value, the next argument, range-checked when it
 * is an integer. Other arguments become merge manifests, files to describe or the one settings
 * file, and options marked once may appear only once. Afterwards, --describe is checked alone;
 * otherwise the combination rules run in order, and the first error text is returned, empty
 * meaning success.
 */
#include "app/batch/BatchOptions.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/batch/ArchiveNames.h"
#include "app/batch/OptionTable.h"
#include "app/batch/SetKeys.h"
#include "base/AsciiText.h"

namespace veskgen::batch {

namespace {

// An optional sign and decimal digits; from_chars alone takes no "+", and after a skipped
// "+" it would take a "-" as well.
bool ParseInteger(std::string_view text, int64_t& value) {
  // "+5" passes as 5 and "+-5" is refused; trailing characters make the parse fail.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Export extensions are tried first. Otherwise the extension after the last dot of the file name
// part is matched, ignoring case, against the solver filters, which are numbered after the export
// filters: the k-th gives kExportFilterCount + 1 + k. The result is 0 without a dot or a match.
int32_t OutputFilterOfExtension(std::string_view path) {
  if (const int32_t filter = ExportFilterOfExtension(path)) return filter;
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view extension = name.substr(dot);
  for (int32_t k = 0; k < kOutputFilterCount - kExportFilterCount; ++k)
    if (EqualsIgnoringCase(extension, kSolverFileFilters[k].extension))
      return kExportFilterCount + 1 + k;
  return 0;
}

namespace {

// One option of the table and its value, if it takes one, the next argument.
std::string ParseOption(const OptionRow& row, int argc, const char* const* argv, int& i,
                        BatchOptions& options) {
  // A flag takes no value and gets an empty text and 0. A valued option consumes the next argument
  // by advancing i, so the caller's loop skips it. A missing value, or an integer outside
  // row.low..row.high, gives NeedsText's message.
  if (row.IsFlag()) return row.apply(options, {}, 0);
  if (i + 1 >= argc) return NeedsText(row);
  const std::string_view text = argv[++i];
  int64_t number = 0;
  if (row.IsInteger() && (!ParseInteger(text, number) || number < row.low || number > row.high))
    return NeedsText(row);
  return row.apply(options, text, number);
}

// An argument that is no option: a file to describe, or the settings file.
std::string ParseOperand(std::string_view arg, BatchOptions& options) {
  // A lone "-" is an operand, not an unknown option. Once --merge has a value, every operand is a
  // merge manifest; with --describe every operand is a file to describe; otherwise only one
  // settings file is allowed.
  if (arg.starts_with('-') && arg.size() > 1) return "unknown option: " + std::string(arg);
  if (!options.merge.empty()) {
    if (arg.empty()) return "empty file name after --merge";
    options.mergeFiles.emplace_back(arg);
    return {};
  }
  if (options.describe) {
    if (arg.empty()) return "empty file name after --describe";
    options.describeFiles.emplace_back(arg);
    return {};
  }
  if (!options.settingsFile.empty()) return "more than one settings file given";
  if (arg.empty()) return "empty settings file name";
  options.settingsFile = arg;
  return {};
}

std::string CheckDescribe(BatchOptions& options) {
  // The settings file taken before --describe is a file to describe as well.
  if (!options.settingsFile.empty()) {
    // Inserted at the front, so it keeps its place before the files named after --describe.
    options.describeFiles.insert(options.describeFiles.begin(), options.settingsFile);
    options.settingsFile.clear();
  }
  if (options.describeFiles.empty()) return "--describe needs the files to describe";
  // Any output, set, manifest, summary, requirement, tries, shard count other than 1, resume,
  // estimate, new weights, merge or archive option makes --describe an error.
  if (!options.outputs.empty() || !options.sets.empty() || !options.manifest.empty() ||
      !options.summary.empty() || !options.requirements.empty() || options.tries != 0 ||
      options.shard.count != 1 || options.resume || options.estimate || options.newWeights != 0 ||
      !options.merge.empty() || !options.archive.empty())
    return "--describe takes only files, --os-exact and --seed";
  return {};
}

std::string CheckMerge(const BatchOptions& options) {
  if (options.mergeFiles.empty()) return "--merge needs the shards' manifests after OUT.csv";
  if (!options.manifest.empty() || options.shard.count != 1 || options.resume || options.force ||
      options.estimate)
    return "--merge takes the set's options and --summary, not --manifest, --shard, --resume, "
           "--force or --estimate";
  return {};
}

// The options that need or exclude one another.
std::string CheckCombination(const BatchOptions& options) {
  if (!options.merge.empty()) {
    if (std::string error = CheckMerge(options); !error.empty()) return error;
  }
  // The checks run in a fixed order, and only the first error found is reported.
  if (std::string error = SetSizeError(options.sets, options.count); !error.empty()) return error;
  if (std::string error = SetKeysDesignError(options.sets); !error.empty()) return error;
  if (options.tries != 0 && options.requirements.empty()) return "--tries needs --require";
  if (options.resume && options.manifest.empty()) return "--resume needs --manifest FILE.csv";
  if (!options.archive.empty()) {
    if (options.outputs.empty()) return "--archive needs at least one -o FILE to put into it";
    // Each -o pattern becomes a member name inside the archive, so it must pass MemberNameError.
    for (const Output& output : options.outputs) {
      if (std::string error = MemberNameError(output.pattern); !error.empty())
        return "--archive: " + error + ": " + output.pattern;
    }
  }
  if (!options.manifest.empty()) {
    // The manifest's files column separates names with ";", so neither the archive name nor any
    // output pattern may hold one.
    if (options.archive.find(';') != std::string::npos)
      return "with --manifest, the --archive name may not hold \";\" (it separates the files "
             "column): " +
             options.archive;
    for (const Output& output : options.outputs) {
      if (output.pattern.find(';') != std::string::npos)
        return "with --manifest, -o names may not hold \";\" (it separates the files column): " +
               output.pattern;
    }
  }
  return {};
}

}  // namespace

std::string ParseBatchArguments(int argc, const char* const* argv, BatchOptions& options) {
  // Options are remembered by their row, so a repeat is found by comparing row pointers.
  std::vector<const OptionRow*> given;  // the options that may be given once
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionRow* row = FindOption(arg);
    if (row == nullptr) {
      if (std::string error = ParseOperand(arg, options); !error.empty()) return error;
      continue;
    }
    if (row->once) {
      if (std::ranges::find(given, row) != given.end())
        return std::string(arg) + " given more than once";
      given.push_back(row);
    }
    if (std::string error = ParseOption(*row, argc, argv, i, options); !error.empty()) return error;
  }
  // With --describe the combination checks are skipped; CheckDescribe alone decides.
  if (options.describe) return CheckDescribe(options);
  return CheckCombination(options);
}

}  // namespace veskgen::batch
