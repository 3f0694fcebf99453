// The Retrieve, Export and Est F.Size commands without their dialogs: the desktop program
// calls them with the path and filter index its dialog returned, the batch tool with its
// arguments. File errors come out as FileError for the caller's error handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/FrontEndHooks.h"
#include "app/RunDriver.h"
#include "app/SettingsCascade.h"
#include "files/ProjectDictionary.h"
#include "files/SettingsFile.h"
#include "model/ModelState.h"
#include "views/ViewFlags.h"

namespace veskgen {

inline constexpr const char* kMfwRefusal = "Not executed! - Data size incompatible with MFW.";
inline constexpr const char* kRetrievedText = "<---   Settings retrieved from file :  ";
inline constexpr const char* kRebuildText = "         Use  [Generate]  to rebuild network";
inline constexpr const char* kRetrievalFailedText =
    "         Incomplete or failed retrieval of settings";
inline constexpr const char* kCheckSettingsText =
    "         Check settings data in the selected file!";
// After the size estimates' last line when an aborted calculation keeps Export from writing.
inline constexpr const char* kExportNeedsCalculationText =
    "   -   Export needs a finished calculation";

struct FileFilter {
  const char* description;
  const char* pattern;
  const char* extension;
};

// Filters of the two dialogs, index 1.. (entry 0 unused).
inline constexpr FileFilter kRetrieveFilters[] = {
    {"", "", ""},
    {"Tab separated ( Vesk ) text file", "*.VeskTXT", ".VeskTXT"},
    {"Tab separated ( MPP ) text file", "*.MPPTXT", ".MPPTXT"},
    {"VeskS ( settings text file )", "*.VeskS", ".VeskS"},
};
inline constexpr int32_t kRetrieveFilterCount = 3;
inline constexpr FileFilter kExportFilters[] = {
    {"", "", ""},
    {"Vesk ( plain text file )", "*.Vesk", ".Vesk"},
    {"VeskX ( extended plain text file )", "*.VeskX", ".VeskX"},
    {"Tab separated ( Vesk ) text file", "*.VeskTXT", ".VeskTXT"},
    {"Tab separated ( MPP ) text file", "*.MPPTXT", ".MPPTXT"},
    {"MFW ( plain text file )", "*.MFW", ".MFW"},
    {"VeskS ( settings text file )", "*.VeskS", ".VeskS"},
    {"RCPSP/max ( ProGen/max schedule file )", "*.sch", ".sch"},
};
inline constexpr int32_t kExportFilterCount = 7;
inline constexpr int32_t kMfwFilter = 5;
inline constexpr int32_t kRcpspMaxFilter = 7;

struct CommandContext {
  ModelState& model;
  ProjectDictionary& dictionary;
  ViewFlags& views;
  StatusLines& status;
  SettingBoxes& boxes;
  FrontEndHooks hooks;
  RetrievalNotes* retrievalNotes = nullptr;  // when set, a failed retrieval says why here
};

enum class ExportOutcome {
  Written,
  NotWritten,  // no complete network: the writer wrote nothing
  RefusedMfw,  // more than 2,000 nodes: the caller shows kMfwRefusal
  Unavailable  // no network, a run in progress or an aborted run: nothing was tried
};

// Why Export, or Est F.Size, finds nothing to write or count in the network on show after a
// run: an aborted generation leaves an incomplete network, and an aborted potential
// calculation leaves none that Export may write. Empty when the command can act, or when no
// run has left a network (the buttons are hidden then) or a run is in progress.
std::string ExportRefusal(const ModelState& model);
std::string EstimateRefusal(const ModelState& model);

// Replaces everything from the last "." of the file-name part, or appends ext.
std::string ChangeExtension(std::string_view path, std::string_view extension);
// The path without its folders.
std::string_view FileNamePart(std::string_view path);
// The export filter (1..7) whose extension the path has, compared without regard to case;
// 0 for none.
int32_t ExportFilterOfExtension(std::string_view path);
// The open dialog's filter (1..3) whose extension the path has, compared exactly; 0 for none.
int32_t RetrieveFilterOfExtension(std::string_view path);

// Settings onto the check boxes (with their cascade) and the inputs, report lines into the
// six status lines.
void ShowSettings(CommandContext& context);
// RetrieveSettings on SettingsFileName and everything after it: report lines, the final
// distribution shape, the cleared histogram, the export commands hidden. Returns the
// retrieval's result. Throws FileError when the file cannot be read.
bool ApplySettingsFile(CommandContext& context);
// The final shape once settings items were applied: the distribution set again from its own
// snapshot and shaped by its kind with the P1 and P2 it holds now (Actual is left as it is).
void ShapeAppliedDistribution(WeightDistribution& distribution);
// The Retrieve command once its dialog closed on chosenPath with filterIndex (1..3).
// Nothing happens while a run is in progress.
void RetrieveCommand(CommandContext& context, std::string_view chosenPath, int32_t filterIndex);
// The Export command once its dialog closed: the chosen path takes the filter's extension.
// An ".MPPTXT" export reloads the dictionary first.
ExportOutcome ExportCommand(CommandContext& context, std::string_view chosenPath,
                            int32_t filterIndex);
// Export to path as given, by the writer of filterIndex (1..7). The dictionary is used as
// it stands: a caller that writes an ".MPPTXT" reloads it before (ReloadProjectDictionary).
ExportOutcome ExportToFile(CommandContext& context, std::string_view path, int32_t filterIndex);
// The command-line settings file at start-up; openFilterIndex follows an exact ".VeskTXT",
// ".MPPTXT" or ".VeskS". Returns the retrieval's result (true for an empty argument).
bool RetrieveStartupFile(CommandContext& context, std::string_view argument,
                         int32_t& openFilterIndex);
// Whether a command reads the dictionary file afresh or takes the dictionary as loaded.
enum class DictionaryLoad { Reload, AsLoaded };
// The Est F.Size command: Count passes, BuildSizeReport, status lines 5 and 6 (line 6 with
// kExportNeedsCalculationText after an aborted calculation, report line 6 as built). The ".MPPTXT"
// is counted with the dictionary its export will use, so the dictionary is reloaded first
// unless the caller loaded it already. Throws FileError when the dictionary cannot be read.
void EstimateFileSizes(CommandContext& context,
                       DictionaryLoad dictionaryLoad = DictionaryLoad::Reload);

}  // namespace veskgen
