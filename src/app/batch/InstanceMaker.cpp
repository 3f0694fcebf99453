// A maker's setup: its run state, the settings retrieved, the dictionary, the tables of the
// set's largest network, and the pump that shows progress and passes a stop to a run.
#include "app/batch/InstanceMaker.h"

#include <algorithm>
#include <new>

#include "app/StartUp.h"
#include "app/batch/ProcessGuards.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"

namespace veskgen::batch {

namespace {

// Copies what a run state holds besides its tables: a state of another capacity takes over.
void CopyStateWithoutTables(const ModelState& from, ModelState& to) {
  to.settings = from.settings;
  to.constants = from.constants;
  to.result = from.result;
  to.flags = from.flags;
  to.random = from.random;
  to.alignMode = from.alignMode;
  to.distribution = from.distribution;
  to.potentials = from.potentials;
  to.statistics = from.statistics;
  to.histogram = from.histogram;
  to.report = from.report;
  to.summary = from.summary;
  to.countTotals = from.countTotals;
  to.resetViewState = from.resetViewState;
}

}  // namespace

InstanceMaker::InstanceMaker(const SetPlan& plan, bool progress, TestInterrupt hook)
    : plan_(plan),
      model_(std::make_unique<ModelState>(1)),
      progress_(progress),
      run_(std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}})),
      commands_(std::make_unique<CommandContext>(
          CommandContext{*model_, dictionary_, views_, status_, boxes_, {}})),
      hook_(hook) {}

InstanceMaker::InstanceMaker(const InstanceMaker& first, Twin)
    : plan_(first.plan_),
      model_(std::make_unique<ModelState>(first.model_->store.Capacity())),
      progress_(false),
      run_(std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}})),
      commands_(std::make_unique<CommandContext>(
          CommandContext{*model_, dictionary_, views_, status_, boxes_, {}})) {
  StartUp(*commands_);
  CopyStateWithoutTables(*first.model_, *model_);
  dictionary_ = first.dictionary_;
  views_ = first.views_;
  boxes_ = first.boxes_;
  inLanes_ = true;
  InstallPump();
}

InstanceMaker::~InstanceMaker() = default;

int InstanceMaker::Start() {
  std::string patterns;
  for (const Output& output : plan_.options.outputs)
    patterns += (patterns.empty() ? "" : ", ") + Escaped(output.pattern);
  SetSecondStopReport(patterns.empty() ? "none named" : patterns);
  if (hook_.stage == Stage::Startup) SendTestSignalOnce(hook_);
  if (hook_.stage == Stage::MidWrite) WatchForMidWrite(hook_);
  StartUp(*commands_);
  if (!plan_.options.settingsFile.empty()) {
    if (const int failed = RetrieveSettingsFile()) return failed;
  }
  return LoadDictionary();
}

BaseSettings InstanceMaker::Settled() const {
  return {model_->settings, model_->distribution, boxes_};
}

int InstanceMaker::Reserve(int32_t largestNetwork) {
  try {
    UseCapacity(largestNetwork);
  } catch (const std::bad_alloc&) {
    Error("not enough memory for the network tables");
    return kExportFailed;
  }
  InstallPump();
  return 0;
}

void InstanceMaker::MakeInLanes() {
  inLanes_ = true;
}

StopPoint InstanceMaker::stopPoint() const {
  if (instance_ == 0) return {};
  return {instance_, &written_, model_->settings.RandomSeed};
}

int InstanceMaker::OutOfMemory() const {
  const bool named = instance_ != 0 && plan_.instances() > 1;
  Error(named ? "instance " + std::to_string(instance_) + ": not enough memory"
              : "not enough memory");
  return kExportFailed;
}

int InstanceMaker::RetrieveSettingsFile() {
  int32_t openFilter = 3;
  RetrievalNotes notes;
  commands_->retrievalNotes = &notes;
  try {
    if (RetrieveStartupFile(*commands_, plan_.options.settingsFile, openFilter)) return 0;
  } catch (const FileInterrupted&) {
    return Stopped();
  } catch (const FileError& e) {
    Error(std::string("cannot read settings: ") + e.what());
    return kUsageError;
  }
  // The report lines as the window shows them, each a message about the file.
  const auto unindented = [](const std::string& line) {
    return line.substr(std::min(line.find_first_not_of(' '), line.size()));
  };
  const std::string about = Quoted(plan_.options.settingsFile) + ": ";
  for (int k = 1; k <= 2; ++k) {
    if (!status_[k].empty()) Error(about + unindented(status_[k]));
  }
  for (const std::string& line : notes.lines) Error(about + unindented(line));
  if (notes.more) Error(about + "...");
  return kUsageError;
}

// The dictionary of the ".MPPTXT" outputs and estimates, read once before anything runs: the
// writers and the counts then see one and the same dictionary.
int InstanceMaker::LoadDictionary() {
  bool needed = plan_.options.estimate;
  for (const Output& output : plan_.options.outputs) needed |= output.filter == 4;
  if (!needed) return 0;
  try {
    ReloadProjectDictionary(dictionary_);
  } catch (const FileInterrupted&) {
    return Stopped();
  } catch (const FileError& e) {
    Error(std::string("cannot read the dictionary: ") + e.what());
    return kUsageError;
  }
  return 0;
}

// Moves the run state to tables of the given capacity. Throws std::bad_alloc.
void InstanceMaker::UseCapacity(int32_t capacity) {
  if (capacity <= model_->store.Capacity()) return;
  auto larger = std::make_unique<ModelState>(capacity);
  CopyStateWithoutTables(*model_, *larger);
  model_ = std::move(larger);
  run_ = std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}});
  commands_ = std::make_unique<CommandContext>(
      CommandContext{*model_, dictionary_, views_, status_, boxes_, {}});
}

void InstanceMaker::InstallPump() {
  // Between runs the status lines change one by one; only a running stage is worth a redraw.
  if (progress_.enabled()) {
    status_.onChange = [this](int) {
      if (model_->flags.running) progress_.Show(status_);
    };
  }
  lastTick_ = std::chrono::steady_clock::now();
  model_->PumpMessages.Install([this] { Pump(); });
}

// A stop signal acts as the key press of the desktop program; once a second the progress shows.
void InstanceMaker::Pump() {
  InterruptAtTestStage();
  if (StopSignal()) RequestAbortByKey(model_->flags);
  if (!progress_.enabled() || inTick_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastTick_ < std::chrono::seconds(1)) return;
  // A pump between stages leaves the tick to the next running one.
  if (!model_->flags.running) return;
  lastTick_ = now;
  inTick_ = true;
  ShowProgress(*run_);
  inTick_ = false;
}

void InstanceMaker::InterruptAtTestStage() {
  const RunFlags& flags = model_->flags;
  const bool generating = flags.running && !flags.potentialsPhase;
  const bool calculating = flags.running && flags.potentialsPhase;
  const Stage at = hook_.stage;
  if ((at == Stage::Generation && stage_ == Stage::Generation && generating) ||
      (at == Stage::Potentials && stage_ == Stage::Generation && calculating) ||
      (at == Stage::NewWeights && stage_ == Stage::NewWeights && calculating)) {
    SendTestSignalOnce(hook_);
  }
}

}  // namespace veskgen::batch
