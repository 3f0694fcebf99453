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
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/RunDriver.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/InputChecks.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/ProgressLine.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"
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
    if (testInterrupt_.stage == Stage::Startup) SendTestSignalOnce();
    if (testInterrupt_.stage == Stage::MidWrite) WatchForMidWrite();
    StartUp();
    if (!options_.settingsFile.empty()) {
      if (const int failed = RetrieveSettingsFile()) return failed;
    }
    if (options_.seed) {
      model_->settings.RandomSeed = *options_.seed;
      model_->settings.KeepRandomSeed = true;
    }
    if (const int failed = LoadDictionary()) return failed;
    if (const int refused = RefuseClashingOutputs()) return refused;
    InstallPump();

    const GeneratorSettings base = model_->settings;
    int exitCode = kDone;
    for (int32_t i = 0; i < options_.count; ++i) {
      network_ = i + 1;
      written_.assign(options_.outputs.size(), false);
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
        return StopSignal() ? Stopped() : kExportFailed;
      }
      if (StopSignal()) return Stopped();
      if (const int refused = RefuseClashingOutputs()) return refused;
      if (!WriteOutputs(i + 1)) exitCode = kExportFailed;
      if (StopSignal()) return Stopped();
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

  // The output names of the network about to be made, where they are known: a name that
  // holds a seed drawn at random becomes known only once the network is made.
  std::vector<std::string> KnownOutputNames(bool seedKnown) const {
    std::vector<std::string> names;
    for (const Output& output : options_.outputs) {
      const bool seedInName =
          output.pattern.find("{seed}") != std::string::npos ||
          (options_.count > 1 && output.pattern.find("{i}") == std::string::npos);
      if (seedKnown || !seedInName)
        names.push_back(ExpandOutputName(output.pattern, model_->settings.RandomSeed, network_,
                                         options_.count));
    }
    return names;
  }

  // Before the first network (names as far as known, and outputs given twice alike) and
  // before each network's outputs are written (every name).
  int RefuseClashingOutputs() {
    const bool before = network_ == 0;
    if (before) network_ = 1;
    std::string clash = FindOutputClash(
        options_.settingsFile, KnownOutputNames(!before || model_->settings.KeepRandomSeed));
    if (before) {
      network_ = 0;
      for (size_t k = 0; k < options_.outputs.size() && clash.empty(); ++k) {
        for (size_t j = 0; j < k && clash.empty(); ++j) {
          if (options_.outputs[j].pattern == options_.outputs[k].pattern)
            clash = "\"-o " + options_.outputs[k].pattern + "\" is given twice";
        }
      }
    }
    if (clash.empty()) return 0;
    Error(clash + "; nothing written");
    return kUsageError;
  }

  // The one line of a run that a signal stopped: which outputs are missing.
  int Stopped() {
    const int signal = StopSignal();
    std::string text = std::string("stopped by ") + SignalName(signal);
    std::string missing;
    const int32_t network = network_ == 0 ? 1 : network_;
    for (size_t k = 0; k < options_.outputs.size(); ++k) {
      if (network_ != 0 && k < written_.size() && written_[k]) continue;
      if (!missing.empty()) missing += ", ";
      // Before the first network its seed, and so its names, may not be known yet.
      missing += network_ == 0
                     ? options_.outputs[k].pattern
                     : ExpandOutputName(options_.outputs[k].pattern, model_->settings.RandomSeed,
                                        network, options_.count);
    }
    if (missing.empty()) missing = options_.outputs.empty() ? "none named" : "none";
    text += "; not written: " + missing;
    if (!options_.outputs.empty() && options_.count > network) {
      const int32_t further = options_.count - network;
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

  bool WriteOutputs(int32_t index) {
    bool allWritten = true;
    for (size_t k = 0; k < options_.outputs.size(); ++k) {
      const Output& output = options_.outputs[k];
      if (StopSignal()) return allWritten;
      const std::string name =
          ExpandOutputName(output.pattern, model_->settings.RandomSeed, index, options_.count);
      try {
        switch (ExportToFile(commands_, name, output.filter)) {
          case ExportOutcome::Written:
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
      if (testInterrupt_.stage == Stage::Writing) SendTestSignalOnce();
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
  TestInterrupt testInterrupt_ = TestInterruptFromEnvironment();
  int32_t network_ = 0;        // 1-based; 0 before the first
  std::vector<bool> written_;  // the outputs of this network written so far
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
