// veskgen-batch: generates networks headlessly with the same core, run driver and writers
// as the desktop program, and writes them out. See kUsage for the command line.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "analysis/NetworkMeasures.h"
#include "instance/Resources.h"
#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/RunDriver.h"
#include "app/StartUp.h"
#include "app/batch/BatchOptions.h"
#include "app/batch/CandidateSeeds.h"
#include "app/batch/Describe.h"
#include "app/batch/Figures.h"
#include "app/batch/InputChecks.h"
#include "app/batch/InstanceSet.h"
#include "app/batch/InstanceWindow.h"
#include "app/batch/Manifest.h"
#include "app/batch/MeasureWorker.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/ProgressLine.h"
#include "app/batch/Requirement.h"
#include "app/batch/SetKeys.h"
#include "app/batch/SetSummary.h"
#include "base/Version.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"
#include "files/SettingsFile.h"
#include "files/TemporaryFiles.h"
#include "model/HelperThread.h"

namespace veskgen::batch {

namespace {

constexpr int kDone = 0;
constexpr int kExportFailed = 1;
constexpr int kUsageError = 2;
// Not an exit status: an instance made in a lane was cut short by a stop.
constexpr int kStoppedHere = -1;

// Sets of networks up to this size are made two at a time; larger ones use both cores in each
// run. How far a maker may run ahead of the instances reported.
constexpr int32_t kLaneNodes = 10'000;
constexpr int64_t kLaneWindow = 256;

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

template <typename Int>
bool ParseWhole(std::string_view text, Int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

void PrintLine(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// Control characters of names are shown escaped, so a message stays one line and shows
// what the name holds.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

void Error(const std::string& text) {
  PrintLine(stderr, "veskgen-batch: " + Escaped(text));
}

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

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

class Batch {
 public:
  explicit Batch(const BatchOptions& options)
      : options_(options),
        model_(std::make_unique<ModelState>(1)),
        progress_(!options.quiet && ::isatty(STDERR_FILENO)),
        run_(std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}})),
        commands_(std::make_unique<CommandContext>(
            CommandContext{*model_, dictionary_, views_, status_, boxes_, {}})),
        set_(options.sets, options.count) {}

