#include "app/RunDriver.h"

#include <algorithm>

#include "base/Rounding.h"
#include "model/Clock.h"
#include "model/Generator.h"
#include "model/NetworkStatistics.h"
#include "model/NodeNames.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"

namespace veskgen {

namespace {

template <typename Hook, typename... Args>
void Call(const Hook& hook, Args... args) {
  if (hook) hook(args...);
}

void AppendTwoDigits(std::string& text, int64_t value) {
  if (value < 10) text += '0';
  text += std::to_string(value);
}

// Tenths of a percent as "a.b", within 0.0 and 100.0. The generation's progress counts its
// relations against what it will make: the relations asked for, and with the spanning
// structure at least one per node joined. Pair and closing relations can take a small network
// past that, and an abort ends below it.
std::string PercentText(const ModelState& s, bool potentialPhase) {
  double done;
  double whole;
  if (potentialPhase) {
    done = static_cast<double>(s.potentials.passCounter) + 1.0;
    whole = static_cast<double>(s.result.BanditCount) + 1.0;
  } else {
    done = s.result.RelationCount;
    whole = s.settings.NumberOfEdges;
    if (s.settings.ConnectedForSure)
      whole = std::max(whole, static_cast<double>(s.settings.NumberOfNodes) - 1.0);
  }
  // The settings never allow a zero whole; a zero here would make the rounding undefined.
  const int64_t a =
      whole <= 0 ? 0 : std::clamp<int64_t>(RoundHalfEven(done / whole * 1000.0), 0, 1000);
  return std::to_string(a / 10) + "." + std::to_string(a % 10);
}

void ShowAbortMessage(RunContext& run) {
  run.status.Show(1, "Task aborted at " + FormatClock(run.model) + ", at about " +
                         PercentText(run.model, false) + " % of generating spanning tree");
  for (int k = 2; k <= 4; ++k) run.status.Show(k, "");
  run.model.PumpMessages();
}

// The opening of every run: focus and inputs off, report cleared, the first status line.
void BeginRun(RunContext& run) {
  ModelState& s = run.model;
  Call(run.hooks.takeFocus);
  Call(run.hooks.setInputsEnabled, false);
  s.report.Clear();
  run.status.Show(1,
                  s.settings.ConnectedForSure ? "Generating spanning tree ..." : "Processing ... ");
  for (int k = 2; k <= 6; ++k) run.status.Show(k, s.report.lines[k]);
  s.PumpMessages();
  Call(run.hooks.redrawTable, TableParts::FramePanels);
}

void RecordMadeWith(ModelState& s, const GeneratorSettings& settings) {
  s.madeWith = MadeWith{settings, s.distribution.Kind, s.distribution.P1, s.distribution.P2};
}

// For a new weight set on the network on show: what its network was made with, and the
// weights' own settings as they stand. The stages read s.settings; the inputs are off during
// the run, so nothing else can change them meanwhile.
class NewWeightSetSettings {
 public:
  explicit NewWeightSetSettings(ModelState& s) : s_(s), live_(s.settings) {
    if (!s.madeWith) return;
    GeneratorSettings drawn = s.madeWith->settings;
    drawn.RangeOfWeight = live_.RangeOfWeight;
    drawn.Tightening = live_.Tightening;
    RecordMadeWith(s, drawn);
    s.settings = drawn;
  }
  ~NewWeightSetSettings() { s_.settings = live_; }
  NewWeightSetSettings(const NewWeightSetSettings&) = delete;
  NewWeightSetSettings& operator=(const NewWeightSetSettings&) = delete;

 private:
  ModelState& s_;
  GeneratorSettings live_;
};

// Weights, potentials, and unless left for later report and statistics on the network on show.
void Compute(ModelState& s, ViewFlags& views, bool reseed, bool figures) {
  AssignWeights(s, reseed);
  ComputeTimePotentials(s);
  if (s.projectEnd() == 0) views.filtersOn = false;
  if (figures) ComputeRunFigures(s);
}

// ... then every view. A new weight set draws with the weights' settings and the distribution
// as they stand, on a network that keeps what it was made with.
void ComputeAndShow(RunContext& run, bool reseed) {
  ModelState& s = run.model;
  run.status.Show(1, "Creating random graph finished at: " + FormatClock(s));
  run.status.Show(2, "Calculating time potentials ... ( Press any key to abort )");
  // Line 3 is the potential phase's clock from here on; the generation's progression there
  // would stand until the calculation's first tick.
  run.status.Show(3, "Elapsed time: " + FormatClock(s));
  s.PumpMessages();
  const bool figures = !run.figuresLater;
  if (reseed) {
    Compute(s, run.views, reseed, figures);
  } else {
    const NewWeightSetSettings settings(s);
    Compute(s, run.views, reseed, figures);
  }
  Call(run.hooks.drawActualWeightsDiagram);
  if (figures) {
    for (int k = 1; k <= 6; ++k) run.status.Show(k, s.report.lines[k]);
  }
  ShowSettingsOnBoxes(run.boxes, s.settings);
  Call(run.hooks.showSettingsInputs);
  Call(run.hooks.scrollTableHome);
  Call(run.hooks.redrawTable, TableParts::All);
  Call(run.hooks.drawFrequencyDiagram);
}

// The close of every run: the export buttons show exactly when a network exists (which also
// covers a finished computation), inputs back on, captions refreshed.
void EndRun(RunContext& run) {
  Call(run.hooks.setExportVisible, run.model.result.TrialCount > 0);
  Call(run.hooks.setInputsEnabled, true);
  Call(run.hooks.refreshCaptions);
  Call(run.hooks.drawGraphIfVisible);
}

// Marks the run in progress for its whole length. A key pending when it ends came too late
// for any phase, and one pending when it starts belongs to no run of this one.
class InProgress {
 public:
  explicit InProgress(RunContext& run) : run_(run) {
    run_.inProgress = true;
    run_.model.flags.abortPending = false;
  }
  ~InProgress() {
    run_.inProgress = false;
    run_.model.flags.abortPending = false;
  }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;

