/*
 * Runs the Retrieve, Export and Est F.Size commands once a dialog or the batch tool has supplied a
 * path and a filter index. The path helpers decide which dialog filter an extension belongs to and
 * give a chosen path its filter's extension. RetrieveCommand resets the model and hands over to
 * ApplySettingsFile, which reads the settings, writes and shows the report lines, reshapes the
 * weight distribution, clears the histogram and refreshes the front end through its hooks.
 * ExportCommand checks that a finished network exists, reloads the dictionary for an ".MPPTXT"
 * export, and lets ExportToFile choose the writer by filter index.
 */
#include "app/Commands.h"

#include "app/ConcurrentExports.h"
#include "base/AsciiText.h"
#include "distributions/WeightDistribution.h"
#include "files/CommaSeparatedExport.h"
#include "files/MfwExport.h"
#include "files/RcpspMaxExport.h"
#include "files/ReportFile.h"
#include "files/SettingsFile.h"
#include "model/SizeEstimates.h"

namespace veskgen {

namespace {

// Every front-end hook may be left empty (the batch tool has no window), so it is called only when
// it is set.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// Only the file-name part is searched, so a dot in a folder name is never taken for an extension:
// "a.b/net" gives an empty view, "a.b/net.VeskS" gives ".VeskS" (dot included).
std::string_view ExtensionOf(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

// Only '/' separates folders; a path without one is returned whole.
std::string_view FileNamePart(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// nameStart is where the file name begins, and a dot found before it belongs to a folder, so the
// extension is appended instead: "out.d/net" with ".Vesk" gives nameStart 6 and dot 3, hence
// "out.d/net.Vesk"; "net.txt" gives "net.Vesk".
std::string ChangeExtension(std::string_view path, std::string_view extension) {
  const size_t nameStart = path.size() - FileNamePart(path).size();
  const size_t dot = path.rfind('.');
  std::string result(
      path.substr(0, dot != std::string_view::npos && dot >= nameStart ? dot : path.size()));
  result += extension;
  return result;
}

int32_t ExportFilterOfExtension(std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  // The loop starts at 1 and so skips the empty entry 0; a path without an extension therefore
  // gives 0.
  for (int32_t i = 1; i <= kExportFilterCount; ++i) {
    if (EqualsIgnoringCase(extension, kExportFilters[i].extension)) return i;
  }
  return 0;
}

int32_t RetrieveFilterOfExtension(std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  for (int32_t i = 1; i <= kRetrieveFilterCount; ++i) {
    // The comparison is exact, so a path ending in ".vesks" gives 0, and RetrieveStartupFile then
    // leaves the open filter unchanged.
    if (extension == kRetrieveFilters[i].extension) return i;
  }
  return 0;
}

void ShowSettings(CommandContext& context) {
  ShowSettingsOnBoxes(context.boxes, context.model.settings);
  Run(context.hooks.showSettingsInputs);
  // Report lines are indexed 1..6, the same as the status lines.
  for (int k = 1; k <= 6; ++k) context.status.Show(k, context.model.report.lines[k]);
}

bool ApplySettingsFile(CommandContext& context) {
  ModelState& model = context.model;
  const bool retrieved = RetrieveSettings(model, context.dictionary, context.retrievalNotes);
  auto& lines = model.report.lines;
  if (retrieved) {
    lines[1] = kRetrievedText;
    // Only the file name is shown, not its folders.
    lines[1] += FileNamePart(model.constants.SettingsFileName);
    lines[2] = kRebuildText;
  } else {
    lines[1] = kRetrievalFailedText;
    lines[2] = kCheckSettingsText;
  }
  for (int k = 3; k <= 6; ++k) lines[k].clear();
  ShowSettings(context);

  ShapeAppliedDistribution(model.distribution);
  // The frequency diagram drawn below starts from empty bins at the default scale of 100.
  model.histogram.bins.fill(0);
  model.histogram.scale = 100;
  if (context.hooks.setExportVisible) context.hooks.setExportVisible(false);
  if (context.hooks.redrawTable) context.hooks.redrawTable(TableParts::FramePanels);
  Run(context.hooks.drawFrequencyDiagram);
  Run(context.hooks.drawActualWeightsDiagram);
  Run(context.hooks.refreshCaptions);
  Run(context.hooks.drawGraphIfVisible);
  return retrieved;
}

void ShapeAppliedDistribution(WeightDistribution& distribution) {
  // The distribution is set again from its own header, so that the items just retrieved take
  // effect in its shape.
  const DistributionHeader h = Snapshot(distribution);
  SetModel(distribution, h);
  if (distribution.Kind != DistributionKind::Actual) ShapeCurrentKind(distribution);
}

void RetrieveCommand(CommandContext& context, std::string_view chosenPath, int32_t filterIndex) {
  ModelState& model = context.model;
  if (!model.flags.running) {
    // An out-of-range index falls back to 3, the ".VeskS" settings file.
    if (filterIndex < 1 || filterIndex > kRetrieveFilterCount) filterIndex = 3;
    const std::string path = ChangeExtension(chosenPath, kRetrieveFilters[filterIndex].extension);
    // ResetToDefaults would also reset the hints switch, so its value is carried across the reset.
    const bool hintsOn = context.views.hintsOn;
    ResetToDefaults(model);
    model.constants.SettingsFileName = path;
    context.views.hintsOn = hintsOn;
    ShowSettings(context);
    Run(context.hooks.scrollTableHome);

    WeightDistribution& d = model.distribution;
    // A constant distribution is the base that the file's items then modify.
    SetModel(d, static_cast<int32_t>(DistributionKind::Constant), 100, d.Left, d.Top, d.Right,
             d.Bottom, 50, 50);
    ShapeConstant(d);
    // The graph view's defaults came with ResetToDefaults; its caption and picture with the
    // refresh after the retrieval.
    ApplySettingsFile(context);
  }
  // Focus returns to the window even when a run blocks the command.
  Run(context.hooks.takeFocus);
}

ExportOutcome ExportToFile(CommandContext& context, std::string_view path, int32_t filterIndex) {
  ModelState& model = context.model;
  // The writers are given only the model and dictionary, so the target path is placed in
  // SettingsFileName before any writer runs; an MFW refusal still leaves it set.
  model.constants.SettingsFileName = std::string(path);
  bool written = false;
  switch (filterIndex) {
    case 1:
      written = ExportPlain(model);
      break;
    case 2:
      written = ExportExtended(model);
      break;
    case 3:
      written = WriteReportFile(model, context.dictionary, ReportKind::VeskTXT);
      break;
    case 4:
      written = WriteReportFile(model, context.dictionary, ReportKind::MPPTXT);
      break;
    case kMfwFilter:
      if (model.summary.nodes > kMfwNodeLimit) return ExportOutcome::RefusedMfw;
      written = WriteReportFile(model, context.dictionary, ReportKind::MFW);
      break;
    case 6:
      written = WriteReportFile(model, context.dictionary, ReportKind::VeskS);
      break;
    case kRcpspMaxFilter:
      written = ExportRcpspMax(model);
      break;
    default:
      return ExportOutcome::Unavailable;
  }
  return written ? ExportOutcome::Written : ExportOutcome::NotWritten;
}

namespace {

constexpr const char* kGenerationAborted =
    "Not executed! - The generation was aborted: the network is incomplete.\n"
    "Use  [Generate]  to rebuild network.";
constexpr const char* kPotentialsAborted =
    "Not executed! - The run was aborted: the time potentials were not calculated.\n"
    "Use  [Generate]  to rebuild network.";

}  // namespace

// An aborted generation is tested first, so its message wins when both abort flags are set.
std::string ExportRefusal(const ModelState& model) {
  const RunFlags& f = model.flags;
  if (model.result.TrialCount <= 0 || f.running) return {};
  if (f.generationAborted) return kGenerationAborted;
  if (f.abortRequested) return kPotentialsAborted;
  return {};
}

std::string EstimateRefusal(const ModelState& model) {
  const RunFlags& f = model.flags;
  if (model.result.TrialCount <= 0 || f.running) return {};
  // An aborted potential calculation still leaves a network whose sizes can be counted, so only an
  // aborted generation refuses.
  return f.generationAborted ? kGenerationAborted : std::string();
}

ExportOutcome ExportCommand(CommandContext& context, std::string_view chosenPath,
                            int32_t filterIndex) {
  const ModelState& model = context.model;
  ExportOutcome outcome = ExportOutcome::Unavailable;
  // abortRequested also blocks the export, which is why EstimateFileSizes appends
  // kExportNeedsCalculationText after an abort.
  const bool ready = model.N() > 0 && model.E() > 0 && model.result.TrialCount > 0 &&
                     !model.flags.running && !model.flags.abortRequested;
  if (ready && filterIndex >= 1 && filterIndex <= kExportFilterCount) {
    const std::string path = ChangeExtension(chosenPath, kExportFilters[filterIndex].extension);
    if (kExportFilters[filterIndex].extension == std::string_view(".MPPTXT")) {
      // The chosen name is kept even when the dictionary cannot be read, as for any failure.
      context.model.constants.SettingsFileName = path;
      ReloadProjectDictionary(context.dictionary);
    }
    outcome = ExportToFile(context, path, filterIndex);
  }
  Run(context.hooks.takeFocus);
  return outcome;
}

bool RetrieveStartupFile(CommandContext& context, std::string_view argument,
                         int32_t& openFilterIndex) {
  // An empty argument reads no file and counts as success.
  if (argument.empty()) return true;
  context.model.constants.SettingsFileName = std::string(argument);
  if (const int32_t filter = RetrieveFilterOfExtension(argument)) openFilterIndex = filter;
  return ApplySettingsFile(context);
}

void EstimateFileSizes(CommandContext& context, DictionaryLoad dictionaryLoad) {
  ModelState& model = context.model;
  Run(context.hooks.takeFocus);
  if (!model.TableAvailable()) return;
  if (dictionaryLoad == DictionaryLoad::Reload) ReloadProjectDictionary(context.dictionary);
  // The progress text is skipped after an abort, and PumpMessages lets it appear before the
  // counting starts.
  if (!model.flags.abortRequested) {
    context.status.Show(5, "Estimating file sizes ...");
    context.status.Show(6, "");
    model.PumpMessages();
  }
  CountFileSizes(model, context.dictionary);
  BuildSizeReport(model);
  context.status.Show(5, model.report.lines[5]);
  // The sizes are those of the network on show; Export refuses it after an aborted
  // calculation, and the line beside the sizes says so.
  context.status.Show(6, model.flags.abortRequested
                             ? model.report.lines[6] + kExportNeedsCalculationText
                             : model.report.lines[6]);
}

}  // namespace veskgen
