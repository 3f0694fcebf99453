// veskgen-batch: generates networks headlessly with the same core, run driver and writers
// as the desktop program, and writes them out. See kUsage for the command line.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/RunDriver.h"
#include "app/StartUp.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/InputChecks.h"
#include "app/batch/InstanceSet.h"
#include "app/batch/Manifest.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/ProgressLine.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"
#include "files/TemporaryFiles.h"

namespace veskgen::batch {

namespace {

constexpr int kDone = 0;
constexpr int kExportFailed = 1;
constexpr int kUsageError = 2;

// A test hook that is no part of the command line: VESKGEN_BATCH_TEST_INTERRUPT names the stage
// at which the tool sends itself a signal, so that tests can interrupt each stage exactly:
// "STAGE", "STAGE:SIGNAL" or "STAGE:SIGNAL:twice" (SIGNAL INT, TERM or HUP; INT by default).
// "mid-write" sends it while a temporary file exists, that is while a file is being written.
enum class Stage { None, Startup, Generation, Potentials, NewWeights, Writing, MidWrite };

struct TestInterrupt {
  Stage stage = Stage::None;
  int signal = SIGINT;
  bool twice = false;
};

TestInterrupt TestInterruptFromEnvironment() {
  const char* value = std::getenv("VESKGEN_BATCH_TEST_INTERRUPT");
  std::string_view text = value != nullptr ? value : "";
  TestInterrupt hook;
  const std::string_view name = text.substr(0, text.find(':'));
  if (name == "startup") hook.stage = Stage::Startup;
  if (name == "generation") hook.stage = Stage::Generation;
  if (name == "potentials") hook.stage = Stage::Potentials;
  if (name == "new-weights") hook.stage = Stage::NewWeights;
  if (name == "writing") hook.stage = Stage::Writing;
  if (name == "mid-write") hook.stage = Stage::MidWrite;
  text.remove_prefix(name.size());
  if (text.starts_with(":TERM")) hook.signal = SIGTERM;
  if (text.starts_with(":HUP")) hook.signal = SIGHUP;
  hook.twice = text.ends_with(":twice");
  return hook;
}

// Sends the hook's signal (twice: again once the first one was taken).
void SendTestSignal(const TestInterrupt& hook) {
  ::raise(hook.signal);
  if (!hook.twice) return;
  while (StopSignal() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  ::raise(hook.signal);
}

// Whether an output's name holds the seed (a clock seed is known only once its network is made).
bool NameHoldsSeed(std::string_view pattern, int64_t instances) {
  if (pattern.find("{seed}") != std::string_view::npos) return true;
  for (const std::string_view placeholder : {"{i}", "{cell}", "{rep}"}) {
    if (pattern.find(placeholder) != std::string_view::npos) return false;
  }
  return instances > 1;
}

void PrintLine(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

void Error(const std::string& text) {
  PrintLine(stderr, "veskgen-batch: " + text);
}

class Batch {
 public:
  explicit Batch(const BatchOptions& options)
      : options_(options),
        model_(std::make_unique<ModelState>(MaxNodes)),
        progress_(!options.quiet && ::isatty(STDERR_FILENO)),
        run_{*model_, views_, status_, boxes_, {}},
        commands_{*model_, dictionary_, views_, status_, boxes_, {}},
        set_(options.sets, options.count) {}

  int Main() {
    if (testInterrupt_.stage == Stage::Startup) SendTestSignalOnce();
    if (testInterrupt_.stage == Stage::MidWrite) WatchForMidWrite();
    StartUp(commands_);
    if (!options_.settingsFile.empty()) {
      if (const int failed = RetrieveSettingsFile()) return failed;
    }
    if (const int failed = LoadDictionary()) return failed;
    InstallPump();

    base_.settings = model_->settings;
    base_.distribution = model_->distribution;
    base_.boxes = boxes_;
    if (const std::string clash = NameClash(); !clash.empty()) {
      Error(clash);
      return kUsageError;
    }
    if (options_.shard.index <= set_.instances()) {
      if (const int refused = RefuseClashingOutputs(set_.Place(options_.shard.index), false))
        return refused;
    }
    std::optional<Manifest> manifest;
    if (!options_.manifest.empty()) {
      try {
        manifest.emplace(options_.manifest);
      } catch (const FileError& e) {
        Error(std::string("cannot write the manifest ") + e.what());
        return kExportFailed;
      }
    }

    int exitCode = kDone;
    const int64_t instances = set_.instances();
    for (int64_t i = options_.shard.index; i <= instances; i += options_.shard.count) {
      const InstancePlace place = set_.Place(i);
      instance_ = i;
      written_.assign(options_.outputs.size(), false);
      PrepareInstance(place);
      GeneratorSettings madeFrom = model_->settings;
      progress_.SetInstance(i, instances);
      MakeNetwork();
      progress_.Clear();
      const int lastLine = options_.estimate ? 6 : 4;
      for (int k = 1; k <= lastLine; ++k) PrintLine(stdout, status_[k]);
      // Report lines lost on a full disk or a closed pipe are a failure, not a run done.
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Error(std::string("cannot write the report lines: ") + std::strerror(errno));
        return StopSignal() ? Stopped() : kExportFailed;
      }
      if (StopSignal()) return Stopped();
      if (const int refused = RefuseClashingOutputs(place, true)) return refused;
      std::vector<std::string> written;
      const bool complete = WriteOutputs({place, model_->settings.RandomSeed, instances}, written);
      if (!complete) exitCode = kExportFailed;
      if (StopSignal()) return Stopped();
      if (manifest && complete) {
        // The seed the generator used: a clock seed is known only now.
        madeFrom.RandomSeed = model_->settings.RandomSeed;
        try {
          // Runs leave the distribution as they found it.
          manifest->Append(ManifestRow(place, madeFrom, model_->distribution, options_.newWeights,
                                       *model_, written));
        } catch (const FileError& e) {
          Error(std::string("cannot write the manifest ") + e.what());
          return kExportFailed;
        }
      }
    }
    return exitCode;
  }

 private:
  int RetrieveSettingsFile() {
    int32_t openFilter = 3;
    RetrievalNotes notes;
    commands_.retrievalNotes = &notes;
    try {
      if (RetrieveStartupFile(commands_, options_.settingsFile, openFilter)) return 0;
    } catch (const FileInterrupted&) {
      return Stopped();
    } catch (const FileError& e) {
      Error(std::string("cannot read settings: ") + e.what());
      return kUsageError;
    }
    PrintLine(stderr, status_[1]);
    PrintLine(stderr, status_[2]);
    for (const std::string& line : notes.lines) PrintLine(stderr, line);
    if (notes.more) PrintLine(stderr, "...");
    return kUsageError;
  }

  // The dictionary of the ".MPPTXT" outputs and estimates, read once before anything runs:
  // the writers and the counts then see one and the same dictionary.
  int LoadDictionary() {
    bool needed = options_.estimate;
    for (const Output& output : options_.outputs) needed |= output.filter == 4;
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

  // Outputs (and the manifest) that would overwrite the settings file or one another: before
  // the first instance with the names known by then (a clock seed is not), and before each
  // instance's files are written with every name.
  int RefuseClashingOutputs(const InstancePlace& place, bool made) {
    if (!made) PrepareInstance(place);
    const bool seedKnown = made || model_->settings.KeepRandomSeed;
    std::vector<std::string> names;
    for (const Output& output : options_.outputs) {
      if (seedKnown || !NameHoldsSeed(output.pattern, set_.instances()))
        names.push_back(ExpandOutputName(output.pattern,
                                         {place, model_->settings.RandomSeed, set_.instances()}));
    }
    if (!options_.manifest.empty()) names.push_back(options_.manifest);
    std::string clash = FindOutputClash(options_.settingsFile, names);
    for (size_t k = 0; k < options_.outputs.size() && clash.empty() && !made; ++k) {
      for (size_t j = 0; j < k && clash.empty(); ++j) {
        if (options_.outputs[j].pattern == options_.outputs[k].pattern)
          clash = "\"-o " + options_.outputs[k].pattern + "\" is given twice";
      }
    }
    if (clash.empty()) return 0;
    Error(clash + "; nothing written");
    return kUsageError;
  }

  // The one line of a run that a signal stopped: which outputs are missing.
  int Stopped() {
    const int signal = StopSignal();
    const int64_t instances = set_.instances();
    const int64_t at = instance_ == 0 ? options_.shard.index : instance_;
    std::string missing;
    for (size_t k = 0; k < options_.outputs.size(); ++k) {
      if (instance_ != 0 && k < written_.size() && written_[k]) continue;
      if (!missing.empty()) missing += ", ";
      // Before the first instance its seed, and so its names, may not be known yet.
      missing +=
          instance_ == 0
              ? options_.outputs[k].pattern
              : ExpandOutputName(options_.outputs[k].pattern,
                                 {set_.Place(instance_), model_->settings.RandomSeed, instances});
    }
    if (missing.empty()) missing = options_.outputs.empty() ? "none named" : "none";
    std::string text =
        std::string("stopped by ") + SignalName(signal) + "; not written: " + missing;
    const int64_t further = at > instances ? 0 : (instances - at) / options_.shard.count;
    if (!options_.outputs.empty() && further > 0) {
      text += "; nor the outputs of " + std::to_string(further) +
              (further == 1 ? " further network" : " further networks");
    }
    Error(text);
    return ExitStatusOfSignal(signal);
  }

  void SendTestSignalOnce() {
    const TestInterrupt hook = testInterrupt_;
    testInterrupt_.stage = Stage::None;
    SendTestSignal(hook);
  }

  // The mid-write hook: a watcher that sends the signal once a temporary file exists.
  void WatchForMidWrite() {
    const TestInterrupt hook = testInterrupt_;
    testInterrupt_.stage = Stage::None;
    std::thread([hook] {
      while (RegisteredTemporaryFiles() == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      SendTestSignal(hook);
    }).detach();
  }

  void InstallPump() {
    // Between runs the status lines change one by one; only a running stage is worth a redraw.
    if (progress_.enabled()) {
      status_.onChange = [this](int) {
        if (model_->flags.running) progress_.Show(status_);
      };
    }
    lastTick_ = std::chrono::steady_clock::now();
    model_->PumpMessages.Install([this] { Pump(); });
  }

  // A stop signal acts as the key press of the desktop program; once a second the progress
  // shows.
  void Pump() {
    InterruptAtTestStage();
    if (StopSignal()) RequestAbortByKey(model_->flags);
    if (!progress_.enabled() || inTick_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTick_ < std::chrono::seconds(1)) return;
    lastTick_ = now;
    if (!model_->flags.running) return;
    inTick_ = true;
    ShowProgress(run_);
    inTick_ = false;
  }

  void InterruptAtTestStage() {
    const RunFlags& flags = model_->flags;
    const bool generating = flags.running && !flags.potentialsPhase;
    const bool calculating = flags.running && flags.potentialsPhase;
    const Stage at = testInterrupt_.stage;
    if ((at == Stage::Generation && stage_ == Stage::Generation && generating) ||
        (at == Stage::Potentials && stage_ == Stage::Generation && calculating) ||
        (at == Stage::NewWeights && stage_ == Stage::NewWeights && calculating)) {
      SendTestSignalOnce();
    }
  }

  // The settings of one instance: those retrieved (or the defaults), the values of its cell
  // applied as retrieval applies them, then its seed.
  void PrepareInstance(const InstancePlace& place) {
    ModelState& model = *model_;
    model.settings = base_.settings;
    if (!set_.lists().empty()) {
      model.distribution = base_.distribution;
      boxes_ = base_.boxes;
      for (size_t k = 0; k < set_.lists().size(); ++k)
        ApplySetting(model, dictionary_, set_.lists()[k].key, set_.Value(place.cell, k));
      ShapeAppliedDistribution(model.distribution);
      // As the settings window would leave them ("Connected For Sure" off takes "Single
      // Critical Path" off, ...), so that the files say what was made.
      ShowSettingsOnBoxes(boxes_, model.settings);
    }
    ApplyInstanceSeed(model.settings, options_.seed, place);
  }

  // Names are known before the set runs wherever the seeds are; two instances must not share
  // one. Only the cells' own seed settings matter here, applied by retrieval's rule.
  std::string NameClash() {
    std::vector<std::string> patterns;
    for (const Output& output : options_.outputs) patterns.push_back(output.pattern);
    ModelState scratch(1);
    ProjectDictionary dictionary;
    auto keptSeed = [&](const InstancePlace& place) -> std::optional<int32_t> {
      scratch.settings = base_.settings;
      for (size_t k = 0; k < set_.lists().size(); ++k) {
        const std::string& key = set_.lists()[k].key;
        if (key == "RandomSeed" || key == "KeepRandomSeed")
          ApplySetting(scratch, dictionary, key, set_.Value(place.cell, k));
      }
      ApplyInstanceSeed(scratch.settings, options_.seed, place);
      if (!scratch.settings.KeepRandomSeed) return std::nullopt;
      return scratch.settings.RandomSeed;
    };
    return NameClashError(set_, patterns, keptSeed);
  }

  void MakeNetwork() {
    stage_ = Stage::Generation;
    GenerateRun(run_);
    stage_ = Stage::NewWeights;
    for (int32_t w = 0; w < options_.newWeights && !StopSignal(); ++w) {
      NewWeightSetByKey(run_);
    }
    stage_ = Stage::None;
    if (options_.estimate && !StopSignal()) EstimateFileSizes(commands_, DictionaryLoad::AsLoaded);
  }

  // The files of one instance at the same time; their messages in the order of the outputs.
  // written receives the names of those written.
  bool WriteOutputs(const NameFields& fields, std::vector<std::string>& written) {
    std::vector<ExportRequest> requests;
    for (const Output& output : options_.outputs)
      requests.push_back({ExpandOutputName(output.pattern, fields), output.filter});
    const std::vector<ExportResult> results = ExportFiles(
        commands_, requests, [this] { return StopSignal(); },
        [this](size_t) {
          if (testInterrupt_.stage == Stage::Writing) SendTestSignalOnce();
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
            PrintLine(stderr, kMfwRefusal);
            allWritten = false;
            break;
          case ExportOutcome::NotWritten:
          case ExportOutcome::Unavailable:
            Error("\"" + name + "\": not written, no finished network");
            allWritten = false;
            break;
        }
      } catch (const FileInterrupted&) {
        allWritten = false;  // the stop line names it
      } catch (const FileError& e) {
        Error(std::string("cannot write ") + e.what());
        allWritten = false;
      } catch (const std::bad_alloc&) {
        Error("cannot write \"" + name + "\": not enough memory");
        allWritten = false;
      }
    }
    return allWritten;
  }

  const BatchOptions& options_;
  std::unique_ptr<ModelState> model_;
  ProjectDictionary dictionary_;
  ViewFlags views_;
  StatusLines status_;
  SettingBoxes boxes_;
  ProgressLine progress_;
  RunContext run_;
  CommandContext commands_;
  const InstanceSet set_;
  // What every instance starts from: the settings retrieved (or the defaults).
  struct {
    GeneratorSettings settings;
    WeightDistribution distribution;
    SettingBoxes boxes;
  } base_;
  std::chrono::steady_clock::time_point lastTick_;
  bool inTick_ = false;
  Stage stage_ = Stage::None;
  TestInterrupt testInterrupt_ = TestInterruptFromEnvironment();
  int64_t instance_ = 0;       // the instance being made; 0 before the first
  std::vector<bool> written_;  // its outputs written so far
};

}  // namespace

}  // namespace veskgen::batch

int main(int argc, char** argv) {
  using namespace veskgen::batch;
  // First of all, so that a signal counts from the first instant.
  InstallSignalHandlers();
  KeepStandardDescriptorsTaken();
  std::setlocale(LC_TIME, "");
  BatchOptions options;
  const std::string usageError = ParseBatchArguments(argc, argv, options);
  if (!usageError.empty()) {
    std::fprintf(stderr, "veskgen-batch: %s\n%s", usageError.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "veskgen-batch: cannot write the usage text: %s\n",
                   std::strerror(errno));
      return 1;
    }
    return 0;
  }
  // A signal while the full-size tables are made (seconds in a Debug build) is kept: it stops
  // the settings read, or aborts the first stage, with its report.
  std::unique_ptr<Batch> batch;
  try {
    batch = std::make_unique<Batch>(options);
  } catch (const std::bad_alloc&) {
    std::fputs("veskgen-batch: not enough memory for the network tables\n", stderr);
    return 1;
  }
  try {
    return batch->Main();
  } catch (const std::bad_alloc&) {
    std::fputs("veskgen-batch: not enough memory\n", stderr);
    return 1;
  }
}
