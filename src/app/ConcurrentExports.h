// The several files of one network written at the same time, and the Count passes of the size
// estimate run at the same time, each on a core of its own. The writers only read the network,
// so every file and every count holds exactly the bytes it holds when made alone; what a writer
// changes in the program state (the reseed of the .Vesk and .VeskX writers) is done once after
// the threads end; the dictionary of the .MPPTXT writer is loaded by the caller before. Small
// networks, where a thread would cost more than it saves, are done one after the other in the order
// given.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "files/JsonInstanceExport.h"

namespace veskgen {

struct ResourceAssignment;

// The files for solvers that only the batch tool writes, numbered after the export filters
// (the Export dialog does not list them): an instance as JSON, and as MiniZinc data.
inline constexpr int32_t kJsonFilter = kExportFilterCount + 1;
inline constexpr int32_t kDznFilter = kExportFilterCount + 2;
inline constexpr int32_t kOutputFilterCount = kDznFilter;
inline constexpr FileFilter kSolverFileFilters[] = {
    {"RCPSP/max instance ( JSON )", "*.json", ".json"},
    {"RCPSP/max instance ( MiniZinc data )", "*.dzn", ".dzn"},
};

struct ExportRequest {
  std::string path;     // written as given
  int32_t filterIndex;  // the writer: as ExportToFile takes it (1..7), or kJsonFilter, kDznFilter
  // For the .sch, .json and .dzn writers: the resources to write, assigned on this network;
  // none when null. The other writers ignore it.
  const ResourceAssignment* resources = nullptr;
  // For the .json writer: the keys that made the instance beside the generator's settings.
  std::span<const NamedValue> instanceKeys = {};
  // When set, the file's bytes (exactly those the file would hold) replace what it holds,
  // and nothing is written to path: an archive's member.
  std::string* member = nullptr;
};

struct ExportResult {
  bool started = false;  // false: skipped, because stop() held before it could start
  ExportOutcome outcome = ExportOutcome::Unavailable;
  std::exception_ptr error;  // a FileError (or any other failure) of this file's writer
};

// The requests as ExportToFile would write them one by one, with results in the same order.
// stop() is asked before each file starts, from the thread that would write it; finished(i) is
// called after file i is done, one call at a time. SettingsFileName is left as it was. The
// .MPPTXT files take the dictionary as loaded: the caller loads it before.
std::vector<ExportResult> ExportFiles(CommandContext& context,
                                      std::span<const ExportRequest> requests,
                                      const std::function<bool()>& stop = {},
                                      const std::function<void(size_t)>& finished = {});

// The size of the .json (kJsonFilter) or .dzn (kDznFilter) file of the network, as written
// with these inputs; 0 for any other filter or a network that is not complete.
int64_t SolverFileSize(const ModelState& model, int32_t filterIndex,
                       const SolverFileInputs& inputs);

// The six Count passes of Est F.Size into CountTotals, with the reseed of the .Vesk and
// .VeskX passes, as CountPlain, CountExtended and CountReportFile leave them.
void CountFileSizes(ModelState& model, const ProjectDictionary& dictionary);

}  // namespace veskgen
