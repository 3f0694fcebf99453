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
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/RunDriver.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/ProgressLine.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"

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
        run_{*model_, views_, status_, {}},
        commands_{*model_, dictionary_, views_, status_, boxes_, {}} {}

  int Main() {
    if (interruptAt_ == Stage::Startup) {
      interruptAt_ = Stage::None;
      ::raise(SIGINT);
    }
    StartUp();
    if (!options_.settingsFile.empty()) {
      if (const int failed = RetrieveSettingsFile()) return failed;
    }
    if (options_.seed) {
      model_->settings.RandomSeed = *options_.seed;
      model_->settings.KeepRandomSeed = true;
    }
    InstallPump();

    const GeneratorSettings base = model_->settings;
    int exitCode = kDone;
    for (int32_t i = 0; i < options_.count; ++i) {
      model_->settings = base;
      if (base.KeepRandomSeed) {
        model_->settings.RandomSeed =
            static_cast<int32_t>(static_cast<uint32_t>(base.RandomSeed) + static_cast<uint32_t>(i));
      }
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
      if (!WriteOutputs(i + 1)) exitCode = kExportFailed;
      if (interrupted) return kAborted;
    }
    return exitCode;
  }

 private:
  // What the desktop program does before its first window shows.
  void StartUp() {
    ModelState& model = *model_;
    model.random.SeedFromClock();
    ClearSuccessors(model.store);
    ResetToDefaults(model);
    InitWeightDistribution(model.distribution);
    model.histogram.bins.fill(0);
    model.histogram.scale = 100;
    ResetProjectDictionary(dictionary_);
    ShowSettings(commands_);
  }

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

  // The files of one network at the same time; their messages in the order of the outputs.
  bool WriteOutputs(int32_t index) {
    std::vector<ExportRequest> requests;
    for (const Output& output : options_.outputs) {
      requests.push_back(
          {ExpandOutputName(output.pattern, model_->settings.RandomSeed, index, options_.count),
           output.filter});
    }
    const std::vector<ExportResult> results = ExportFiles(
        commands_, requests, [] { return interrupted != 0; },
        [this](size_t) {
          if (interruptAt_ == Stage::Writing) {
            interruptAt_ = Stage::None;
            ::raise(SIGINT);
          }
        });
    bool allWritten = true;
    for (size_t i = 0; i < results.size(); ++i) {
      if (!results[i].started) continue;  // stopped by an interrupt
      const std::string& name = requests[i].path;
      try {
        if (results[i].error) std::rethrow_exception(results[i].error);
        switch (results[i].outcome) {
          case ExportOutcome::Written:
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