 private:
  RunContext& run_;
};

}  // namespace

void GenerateRun(RunContext& run) {
  if (run.inProgress) return;
  const InProgress guard(run);
  ModelState& s = run.model;
  // The figures and weights of the network being replaced go with it: the panel is erased when
  // the run starts, the diagram of its weights when an abort leaves no weights to show.
  s.statistics.statisticsValid = false;
  s.histogram.bins.fill(0);
  s.histogram.scale = 100;
  BeginRun(run);
  const int32_t relations = GenerateNetwork(s);
  if (s.flags.abortRequested) {
    RecordMadeWith(s, s.settings);
    // The panels as they stand after the abort: the statistics panel says why it is empty.
    Call(run.hooks.redrawTable, TableParts::FramePanels);
    Call(run.hooks.drawActualWeightsDiagram);
    ShowAbortMessage(run);
  } else {
    s.settings.NumberOfEdges = relations;
    s.result.WeightSetNumber = 1;
    RecordMadeWith(s, s.settings);
    ComputeAndShow(run, true);
  }
  EndRun(run);
}

void NewWeightSetRun(RunContext& run) {
  ModelState& s = run.model;
  if (run.inProgress || s.E() <= 1) return;
  const InProgress guard(run);
  BeginRun(run);
  // An aborted calculation leaves abortRequested set until the next Generate.
  if (s.flags.abortRequested)
    ShowAbortMessage(run);
  else
    ComputeAndShow(run, false);
  EndRun(run);
}

void NewWeightSetByKey(RunContext& run) {
  if (run.inProgress) return;
  NewWeightSetRun(run);
  run.model.result.WeightSetNumber += 1;
}

std::string FormatClockMs(int64_t elapsedMs) {
  const int64_t e = elapsedMs < 0 ? -elapsedMs : elapsedMs;
  const int64_t secondsTotal = e / 1000;
  const int64_t minutesTotal = secondsTotal / 60;
  std::string text;
  AppendTwoDigits(text, minutesTotal / 60);
  text += ':';
  AppendTwoDigits(text, minutesTotal % 60);
  text += ':';
  AppendTwoDigits(text, secondsTotal % 60);
  return text;
}

std::string FormatClock(const ModelState& model) {
  return FormatClockMs(ElapsedMs(model.result.StartTime, NowDays()));
}

void ShowProgress(RunContext& run) {
  ModelState& s = run.model;
  const bool potentialPhase = s.flags.potentialsPhase;
  const std::string percent = PercentText(s, potentialPhase);
  run.status.Show(potentialPhase ? 3 : 2, "Elapsed time: " + FormatClock(s));
  if (!potentialPhase) {
    run.status.Show(3, "Progression:  " + percent + " %");
  } else if (s.result.BanditCount > 0) {
    run.status.Show(4, "Progression:   " + Grouped(s.potentials.passCounter) + " / " +
                           Grouped(s.result.BanditCount) + "   " + percent + " %");
  } else {
    run.status.Show(4, "Progression:  " + percent + " %");
  }
  s.PumpMessages();
}

bool RequestAbortByKey(RunFlags& flags) {
  if (!flags.running) return false;
  flags.abortRequested = true;
  if (flags.generationStarted && !flags.generationFinished && !flags.generationAborted)
    flags.generationAborted = true;
  if (flags.potentialsStarted && !flags.potentialsFinished && !flags.potentialsAborted)
    flags.potentialsAborted = true;
  return true;
}

bool RequestAbortByKey(RunContext& run) {
  if (RequestAbortByKey(run.model.flags)) return true;
  if (!run.inProgress) return false;
  run.model.flags.abortPending = true;
  return true;
}

}  // namespace veskgen
