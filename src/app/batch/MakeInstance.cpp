// One instance, by one maker: its settings prepared, its candidates made and measured until one
// meets the requirements, its resources drawn, its files written, its figures and its row.
// The steps of a candidate, in order: prepare, run, measure; of the one kept: write, record.
#include <algorithm>
#include <exception>
#include <new>

#include "app/ConcurrentExports.h"
#include "app/batch/CandidateSeeds.h"
#include "app/batch/FolderPlan.h"
#include "app/batch/InstanceMaker.h"
#include "app/batch/Manifest.h"
#include "app/batch/OutputNames.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/Requirement.h"
#include "app/batch/SolverFiles.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"
#include "instance/CycleStructures.h"
#include "instance/DurationsAndLags.h"
#include "model/HelperThread.h"
#include "model/NetworkStatistics.h"

namespace veskgen::batch {

// The settings retrieved (or the defaults), the values of its cell applied as retrieval applies
// them (the set keys beside them), then the seed of its candidate.
PreparedInstance InstanceMaker::Prepare(const InstancePlace& place, int32_t candidate) {
  ModelState& model = *model_;
  const InstanceSet& set = plan_.set;
  if (set.lists().empty()) {
    model.settings = plan_.base.settings;
  } else if (place.cell == preparedCell_) {
    // The replicates of a cell share all but the seed, and runs leave the distribution as they
    // found it: only the settings a run changed are put back.
    model.settings = cellSettings_;
  } else {
    model.settings = plan_.base.settings;
    model.distribution = plan_.base.distribution;
    boxes_ = plan_.base.boxes;
    instanceKeys_ = {};
    for (size_t k = 0; k < set.lists().size(); ++k) {
      const std::string& key = set.lists()[k].key;
      if (IsSetKey(key))
        ApplySetKey(instanceKeys_, key, set.Value(place.cell, k));
      else
        ApplySetting(model, dictionary_, key, set.Value(place.cell, k));
    }
    if (instanceKeys_.densityGiven())
      model.settings.NumberOfEdges =
          RelationsForDensity(instanceKeys_, model.settings.NumberOfNodes);
    ShapeAppliedDistribution(model.distribution);
    // As the settings window would leave them ("Connected For Sure" off takes "Single Critical
    // Path" off, ...), so that the files say what was made.
    ShowSettingsOnBoxes(boxes_, model.settings);
    cellSettings_ = model.settings;
    preparedCell_ = place.cell;
  }
  ApplyCandidateSeed(model.settings, plan_.options.seed, place, set.instances(), set.count(),
                     candidate);
  return {model.settings, model.distribution, instanceKeys_};
}

void InstanceMaker::Begin(int64_t i) {
  SettleMeasures();
  instance_ = i;
  written_.assign(plan_.options.outputs.size(), false);
  progress_.SetInstance(i, plan_.instances());
}

// A rejected candidate is made and measured, never written. Leaves its report lines in made.
void InstanceMaker::MakeCandidates(const InstancePlace& place, InstanceMade& made) {
  const BatchOptions& options = plan_.options;
  made.instance = place.instance;
  made.cell = place.cell;
  const Requirement* failed = nullptr;
  for (made.rejected = 0;; ++made.rejected) {
    Prepare(place, made.rejected);
    if (!inLanes_) NoteWhatAStopLeaves(plan_, instance_, model_->settings);
    made.madeFrom = model_->settings;
    MakeNetwork();
    // The run's own count: the density note speaks of what the generator made of the asked.
    made.relationsMade = model_->E();
    ShapeNetwork();
    if (StopSignal()) break;
    MeasureInstance();
    if (StopSignal()) break;
    failed = FirstFailed(options.requirements, figures_);
    if (failed == nullptr || made.rejected + 1 >= plan_.Tries()) break;
  }
  // The solver files are counted as written: the .sch with the instance's resources, the .json
  // with its set keys.
  std::string solverFiles;
  if (options.estimate && !StopSignal()) {
    EstimateFileSizes(*commands_, DictionaryLoad::AsLoaded);
    const std::vector<NamedValue> keys = SetKeyItems(instanceKeys_);
    solverFiles = EstimateSolverFiles(*commands_, {DrawnResources(), keys});
  }
  made.failed = failed != nullptr ? &failed->text : nullptr;
  made.seed = model_->settings.RandomSeed;
  const int lastLine = options.estimate ? 6 : 4;
  made.lines.clear();
  for (int k = 1; k <= lastLine; ++k) made.lines.push_back(status_[k]);
  if (!solverFiles.empty()) made.lines.push_back(solverFiles);
  progress_.Clear();
}

void InstanceMaker::MakeNetwork() {
  // Durations, lags and cycle structures change the network before anything describes it.
  run_->figuresLater = instanceKeys_.cycles.on() || instanceKeys_.lags.on();
  stage_ = Stage::Generation;
  GenerateRun(*run_);
  stage_ = Stage::NewWeights;
  for (int32_t w = 0; w < plan_.options.newWeights && !StopSignal(); ++w) NewWeightSetByKey(*run_);
  stage_ = Stage::None;
}

// Durations and lags, then cycle structures (set from the schedule of those lags), on the
// network just made (its seed keys their streams); the run left its report and statistics to
// them, so they are computed here also when a stop ends the instance. The report lines then
// describe the network as changed, as everything after them does.
void InstanceMaker::ShapeNetwork() {
  const bool lags = instanceKeys_.lags.on();
  const bool cycles = instanceKeys_.cycles.on();
  if (!lags && !cycles) return;
  const auto seed = static_cast<uint32_t>(model_->settings.RandomSeed);
  if (!StopSignal() && lags) DrawDurationsAndLags(*model_, instanceKeys_.lags, seed);
  if (StopSignal() || !cycles)
    ComputeRunFigures(*model_);
  else
    cycles_.Add(*model_, instanceKeys_.cycles, seed);
  for (int k = 1; k <= 6; ++k) status_.Show(k, model_->report.lines[k]);
}

// The figures the manifest, the summary and the requirements read, and the resources the solver
// files and the manifest take; nothing when none of them is asked for.
void InstanceMaker::MeasureInstance() {
  const BatchOptions& options = plan_.options;
  const ModelState& model = *model_;
  const auto seed = static_cast<uint32_t>(model.settings.RandomSeed);
  resources_ = {};
  if (instanceKeys_.resources.resources > 0)
    resources_ = AssignResources(model, instanceKeys_.resources, seed);
  if (options.manifest.empty() && options.summary.empty() && options.requirements.empty()) return;
  MeasureOptions measureOptions;
  measureOptions.exactOrderStrength = options.osExact;
  measureOptions.seed = seed;
  measureOptions.abortRequested = [] { return StopSignal() != 0; };
  // A small network is measured beside the writing of its files, unless a requirement must
  // judge it first or the process has one core; a large one uses both cores by itself.
  if (options.requirements.empty() && helperThreads.secondCore && !HelperThreadPays(model.E()) &&
      !inLanes_) {
    if (!measureWorker_) measureWorker_ = std::make_unique<MeasureWorker>();
    measureWorker_->Start(model.store, model.N(), std::move(measureOptions));
    measuresPending_ = true;
    return;
  }
  const NetworkMeasures measures = MeasureNetwork(model.store, model.N(), measureOptions);
  figures_ = FiguresOf(model, measures, DrawnResources());
}

// The figures of measures still under way; before the network changes, or to drop them.
void InstanceMaker::SettleMeasures() {
  if (!measuresPending_) return;
  measuresPending_ = false;
  figures_ = FiguresOf(*model_, measureWorker_->Wait(), DrawnResources());
}

const ResourceAssignment* InstanceMaker::DrawnResources() const {
  return resources_.resources > 0 ? &resources_ : nullptr;
}

// When all files are written, takes the instance's figures and manifest row.
void InstanceMaker::WriteInstance(const InstancePlace& place, InstanceMade& made) {
  std::vector<std::string> written;
  made.complete = WriteOutputs({place, model_->settings.RandomSeed, plan_.instances()}, written,
                               made.members, made.writeFailed);
  if (!made.complete || StopSignal()) return;
  SettleMeasures();
  if (StopSignal()) return;
  made.figures = figures_;
  if (plan_.options.manifest.empty()) return;
  // The seed the generator used: a clock seed is known only now.
  made.madeFrom.RandomSeed = model_->settings.RandomSeed;
  // A member is named in the manifest as --describe names it: ARCHIVE:MEMBER.
  if (!plan_.options.archive.empty()) {
    const std::string archive = ExpandArchiveName(plan_.options.archive, plan_.options.shard);
    for (std::string& name : written) name = MemberReference(archive, name);
  }
  // Runs leave the distribution as they found it.
  made.row = ManifestRow({place, made.madeFrom, model_->distribution, plan_.options.newWeights,
                          written, instanceKeys_, made.rejected, &figures_, DrawnResources()},
                         *model_);
}

// The folders of names whose folder part holds a seed known only now; the others were made
// before the set started. False, with the reason said, when one cannot be made.
bool InstanceMaker::MakeFoldersNamedBySeed(const std::vector<ExportRequest>& requests) {
  FolderPlan folders;
  for (size_t k = 0; k < requests.size(); ++k) {
    const std::string& pattern = plan_.options.outputs[k].pattern;
    const size_t slash = pattern.rfind('/');
    if (slash == std::string::npos || pattern.find("{seed}") > slash) continue;
    std::string failed = folders.Problem(requests[k].path);
    if (failed.empty()) failed = folders.MakeFolderOf(requests[k].path);
    if (!failed.empty()) {
      sink_.Say("cannot write " + Quoted(requests[k].path) + ": " + failed);
      return false;
    }
  }
  return true;
}

// The files of one instance at the same time; their messages in the order of the outputs.
// written receives the names of those written (with --archive they are members, made in
// memory); failed is set when one could not be written (not for a refusal or a stop).
bool InstanceMaker::WriteOutputs(const NameFields& fields, std::vector<std::string>& written,
                                 std::vector<ArchiveMember>& members, bool& failed) {
  std::vector<ExportRequest> requests;
  // Only the .json and .dzn writers read the keys.
  const bool keysRead = std::any_of(
      plan_.options.outputs.begin(), plan_.options.outputs.end(), [](const Output& output) {
        return output.filter == kJsonFilter || output.filter == kDznFilter;
      });
  const std::vector<NamedValue> keys =
      keysRead ? SetKeyItems(instanceKeys_) : std::vector<NamedValue>{};
  for (const Output& output : plan_.options.outputs)
    requests.push_back(
        {ExpandOutputName(output.pattern, fields), output.filter, DrawnResources(), keys});
  const bool archived = !plan_.options.archive.empty();
  members.resize(archived ? requests.size() : 0);
  for (size_t k = 0; k < members.size(); ++k) {
    members[k].name = requests[k].path;
    requests[k].member = &members[k].bytes;
  }
  // A folder that cannot be made is a file that cannot be written; members need none.
  if (!archived && !MakeFoldersNamedBySeed(requests)) {
    failed = true;
    return false;
  }
  const std::vector<ExportResult> results = ExportFiles(
      *commands_, requests, [] { return StopSignal(); },
      [this](size_t) {
        if (hook_.stage == Stage::Writing) SendTestSignalOnce(hook_);
      });
  bool allWritten = true;
  for (size_t k = 0; k < results.size(); ++k) {
    if (!results[k].started) {  // stopped: the stop line names it
      allWritten = false;
      continue;
    }
    const std::string& name = requests[k].path;
    try {
      if (results[k].error) std::rethrow_exception(results[k].error);
      switch (results[k].outcome) {
        case ExportOutcome::Written:
          written.push_back(name);
          written_[k] = true;
          break;
        case ExportOutcome::RefusedMfw:
          sink_.Say(Quoted(name) + ": " + kMfwRefusal);
          allWritten = false;
          break;
        case ExportOutcome::NotWritten:
        case ExportOutcome::Unavailable:
          sink_.Say(Quoted(name) + ": not written, no finished network");
          allWritten = false;
          break;
      }
    } catch (const FileInterrupted&) {
      allWritten = false;  // the stop line names it
    } catch (const FileError& e) {
      sink_.Say(std::string("cannot write ") + e.what());
      allWritten = false;
      failed = true;
    } catch (const std::bad_alloc&) {
      sink_.Say("cannot write \"" + name + "\": not enough memory");
      allWritten = false;
    }
  }
  return allWritten;
}

}  // namespace veskgen::batch
