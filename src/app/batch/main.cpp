// veskgen-batch: generates networks headlessly with the same core, run driver and writers
// as the desktop program, and writes them out. See kUsage for the command line.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/RunDriver.h"
#include "app/StartUp.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/InstanceSet.h"
#include "app/batch/Manifest.h"
#include "app/batch/ProgressLine.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"

namespace veskgen::batch {

namespace {

// Set by the SIGINT handler; a signal handler can reach nothing else.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A second Ctrl+C ends the process at once.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

constexpr int kDone = 0;
constexpr int kExportFailed = 1;
constexpr int kUsageError = 2;
constexpr int kAborted = 130;

// A test hook that is no part of the command line: VESKGEN_BATCH_TEST_INTERRUPT names the stage
// at which the tool sends itself SIGINT, so that tests can interrupt each stage exactly.
enum class Stage { None, Startup, Generation, Potentials, NewWeights, Writing };

Stage InterruptStageFromEnvironment() {
  const char* value = std::getenv("VESKGEN_BATCH_TEST_INTERRUPT");
  const std::string_view name = value != nullptr ? value : "";
  if (name == "startup") return Stage::Startup;
  if (name == "generation") return Stage::Generation;
  if (name == "potentials") return Stage::Potentials;
  if (name == "new-weights") return Stage::NewWeights;
  if (name == "writing") return Stage::Writing;
  return Stage::None;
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
    if (interruptAt_ == Stage::Startup) {
      interruptAt_ = Stage::None;
      ::raise(SIGINT);
    }
    StartUp(commands_);
    if (!options_.settingsFile.empty()) {
      if (const int failed = RetrieveSettingsFile()) return failed;
    }
    InstallPump();

    base_.settings = model_->settings;
    base_.distribution = model_->distribution;
    base_.boxes = boxes_;
    if (const std::string clash = NameClash(); !clash.empty()) {
      Error(clash);
      return kUsageError;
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
        return kExportFailed;
      }
      if (interrupted) return kAborted;
      std::vector<std::string> written;
      const bool complete = WriteOutputs({place, model_->settings.RandomSeed, instances}, written);
      if (!complete) exitCode = kExportFailed;
      if (interrupted) return kAborted;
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
    try {
      if (RetrieveStartupFile(commands_, options_.settingsFile, openFilter)) return 0;
    } catch (const FileError& e) {
      Error(std::string("cannot read settings: ") + e.what());
      return kUsageError;
    }
    PrintLine(stderr, status_[1]);
    PrintLine(stderr, status_[2]);
    return kUsageError;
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

  // Ctrl+C acts as the key press of the desktop program; once a second the progress shows.
  void Pump() {
    InterruptAtTestStage();
    if (interrupted) RequestAbortByKey(model_->flags);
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
    if ((interruptAt_ == Stage::Generation && stage_ == Stage::Generation && generating) ||
        (interruptAt_ == Stage::Potentials && stage_ == Stage::Generation && calculating) ||
        (interruptAt_ == Stage::NewWeights && stage_ == Stage::NewWeights && calculating)) {
      interruptAt_ = Stage::None;
      ::raise(SIGINT);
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
    for (int32_t w = 0; w < options_.newWeights && !interrupted; ++w) {
      NewWeightSetByKey(run_);
    }
    stage_ = Stage::None;
    if (options_.estimate && !interrupted) EstimateFileSizes(commands_);
  }

  // Writes every -o file of the instance; written receives the names of those written.
  bool WriteOutputs(const NameFields& fields, std::vector<std::string>& written) {
    bool allWritten = true;
    for (const Output& output : options_.outputs) {
      if (interrupted) return allWritten;
      const std::string name = ExpandOutputName(output.pattern, fields);
      try {
        switch (ExportToFile(commands_, name, output.filter)) {
          case ExportOutcome::Written:
            written.push_back(name);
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
      } catch (const FileError& e) {
        Error(std::string("cannot write ") + e.what());
        allWritten = false;
      }
      if (interruptAt_ == Stage::Writing) {
        interruptAt_ = Stage::None;
        ::raise(SIGINT);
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
  Stage interruptAt_ = InterruptStageFromEnvironment();
};

}  // namespace

}  // namespace veskgen::batch

int main(int argc, char** argv) {
  using namespace veskgen::batch;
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
  // Before the full-size tables are made (seconds in a Debug build): a Ctrl+C during start-up
  // is then kept and aborts the first stage, instead of being lost or ending without a report.
  InstallInterruptHandler();
  try {
    Batch batch(options);
    return batch.Main();
  } catch (const std::bad_alloc&) {
    std::fputs("veskgen-batch: not enough memory for the network tables\n", stderr);
    return 1;
  }
}