  struct Twin {};
  // A second maker of instances for MakeInLanes: the state the set starts from, with tables and
  // run state of its own; no progress line, no test hook.
  Batch(const Batch& main, Twin)
      : options_(main.options_),
        model_(std::make_unique<ModelState>(main.model_->store.Capacity())),
        progress_(false),
        run_(std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}})),
        commands_(std::make_unique<CommandContext>(
            CommandContext{*model_, dictionary_, views_, status_, boxes_, {}})),
        set_(main.options_.sets, main.options_.count) {
    StartUp(*commands_);
    CopyStateWithoutTables(*main.model_, *model_);
    dictionary_ = main.dictionary_;
    views_ = main.views_;
    boxes_ = main.boxes_;
    base_ = main.base_;
    testInterrupt_ = {};
    lanesRan_ = true;
    inlineMeasures_ = true;
    InstallPump();
  }

  int Main() {
    std::string patterns;
    for (const Output& output : options_.outputs)
      patterns += (patterns.empty() ? "" : ", ") + Escaped(output.pattern);
    SetSecondStopReport(patterns.empty() ? "none named" : patterns);
    if (testInterrupt_.stage == Stage::Startup) SendTestSignalOnce();
    if (testInterrupt_.stage == Stage::MidWrite) WatchForMidWrite();
    StartUp(*commands_);
    if (!options_.settingsFile.empty()) {
      if (const int failed = RetrieveSettingsFile()) return failed;
    }
    if (const int failed = LoadDictionary()) return failed;
    // The tables are reserved for the largest network of the set, not for the largest any
    // network may be: a small set runs under a small address-space limit.
    try {
      UseCapacity(LargestNetwork());
    } catch (const std::bad_alloc&) {
      Error("not enough memory for the network tables");
      return kExportFailed;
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
      if (std::string clash = FindOutputClash(options_.settingsFile, {options_.manifest});
          !clash.empty()) {
        Error("the manifest: " + clash + "; nothing written");
        return kUsageError;
      }
      try {
        manifest.emplace(options_.manifest, options_.force);
      } catch (const ManifestRefused& e) {
        Error(e.what());
        return kUsageError;
      } catch (const FileError& e) {
        Error(std::string("cannot write the manifest ") + e.what());
        return kExportFailed;
      }
    }
    if (options_.shard.index <= set_.instances()) {
      if (const int refused = RefuseClashingOutputs(set_.Place(options_.shard.index), false))
        return refused;
    }
    if (const int refused = CheckEveryName()) return refused;
    std::unordered_map<int64_t, const ManifestRecord*> kept;
    if (manifest && options_.resume) {
      if (const int refused = KeptRows(*manifest, kept)) return refused;
    }
    if (!options_.summary.empty()) summary_.emplace(set_);

    manifest_ = manifest ? &*manifest : nullptr;
    const int64_t instances = set_.instances();
    const std::vector<std::string> header = ManifestHeader();
    if (LanesPay(kept)) {
      if (const int ended = MakeInLanes()) return ended;
    }
    for (int64_t i = options_.shard.index; i <= instances && !lanesRan_;
         i += options_.shard.count) {
      const InstancePlace place = set_.Place(i);
      if (const auto row = kept.find(i); row != kept.end()) {
        try {
          manifest->Carry(*row->second);
        } catch (const FileError& e) {
          Error(std::string("cannot write the manifest ") + e.what());
          return kExportFailed;
        }
        if (summary_) summary_->Add(place.cell, FiguresFromRow(header, row->second->fields));
        continue;
      }
      SettleMeasures();
      instance_ = i;
      written_.assign(options_.outputs.size(), false);
      progress_.SetInstance(i, instances);
      InstanceMade made;
      MakeCandidates(place, made);
      progress_.Clear();
      if (made.failed != nullptr && !StopSignal()) {
        NoCandidate(made);
        continue;
      }
      if (!PrintReport(made)) return StopSignal() ? Stopped() : kExportFailed;
      if (StopSignal()) return Stopped();
      if (const int refused = RefuseClashingOutputs(place, true)) return refused;
      WriteInstance(place, made);
      if (StopSignal()) return Stopped();
      if (const int ended = Record(made)) return ended;
    }
    if (manifest) {
      try {
        manifest->Finish();
      } catch (const FileError& e) {
        Error(std::string("cannot write the manifest ") + e.what());
        return kExportFailed;
      }
    }
    if (summary_) {
      try {
        summary_->Write(options_.summary);
      } catch (const FileInterrupted&) {
        return Stopped();
      } catch (const FileError& e) {
        Error(std::string("cannot write the summary ") + e.what());
        exitCode_ = kExportFailed;
      }
    }
    if (!withoutCandidate_.empty()) {
      std::string list;
      for (const int64_t i : withoutCandidate_)
        list += (list.empty() ? "" : ", ") + std::to_string(i);
      Error(std::string(withoutCandidate_.size() == 1 ? "instance " : "instances ") + list +
            ": no candidate meets the requirements within --tries " + std::to_string(Tries()) +
            "; they have no files and no rows");
      exitCode_ = kExportFailed;
    }
    return exitCode_;
  }

  // The shortage of memory that ended Main, named by the instance it hit.
  int OutOfMemory() {
    const bool named = instance_ != 0 && set_.instances() > 1;
    Error(named ? "instance " + std::to_string(instance_) + ": not enough memory"
                : "not enough memory");
    return kExportFailed;
  }

 private:
  // Makes the candidates of an instance until one meets the requirements or the tries end; a
  // rejected candidate is made and measured, never written. Leaves its report lines in made.
  void MakeCandidates(const InstancePlace& place, InstanceMade& made) {
    made.instance = place.instance;
    made.cell = place.cell;
    const Requirement* failed = nullptr;
    for (made.rejected = 0;; ++made.rejected) {
      PrepareInstance(place, made.rejected);
      if (!lanesRan_) NoteWhatAStopLeaves(instance_, model_->settings);
      made.madeFrom = model_->settings;
      MakeNetwork();
      if (StopSignal()) break;
      MeasureInstance();
      if (StopSignal()) break;
      failed = FirstFailed(options_.requirements, figures_);
      if (failed == nullptr || made.rejected + 1 >= Tries()) break;
    }
    if (options_.estimate && !StopSignal()) EstimateFileSizes(*commands_, DictionaryLoad::AsLoaded);
    made.failed = failed != nullptr ? &failed->text : nullptr;
    made.seed = model_->settings.RandomSeed;
    const int lastLine = options_.estimate ? 6 : 4;
    made.lines.clear();
    for (int k = 1; k <= lastLine; ++k) made.lines.push_back(status_[k]);
  }

  // Writes an instance's files; when all are written, takes its figures and manifest row.
  void WriteInstance(const InstancePlace& place, InstanceMade& made) {
    std::vector<std::string> written;
    made.complete = WriteOutputs({place, model_->settings.RandomSeed, set_.instances()}, written);
    if (!made.complete || StopSignal()) return;
    SettleMeasures();
    if (StopSignal()) return;
    made.figures = figures_;
    if (options_.manifest.empty()) return;
    // The seed the generator used: a clock seed is known only now.
    made.madeFrom.RandomSeed = model_->settings.RandomSeed;
    // Runs leave the distribution as they found it.
    made.row = ManifestRow({place, made.madeFrom, model_->distribution, options_.newWeights,
                            written, instanceKeys_, made.rejected, &figures_, DrawnResources()},
                           *model_);
  }

  void NoCandidate(const InstanceMade& made) {
    Error("instance " + std::to_string(made.instance) + ": none of its " + std::to_string(Tries()) +
          " candidates meets the requirements (the last failed \"" + *made.failed +
          "\"); no files, no row");
    withoutCandidate_.push_back(made.instance);
  }

  // Report lines lost on a full disk or a closed pipe are a failure, not a run done; a stop that
  // cut the write short says so itself. False when they could not be written.
  bool PrintReport(const InstanceMade& made) {
    for (const std::string& line : made.lines) PrintLine(stdout, line);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    if (!StopSignal()) Error(std::string("cannot write the report lines: ") + std::strerror(errno));
    return false;
  }

  // The summary and manifest row of an instance whose files are written.
  int Record(const InstanceMade& made) {
    if (!made.complete) {
      exitCode_ = kExportFailed;
      return 0;
    }
    if (summary_) summary_->Add(made.cell, made.figures);
    if (manifest_ == nullptr) return 0;
    try {
      manifest_->Append(made.row);
    } catch (const FileError& e) {
      Error(std::string("cannot write the manifest ") + e.what());
      return kExportFailed;
    }
    return 0;
  }

  // Instances are made two at a time where that pays: small networks on two cores or more,
  // with every instance's seed known before it is made (two makers could read one clock seed),
  // and no rows carried over from a resumed manifest.
  bool LanesPay(const std::unordered_map<int64_t, const ManifestRecord*>& kept) const {
    if (!kept.empty() || !helperThreads.secondCore || options_.shard.index > set_.instances())
      return false;
    // A test hook stops the first instance at a stage: nothing may be made beside it.
    if (testInterrupt_.stage != Stage::None) return false;
    if (PositionsInShard() < 2) return false;
    if (LargestNetwork() > kLaneNodes) return false;
    if (options_.seed) return true;
    for (const SettingList& list : set_.lists())
      if (list.key == "KeepRandomSeed") return false;
    return base_.settings.KeepRandomSeed;
  }

  // The instances this process makes (its shard's), at least one.
  int64_t PositionsInShard() const {
    return (set_.instances() - options_.shard.index) / options_.shard.count + 1;
  }

  // The instance at a position of this process's shard, from 0.
  int64_t InstanceAt(int64_t position) const {
    return options_.shard.index + position * options_.shard.count;
  }

  // The instances of this process made by this thread and a twin maker at once, each
  // instance's files written by its maker; report lines, rows, messages and the stop line come
  // from this thread in the order of the set. A stop leaves the files of instances made beyond
  // the first unfinished one, without their rows, as a resumed set would make them again.
  int MakeInLanes() {
    std::unique_ptr<Batch> twin;
    try {
      twin = std::make_unique<Batch>(*this, Twin{});
    } catch (const std::bad_alloc&) {
      return 0;  // one maker then
    }
    lanesRan_ = true;
    inlineMeasures_ = true;
    const int64_t positions = PositionsInShard();
    InstanceWindow window(positions, kLaneWindow);
    // The first instance is this thread's, so that it is the one a test hook stops.
    int64_t position = window.Take();
    std::thread maker;
    {
      // The twin blocks every signal: a stop reaches this thread, which may be blocked in a
      // write of the report lines.
      sigset_t all, previous;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &previous);
      try {
        maker = std::thread([&window, &twin = *twin] { twin.MakeLane(window); });
      } catch (const std::system_error&) {
        // No thread to be had: this one makes them all.
      }
      pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    // The twin ends before this returns, however it returns.
    struct Joined {
      InstanceWindow& window;
      std::thread& maker;
      void End() {
        window.Close();
        if (maker.joinable()) maker.join();
      }
      ~Joined() { End(); }
    } joined{window, maker};

    NoteWhatAStopLeaves(InstanceAt(0), SeedSettings(set_.Place(InstanceAt(0))));
    int ended = 0;
    for (;;) {
      if (position >= 0) {
        MakeInLane(InstanceAt(position), window.Slot(position));
        window.Made(position);
      }
      // Waits only when there is nothing to make until more is taken back.
      const int64_t before = window.takenBack();
      for (InstanceMade* made = window.Next(position < 0); made != nullptr;
           made = window.Next(false)) {
        if ((ended = CommitMade(*made)) != 0) break;
        window.TakenBack();
      }
      if (ended != 0 || StopSignal()) break;
      if (position == InstanceWindow::kNone && window.takenBack() == window.handedOut()) break;
      if (window.takenBack() != before && window.takenBack() < positions) {
        const int64_t at = InstanceAt(window.takenBack());
        NoteWhatAStopLeaves(at, SeedSettings(set_.Place(at)));
      }
      position = window.TakeUnlessAhead();
    }
    if (ended != 0 && ended != kStoppedHere) return ended;
    joined.End();
    if (window.takenBack() >= positions) return 0;
    if (!StopSignal()) return 0;
    // The stop line names the first instance not taken back: what of it is missing, and how
    // many after it have no files.
    const int64_t first = window.takenBack();
    const InstanceMade* cut = first < window.handedOut() ? &window.Slot(first) : nullptr;
    int64_t madeBeyond = 0;
    for (int64_t p = first + 1; p < window.handedOut(); ++p)
      madeBeyond += window.Slot(p).complete ? 1 : 0;
    const int64_t at = InstanceAt(first);
    return StoppedAt(at, cut != nullptr ? &cut->written : nullptr,
                     cut != nullptr ? cut->seed : SeedSettings(set_.Place(at)).RandomSeed,
                     madeBeyond);
  }

  // One instance, made in a lane: nothing is printed or recorded here.
  void MakeInLane(int64_t i, InstanceMade& made) {
    made = InstanceMade{};
    messages_ = &made.messages;
    SettleMeasures();
    instance_ = i;
    written_.assign(options_.outputs.size(), false);
    progress_.SetInstance(i, set_.instances());
    const InstancePlace place = set_.Place(i);
    MakeCandidates(place, made);
    progress_.Clear();
    if (!StopSignal() && made.failed == nullptr) {
      made.refused = RefuseClashingOutputs(place, true);
      if (made.refused == 0) WriteInstance(place, made);
    }
    made.stopped = StopSignal() != 0;
    made.written = written_;
    messages_ = nullptr;
  }

  // The twin's loop.
  void MakeLane(InstanceWindow& window) {
    for (int64_t position = window.Take(); position >= 0; position = window.Take()) {
      InstanceMade& made = window.Slot(position);
      try {
        MakeInLane(InstanceAt(position), made);
      } catch (...) {
        made.failure = std::current_exception();
        made.instance = InstanceAt(position);
        messages_ = nullptr;
      }
      window.Made(position);
      if (made.failure || made.stopped) {
        window.Close();
        return;
      }
    }
  }

  // Reports and records an instance made in a lane. kStoppedHere when a stop cut it short.
  int CommitMade(const InstanceMade& made) {
    instance_ = made.instance;  // for OutOfMemory
    if (made.failure) std::rethrow_exception(made.failure);
    const auto messages = [&] {
      for (const std::string& message : made.messages) Error(message);
    };
    if (made.stopped) {
      // Its lines say where the run was aborted.
      PrintReport(made);
      messages();
      return kStoppedHere;
    }
    if (made.failed != nullptr) {
      NoCandidate(made);
      return 0;
    }
    if (!PrintReport(made)) return StopSignal() ? kStoppedHere : kExportFailed;
    messages();
    if (made.refused != 0) return made.refused;
    return Record(made);
  }

  void Say(const std::string& text) {
    if (messages_ != nullptr)
      messages_->push_back(text);
    else
      Error(text);
  }

  // The largest node count of any instance: of the settings retrieved and of every value that a
  // --set gives NumberOfNodes.
  int32_t LargestNetwork() const {
    int32_t largest = model_->settings.NumberOfNodes;
    ModelState scratch(1);
    ProjectDictionary dictionary;
    for (const SettingList& list : set_.lists()) {
      if (list.key != "NumberOfNodes") continue;
      for (const std::string& value : list.values) {
        if (ApplySetting(scratch, dictionary, list.key, value))
          largest = std::max(largest, scratch.settings.NumberOfNodes);
      }
    }
    return std::clamp(largest, 1, MaxNodes);
  }

  // Moves the run state to tables of the given capacity. Throws std::bad_alloc.
  void UseCapacity(int32_t capacity) {
    if (capacity <= model_->store.Capacity()) return;
    auto larger = std::make_unique<ModelState>(capacity);
    CopyStateWithoutTables(*model_, *larger);
    model_ = std::move(larger);
    run_ = std::make_unique<RunContext>(RunContext{*model_, views_, status_, boxes_, {}});
    commands_ = std::make_unique<CommandContext>(
        CommandContext{*model_, dictionary_, views_, status_, boxes_, {}});
  }

  // The names of every instance of this process whose seeds are known before it runs: none may
  // be the settings file or the manifest, and each folder must take files. Nothing is made when
  // one fails.
  int CheckEveryName() {
    NameGuard guard;
    if (!options_.settingsFile.empty()) guard.Keep("the settings file", options_.settingsFile);
    if (!options_.manifest.empty()) guard.Keep("the manifest", options_.manifest);
    // The summary comes last: its folder must take it before the set is made for nothing.
    if (!options_.summary.empty()) {
      if (const int error = guard.FolderError(options_.summary)) {
        Error("cannot write the summary " + Quoted(options_.summary) + ": " + std::strerror(error) +
              "; nothing written");
        return kExportFailed;
      }
    }
    const int64_t instances = set_.instances();
    for (int64_t i = options_.shard.index; i <= instances; i += options_.shard.count) {
      const InstancePlace place = set_.Place(i);
      const GeneratorSettings& seeded = SeedSettings(place);
      for (const Output& output : options_.outputs) {
        // A seed is known ahead only when kept and not picked among candidates.
        if ((!seeded.KeepRandomSeed || !options_.requirements.empty()) &&
            NameHoldsSeed(output.pattern, instances))
          continue;
        const std::string name =
            ExpandOutputName(output.pattern, {place, seeded.RandomSeed, instances});
        if (const std::string clash = guard.Clash(name); !clash.empty()) {
          Error(clash + "; nothing written");
          return kUsageError;
        }
        if (const int error = guard.FolderError(name)) {
          Error("cannot write " + Quoted(name) + ": " + std::strerror(error) + "; nothing written");
          return kExportFailed;
        }
      }
    }
    return 0;
  }

  // The rows of a resumed set that stay: those of this set and shard whose files all exist.
  // A row of another set refuses the resumption, naming the first difference.
  int KeptRows(const Manifest& manifest, std::unordered_map<int64_t, const ManifestRecord*>& kept) {
    const int64_t instances = set_.instances();
    const auto refuse = [&](const std::string& difference) {
      Error("--resume: " + Quoted(manifest.path()) +
            " is the manifest of another set: " + difference);
      return kUsageError;
    };
    const std::vector<std::string> header = ManifestHeader();
    const auto columnOf = [&](const char* name) {
      return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t seedColumn = columnOf("seed");
    const size_t rejectedColumn = columnOf("rejected");
    for (const ManifestRecord& record : manifest.previousRows()) {
      const std::vector<std::string>& fields = record.fields;
      int64_t i = 0;
      int32_t seed = 0;
      if (fields.size() != header.size() || !ParseWhole(fields[0], i) ||
          !ParseWhole(fields[seedColumn], seed))
        return refuse("a row is not one of this tool's: " + record.text.substr(0, 80));
      const std::string at = "instance " + fields[0] + ": ";
      if (i < 1 || i > instances)
        return refuse(at + "the set has " + std::to_string(instances) + " instances");
      if ((i - 1) % options_.shard.count != options_.shard.index - 1)
        return refuse(at + "not made by shard " + std::to_string(options_.shard.index) + "/" +
                      std::to_string(options_.shard.count));
      const InstancePlace place = set_.Place(i);
      // A kept seed is that of the candidate the row says was kept, and its figures must meet
      // the requirements of this set.
      int32_t rejected = 0;
      if (!options_.requirements.empty()) {
        if (!ParseWhole(fields[rejectedColumn], rejected) || rejected < 0 || rejected >= Tries())
          return refuse(at + "rejected is " + Quoted(fields[rejectedColumn]) + ", not 0 to " +
                        std::to_string(Tries() - 1) + " (--tries)");
        if (const Requirement* failed =
                FirstFailed(options_.requirements, FiguresFromRow(header, fields)))
          return refuse(at + "it fails \"" + failed->text + "\"");
      }
      PrepareInstance(place, rejected);
      GeneratorSettings madeFrom = model_->settings;
      // A clock seed is whatever the clock gave; a kept one must be the set's.
      if (!madeFrom.KeepRandomSeed) madeFrom.RandomSeed = seed;
      std::vector<std::string> files;
      for (const Output& output : options_.outputs)
        files.push_back(ExpandOutputName(output.pattern, {place, madeFrom.RandomSeed, instances}));
      const std::string difference =
          ManifestRowDifference(fields, ManifestColumns({place, madeFrom, model_->distribution,
                                                         options_.newWeights, files, instanceKeys_},
                                                        nullptr));
      if (!difference.empty()) return refuse(at + difference);
      if (!kept.emplace(i, &record).second) return refuse(at + "it has two rows");
      for (const std::string& file : files) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) {
          kept.erase(i);
          break;
        }
      }
    }
    return 0;
  }

  // What a second stop signal, which ends the process at once, says is not written.
  // at: the first instance not finished; settings: its seed settings.
  void NoteWhatAStopLeaves(int64_t at, const GeneratorSettings& settings) {
    const int64_t instances = set_.instances();
    std::string text;
    for (const Output& output : options_.outputs) {
      if (!text.empty()) text += ", ";
      const bool seedKnown = settings.KeepRandomSeed || !NameHoldsSeed(output.pattern, instances);
      text += Escaped(seedKnown ? ExpandOutputName(output.pattern,
                                                   {set_.Place(at), settings.RandomSeed, instances})
                                : output.pattern);
    }
    if (text.empty()) text = "none named";
    const int64_t further = (instances - at) / options_.shard.count;
    if (!options_.outputs.empty() && further > 0)
      text += "; nor the outputs of " + std::to_string(further) +
              (further == 1 ? " further network" : " further networks");
    SetSecondStopReport(text);
  }

  int RetrieveSettingsFile() {
    int32_t openFilter = 3;
    RetrievalNotes notes;
    commands_->retrievalNotes = &notes;
    try {
      if (RetrieveStartupFile(*commands_, options_.settingsFile, openFilter)) return 0;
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
    const std::string about = Quoted(options_.settingsFile) + ": ";
    for (int k = 1; k <= 2; ++k) {
      if (!status_[k].empty()) Error(about + unindented(status_[k]));
    }
    for (const std::string& line : notes.lines) Error(about + unindented(line));
    if (notes.more) Error(about + "...");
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

  // Outputs that would overwrite the settings file, the manifest or one another: before the
  // first instance with the names known by then (a clock seed is not), and before each
  // instance's files are written with every name.
  int RefuseClashingOutputs(const InstancePlace& place, bool made) {
    if (!made) PrepareInstance(place);
    const bool seedKnown =
        made || (model_->settings.KeepRandomSeed && options_.requirements.empty());
    std::vector<std::string> names;
    for (const Output& output : options_.outputs) {
      if (seedKnown || !NameHoldsSeed(output.pattern, set_.instances()))
        names.push_back(ExpandOutputName(output.pattern,
                                         {place, model_->settings.RandomSeed, set_.instances()}));
    }
    if (!options_.summary.empty()) names.push_back(options_.summary);
    // Alone and not there yet, a name can be neither the settings file nor the manifest (both
    // exist by now): one look at it instead of the full comparison for every instance.
    struct stat info {};
    if (made && names.size() == 1 && ::stat(names[0].c_str(), &info) != 0 && errno == ENOENT)
      return 0;
    std::string clash = FindOutputClash(options_.settingsFile, names);
    if (!options_.manifest.empty() && clash.empty()) {
      NameGuard guard;
      guard.Keep("the manifest", options_.manifest);
      for (size_t k = 0; k < names.size() && clash.empty(); ++k) clash = guard.Clash(names[k]);
    }
    for (size_t k = 0; k < options_.outputs.size() && clash.empty() && !made; ++k) {
      for (size_t j = 0; j < k && clash.empty(); ++j) {
        if (options_.outputs[j].pattern == options_.outputs[k].pattern)
          clash = "\"-o " + options_.outputs[k].pattern + "\" is given twice";
      }
    }
    if (clash.empty()) return 0;
    // Once networks are made, earlier instances may have written theirs.
    Say(clash + (made && set_.instances() > 1
                     ? "; instance " + std::to_string(place.instance) + " not written"
                     : "; nothing written"));
    return kUsageError;
  }

  // The one line of a run that a signal stopped: which outputs are missing.
  int Stopped() {
    if (instance_ == 0) return StoppedAt(0, nullptr, 0, 0);
    return StoppedAt(instance_, &written_, model_->settings.RandomSeed, 0);
  }

  // at: the instance cut short, 0 before the first (whose names may not be known yet); written:
  // its outputs written, seed: that of its names; madeBeyond: instances after it whose files
  // are written all the same.
  int StoppedAt(int64_t at, const std::vector<bool>* written, int32_t seed, int64_t madeBeyond) {
    const int signal = StopSignal();
    const int64_t instances = set_.instances();
    std::string missing;
    for (size_t k = 0; k < options_.outputs.size(); ++k) {
      if (written != nullptr && k < written->size() && (*written)[k]) continue;
      if (!missing.empty()) missing += ", ";
      missing += at == 0 ? options_.outputs[k].pattern
                         : ExpandOutputName(options_.outputs[k].pattern,
                                            {set_.Place(at), seed, instances});
    }
    if (missing.empty()) missing = options_.outputs.empty() ? "none named" : "none";
    std::string text =
        std::string("stopped by ") + SignalName(signal) + "; not written: " + missing;
    const int64_t from = at == 0 ? options_.shard.index : at;
    const int64_t further =
        (from > instances ? 0 : (instances - from) / options_.shard.count) - madeBeyond;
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
    ShowProgress(*run_);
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
  // applied as retrieval applies them (the set keys beside them), then the seed of its
  // candidate.
  void PrepareInstance(const InstancePlace& place, int32_t candidate = 0) {
    ModelState& model = *model_;
    if (set_.lists().empty()) {
      model.settings = base_.settings;
    } else if (place.cell == preparedCell_) {
      // The replicates of a cell share all but the seed, and runs leave the distribution as
      // they found it: only the settings a run changed are put back.
      model.settings = cellSettings_;
    } else {
      model.settings = base_.settings;
      model.distribution = base_.distribution;
      boxes_ = base_.boxes;
      instanceKeys_ = {};
      for (size_t k = 0; k < set_.lists().size(); ++k) {
        const std::string& key = set_.lists()[k].key;
        if (IsSetKey(key))
          ApplySetKey(instanceKeys_, key, set_.Value(place.cell, k));
        else
          ApplySetting(model, dictionary_, key, set_.Value(place.cell, k));
      }
      if (instanceKeys_.densityGiven())
        model.settings.NumberOfEdges =
            RelationsForDensity(instanceKeys_, model.settings.NumberOfNodes);
      ShapeAppliedDistribution(model.distribution);
      // As the settings window would leave them ("Connected For Sure" off takes "Single
      // Critical Path" off, ...), so that the files say what was made.
      ShowSettingsOnBoxes(boxes_, model.settings);
      cellSettings_ = model.settings;
      preparedCell_ = place.cell;
    }
    ApplyCandidateSeed(model.settings, options_.seed, place, set_.instances(), set_.count(),
                       candidate);
  }

  int32_t Tries() const {
    if (options_.requirements.empty()) return 1;
    return options_.tries != 0 ? options_.tries : kDefaultTries;
  }

  // The figures the manifest, the summary and the requirements read, and the resources the
  // .sch files and the manifest take; nothing when none of them is asked for.
  void MeasureInstance() {
    const ModelState& model = *model_;
    const auto seed = static_cast<uint32_t>(model.settings.RandomSeed);
    resources_ = {};
    if (instanceKeys_.resources.resources > 0)
      resources_ = AssignResources(model, instanceKeys_.resources, seed);
    if (options_.manifest.empty() && options_.summary.empty() && options_.requirements.empty())
      return;
    MeasureOptions measureOptions;
    measureOptions.exactOrderStrength = options_.osExact;
    measureOptions.seed = seed;
    measureOptions.abortRequested = [] { return StopSignal() != 0; };
    // A small network is measured beside the writing of its files, unless a requirement must
    // judge it first; a large one uses both cores by itself.
    if (options_.requirements.empty() && !HelperThreadPays(model.E()) && !inlineMeasures_) {
      if (!measureWorker_) measureWorker_ = std::make_unique<MeasureWorker>();
      measureWorker_->Start(model.store, model.N(), std::move(measureOptions));
      measuresPending_ = true;
      return;
    }
    const NetworkMeasures measures = MeasureNetwork(model.store, model.N(), measureOptions);
    figures_ = FiguresOf(model, measures, DrawnResources());
  }

  // The figures of measures still under way; before the network changes, or to drop them.
  void SettleMeasures() {
    if (!measuresPending_) return;
    measuresPending_ = false;
    figures_ = FiguresOf(*model_, measureWorker_->Wait(), DrawnResources());
  }

  const ResourceAssignment* DrawnResources() const {
    return resources_.resources > 0 ? &resources_ : nullptr;
  }

  // The base settings with an instance's own seed settings, applied by retrieval's rule, and
  // its seed: what decides the names of its files before it is made. Valid until the next call.
  const GeneratorSettings& SeedSettings(const InstancePlace& place) {
    if (!seedScratch_) seedScratch_ = std::make_unique<ModelState>(1);
    ModelState& scratch = *seedScratch_;
    scratch.settings = base_.settings;
    for (size_t k = 0; k < set_.lists().size(); ++k) {
      const std::string& key = set_.lists()[k].key;
      if (key == "RandomSeed" || key == "KeepRandomSeed")
        ApplySetting(scratch, seedDictionary_, key, set_.Value(place.cell, k));
    }
    ApplyInstanceSeed(scratch.settings, options_.seed, place);
    return scratch.settings;
  }

  // Names are known before the set runs wherever the seeds are; two instances must not share
  // one. Only the cells' own seed settings matter here, applied by retrieval's rule.
  std::string NameClash() {
    std::vector<std::string> patterns;
    for (const Output& output : options_.outputs) patterns.push_back(output.pattern);
    auto keptSeed = [&](const InstancePlace& place) -> std::optional<int32_t> {
      const GeneratorSettings& seeded = SeedSettings(place);
      // Requirements pick the seed among candidates: distinct from every other, as a clock
      // seed is taken to be.
      if (!seeded.KeepRandomSeed || !options_.requirements.empty()) return std::nullopt;
      return seeded.RandomSeed;
    };
    return NameClashError(set_, patterns, options_.seed, keptSeed);
  }

  void MakeNetwork() {
    stage_ = Stage::Generation;
    GenerateRun(*run_);
    stage_ = Stage::NewWeights;
    for (int32_t w = 0; w < options_.newWeights && !StopSignal(); ++w) {
      NewWeightSetByKey(*run_);
    }
    stage_ = Stage::None;
  }

  // The files of one instance at the same time; their messages in the order of the outputs.
  // written receives the names of those written.
  bool WriteOutputs(const NameFields& fields, std::vector<std::string>& written) {
    std::vector<ExportRequest> requests;
    for (const Output& output : options_.outputs)
      requests.push_back(
          {ExpandOutputName(output.pattern, fields), output.filter, DrawnResources()});
    const std::vector<ExportResult> results = ExportFiles(
        *commands_, requests, [this] { return StopSignal(); },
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
            Say(Quoted(name) + ": " + kMfwRefusal);
            allWritten = false;
            break;
          case ExportOutcome::NotWritten:
          case ExportOutcome::Unavailable:
            Say(Quoted(name) + ": not written, no finished network");
            allWritten = false;
            break;
        }
      } catch (const FileInterrupted&) {
        allWritten = false;  // the stop line names it
      } catch (const FileError& e) {
        Say(std::string("cannot write ") + e.what());
        allWritten = false;
      } catch (const std::bad_alloc&) {
        Say("cannot write \"" + name + "\": not enough memory");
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
  std::unique_ptr<RunContext> run_;
  std::unique_ptr<CommandContext> commands_;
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
  std::unique_ptr<ModelState> seedScratch_;  // for SeedSettings
  // Last: it reads model_'s store, so it must end before the model.
  std::unique_ptr<MeasureWorker> measureWorker_;
  bool measuresPending_ = false;
  ProjectDictionary seedDictionary_;
  int64_t instance_ = 0;       // the instance being made; 0 before the first
  std::vector<bool> written_;  // its outputs written so far
  SetKeyValues instanceKeys_;  // the set keys' values of its cell
  int64_t preparedCell_ = 0;   // the cell whose settings, distribution and boxes are in place
  GeneratorSettings cellSettings_;
  ResourceAssignment resources_;  // none when K = 0
  InstanceFigures figures_;
  std::optional<SetSummary> summary_;
  Manifest* manifest_ = nullptr;
  int exitCode_ = kDone;
  std::vector<int64_t> withoutCandidate_;  // instances that no candidate of met the requirements
  bool lanesRan_ = false;                  // the instances are made two at a time
  bool inlineMeasures_ = false;            // measured by the thread that made them
  std::vector<std::string>* messages_ = nullptr;  // where Say puts them; printed when null
};

}  // namespace

}  // namespace veskgen::batch

namespace {

// Memory that runs out where no handler is (a constructor before main, a helper thread) still
// ends in the message and exit status of any other shortage.
[[noreturn]] void OnTerminate() {
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      static constexpr char kText[] = "veskgen-batch: not enough memory\n";
      [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
      ::_exit(1);
    } catch (...) {
    }
  }
  std::abort();
}

struct TerminateHandler {
  TerminateHandler() { std::set_terminate(OnTerminate); }
};
// Before the other constructors of the program.
[[gnu::init_priority(101)]] TerminateHandler terminateHandler;

int Run(int argc, char** argv) {
  using namespace veskgen::batch;
  BatchOptions options;
  const std::string usageError = ParseBatchArguments(argc, argv, options);
  if (!usageError.empty()) {
    Error(usageError);
    std::fputs("Try 'veskgen-batch --help'.\n", stderr);
    return 2;
  }
  if (options.help || options.version) {
    if (options.help)
      std::fputs(kUsage, stdout);
    else
      std::printf("veskgen-batch %s (%s)\n", veskgen::kVersionText, veskgen::SourceRevision());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      Error(std::string(options.help ? "cannot write the usage text: "
                                     : "cannot write the version: ") +
            std::strerror(errno));
      return 1;
    }
    return 0;
  }
  if (options.describe) {
    switch (DescribeFiles(options.describeFiles, {options.osExact, options.seed}, stdout, stderr)) {
      case DescribeOutcome::Described:
        return 0;
      case DescribeOutcome::Malformed:
        return 2;
      case DescribeOutcome::Unwritable:
        Error(std::string("cannot write the description: ") + std::strerror(errno));
        return 1;
      case DescribeOutcome::Stopped:
        Error(std::string("stopped by ") + SignalName(StopSignal()));
        return ExitStatusOfSignal(StopSignal());
    }
  }
  Batch batch(options);
  try {
    return batch.Main();
  } catch (const std::bad_alloc&) {
    return batch.OutOfMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace veskgen::batch;
  // First of all, so that a signal counts from the first instant.
  InstallSignalHandlers();
  KeepStandardDescriptorsTaken();
  std::setlocale(LC_TIME, "");
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("veskgen-batch: not enough memory\n", stderr);
    return 1;
  }
}
