#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "model/Clock.h"
#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

constexpr double kMsPerDay = 86'400'000.0;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A small generated network with a kept seed, a driver context and a log of every hook.
class RunDriverTest : public ::testing::Test {
 protected:
  RunDriverTest() : model(1'000), run{model, views, status, boxes, {}} {
    ResetToDefaults(model);
    model.settings.NumberOfNodes = 200;
    model.settings.NumberOfEdges = 400;
    model.settings.KeepRandomSeed = true;
    model.settings.RandomSeed = 12'345;
  }

  void RecordHooks() {
    FrontEndHooks& h = run.hooks;
    h.takeFocus = [this] { log.push_back("focus"); };
    h.setInputsEnabled = [this](bool on) { log.push_back(on ? "inputs on" : "inputs off"); };
    h.redrawTable = [this](TableParts parts) {
      log.push_back("table " + std::to_string(static_cast<int32_t>(parts)));
    };
    h.scrollTableHome = [this] { log.push_back("home"); };
    h.drawActualWeightsDiagram = [this] { log.push_back("actual"); };
    h.drawFrequencyDiagram = [this] { log.push_back("frequency"); };
    h.showSettingsInputs = [this] { log.push_back("settings"); };
    h.setExportVisible = [this](bool on) { log.push_back(on ? "export on" : "export off"); };
    h.refreshCaptions = [this] { log.push_back("captions"); };
    h.drawGraphIfVisible = [this] { log.push_back("graph"); };
  }

  // Keys pressed while a condition holds, as the key-down hook would see them in the pump.
  void PressKeyWhen(std::function<bool(const RunFlags&)> when) {
    model.PumpMessages.Install([this, when] {
      ++pumps;
      if (when(model.flags)) RequestAbortByKey(run);
    });
  }

  ModelState model;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  RunContext run;
  std::vector<std::string> log;
  int pumps = 0;
};

TEST(FormatClock, HoursMinutesSeconds) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "00:00:00"}, Case{999, "00:00:00"}, Case{3'000, "00:00:03"},
        Case{59'999, "00:00:59"}, Case{3'599'000, "00:59:59"}, Case{3'725'000, "01:02:05"},
        Case{360'000'000, "100:00:00"}, Case{-3'000, "00:00:03"}})
    EXPECT_EQ(FormatClockMs(c.ms), c.text) << c.ms;
}

TEST(FormatClock, MeasuresFromStartTime) {
  ModelState s(10);
  s.result.StartTime = NowDays() - 3'725'500 / kMsPerDay;
  EXPECT_EQ(FormatClock(s), "01:02:05");
}

TEST(RequestAbortByKey, MarksOnlyThePhaseInProgress) {
  struct Case {
    const char* name;
    RunFlags before;
    bool acts, generationAborted, potentialsAborted;
  };
  RunFlags idle;
  RunFlags generating;
  generating.running = generating.generationStarted = true;
  RunFlags calculating;
  calculating.running = calculating.generationStarted = calculating.generationFinished = true;
  calculating.potentialsPhase = calculating.potentialsStarted = true;
  RunFlags doneAndRunningAgain = calculating;  // a new weight set after a finished calculation
  doneAndRunningAgain.potentialsFinished = true;
  for (const Case& c :
       {Case{"idle", idle, false, false, false}, Case{"generating", generating, true, true, false},
        Case{"calculating", calculating, true, false, true},
        Case{"finished before", doneAndRunningAgain, true, false, false}}) {
    RunFlags flags = c.before;
    EXPECT_EQ(RequestAbortByKey(flags), c.acts) << c.name;
    EXPECT_EQ(flags.abortRequested, c.acts) << c.name;
    EXPECT_EQ(flags.generationAborted, c.generationAborted) << c.name;
    EXPECT_EQ(flags.potentialsAborted, c.potentialsAborted) << c.name;
    EXPECT_EQ(flags.running, c.before.running) << c.name;
  }
}

// The generation's percentage counts its relations against what it will make: those asked
// for, and with the spanning structure at least N - 1. It stays within 0.0 and 100.0 even when
// pair and closing relations take a small network past both.
TEST_F(RunDriverTest, ProgressWhileGenerating) {
  model.flags.running = true;
  model.result.StartTime = NowDays() - 3'500 / kMsPerDay;
  struct Case {
    bool connected;
    int32_t nodes, edges, relations;
    const char* progression;
  };
  for (const Case& c : {
           Case{true, 200, 400, 50, "Progression:  12.5 %"},
           Case{false, 200, 400, 50, "Progression:  12.5 %"},
           Case{true, 200, 400, 400, "Progression:  100.0 %"},
           // 1 / 2000 = 0.5 per mille rounds to the even 0, 3 / 2000 to 2.
           Case{true, 2'001, 400, 1, "Progression:  0.0 %"},
           Case{true, 2'001, 400, 3, "Progression:  0.2 %"},
           // 2,000,000 nodes, 10,000,000 relations: the spanning structure is a fifth of it.
           Case{true, 2'000'000, 10'000'000, 1'999'999, "Progression:  20.0 %"},
           Case{true, 2'000'000, 10'000'000, 9'928'000, "Progression:  99.3 %"},
           Case{true, 2'000'000, 10'000'000, 10'000'000, "Progression:  100.0 %"},
           // Fewer relations asked than the spanning structure makes, pairs beyond both.
           Case{true, 1'000, 10, 999, "Progression:  100.0 %"},
           Case{true, 1'000, 10, 1'400, "Progression:  100.0 %"},
           Case{false, 1'000, 10, 500, "Progression:  100.0 %"},
       }) {
    model.settings.ConnectedForSure = c.connected;
    model.settings.NumberOfNodes = c.nodes;
    model.settings.NumberOfEdges = c.edges;
    model.result.RelationCount = c.relations;
    ShowProgress(run);
    EXPECT_EQ(status[2], "Elapsed time: 00:00:03");
    EXPECT_EQ(status[3], c.progression) << c.nodes << " " << c.edges << " " << c.relations;
    EXPECT_EQ(status[4], "");
  }
}

TEST_F(RunDriverTest, ProgressWhileCalculating) {
  model.flags.running = model.flags.potentialsPhase = true;
  model.result.StartTime = NowDays() - 61'500 / kMsPerDay;
  status.Show(2, "kept");
  model.potentials.passCounter = 2;
  model.result.BanditCount = 7;
  ShowProgress(run);
  EXPECT_EQ(status[2], "kept");
  EXPECT_EQ(status[3], "Elapsed time: 00:01:01");
  EXPECT_EQ(status[4], "Progression:   2 / 7   37.5 %");  // 3 / 8
  model.potentials.passCounter = 1'234;
  model.result.BanditCount = 4'999;
  ShowProgress(run);
  EXPECT_EQ(status[4], "Progression:   1.234 / 4.999   24.7 %");
  model.potentials.passCounter = 0;
  model.result.BanditCount = 0;
  ShowProgress(run);
  EXPECT_EQ(status[4], "Progression:  100.0 %");
}

TEST_F(RunDriverTest, ProgressPumpsOnce) {
  PressKeyWhen([](const RunFlags&) { return false; });
  model.flags.running = true;
  ShowProgress(run);
  EXPECT_EQ(pumps, 1);
}

TEST_F(RunDriverTest, GenerateRunShowsTheReportAndRefreshesInOrder) {
  RecordHooks();
  views.filtersOn = true;
  std::vector<std::string> seen;
  status.onChange = [&](int k) {
    if (k == 1) seen.push_back(status[1]);
  };
  PressKeyWhen([](const RunFlags&) { return false; });
  GenerateRun(run);

  const auto& lines = model.report.lines;
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(status[k], lines[k]) << k;
  EXPECT_TRUE(StartsWith(lines[1], "200 nodes; "));
  EXPECT_NE(lines[4].find("; TPMax: "), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(model.settings.NumberOfEdges, model.result.RelationCount);
  EXPECT_EQ(model.result.WeightSetNumber, 1);
  EXPECT_TRUE(model.statistics.statisticsValid);
  EXPECT_TRUE(model.TableAvailable());
  EXPECT_TRUE(views.filtersOn);  // projectEnd > 0 keeps the filters
  EXPECT_GT(model.projectEnd(), 0);

  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Generating spanning tree ...");
  EXPECT_TRUE(StartsWith(seen[1], "Creating random graph finished at: 00:00:0")) << seen[1];
  EXPECT_EQ(seen.back(), lines[1]);
  const std::vector<std::string> expected = {"focus",     "inputs off", "table 1",  "actual",
                                             "settings",  "home",       "table 31", "frequency",
                                             "export on", "inputs on",  "captions", "graph"};
  EXPECT_EQ(log, expected);
  EXPECT_GE(pumps, 3);  // the two status updates and every sweep
}

// A key or click handled in a run's first message pump, before the generator sets `running`,
// finds the previous network still on show; a run it asks for must not start inside the run.
TEST_F(RunDriverTest, NoRunStartsInsideARun) {
  GenerateRun(run);
  ASSERT_TRUE(model.TableAvailable());
  RecordHooks();
  int32_t inner = 0;
  model.PumpMessages.Install([&] {
    if (inner++ > 0) return;
    NewWeightSetByKey(run);
    NewWeightSetRun(run);
    GenerateRun(run);
  });
  GenerateRun(run);
  EXPECT_EQ(model.result.WeightSetNumber, 1);
  const std::vector<std::string> expected = {"focus",     "inputs off", "table 1",  "actual",
                                             "settings",  "home",       "table 31", "frequency",
                                             "export on", "inputs on",  "captions", "graph"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(run.inProgress);

  // Once the run is over, the next one starts as usual.
  log.clear();
  NewWeightSetByKey(run);
  EXPECT_EQ(model.result.WeightSetNumber, 2);
  EXPECT_EQ(log.back(), "graph");
}

TEST_F(RunDriverTest, HooksDoNotChangeTheRun) {
  GenerateRun(run);
  const std::array<std::string, 7> bare = model.report.lines;
  const NetworkStatistics bareStatistics = model.statistics;

  ModelState other(1'000);
  ResetToDefaults(other);
  other.settings = model.settings;
  other.settings.NumberOfEdges = 400;
  ViewFlags otherViews;
  StatusLines otherStatus;
  SettingBoxes otherBoxes;
  RunContext withHooks{other, otherViews, otherStatus, otherBoxes, {}};
  int calls = 0;
  withHooks.hooks.showSettingsInputs = [&] { ++calls; };
  withHooks.hooks.redrawTable = [&](TableParts) { ++calls; };
  GenerateRun(withHooks);

  EXPECT_EQ(calls, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(other.report.lines[k], bare[k]);
  // Line 4 starts with the runtime, which differs from run to run.
  const auto trials = [](const std::string& line) { return line.substr(line.find("[msec]")); };
  EXPECT_EQ(trials(other.report.lines[4]), trials(bare[4]));
  EXPECT_EQ(other.statistics.criticalNodes, bareStatistics.criticalNodes);
  EXPECT_EQ(other.statistics.maxSlack, bareStatistics.maxSlack);
}

TEST_F(RunDriverTest, KeyDuringPotentialsAbortsTheCalculation) {
  RecordHooks();
  views.filtersOn = true;
  PressKeyWhen([](const RunFlags& f) { return f.potentialsPhase; });
  GenerateRun(run);

  EXPECT_TRUE(model.flags.abortRequested);
  EXPECT_TRUE(model.flags.potentialsAborted);
  EXPECT_FALSE(model.flags.generationAborted);
  EXPECT_EQ(model.maxEarly(), 0);
  EXPECT_EQ(model.projectEnd(), 0);
  EXPECT_FALSE(views.filtersOn);  // projectEnd 0 switches the filters off
  const std::string tail = "; Calc.aborted at " + Grouped(model.potentials.potentialPasses) + "/" +
                           Grouped(model.result.BanditCount);
  EXPECT_TRUE(EndsWith(model.report.lines[4], tail)) << model.report.lines[4];
  EXPECT_EQ(status[4], model.report.lines[4]);
  // The calculation found no loop before the key; a backward relation only makes one possible.
  ASSERT_TRUE(model.result.HasBackwardRelation);
  EXPECT_TRUE(StartsWith(model.report.lines[2], "Pos.loop not checked; ")) << model.report.lines[2];
  EXPECT_EQ(status[2], model.report.lines[2]);
  EXPECT_EQ(model.statistics.criticalNodes, -1);
  // Est F.Size and Export still appear: the network exists.
  EXPECT_EQ(log[log.size() - 4], "export on");
  EXPECT_EQ(log[log.size() - 3], "inputs on");

  // A new weight set now stops at the abort message and computes nothing.
  std::vector<WeightEntry> weights(model.store.Weights.begin(), model.store.Weights.begin() + 201);
  log.clear();
  status.Show(5, "five");
  NewWeightSetByKey(run);
  EXPECT_TRUE(StartsWith(status[1], "Task aborted at 00:00:0")) << status[1];
  EXPECT_TRUE(EndsWith(status[1], " % of generating spanning tree")) << status[1];
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(status[k], "") << k;
  EXPECT_EQ(0, std::memcmp(weights.data(), model.store.Weights.data(),
                           weights.size() * sizeof(WeightEntry)));
  EXPECT_EQ(model.result.WeightSetNumber, 2);  // the key counts the re-draw all the same
  const std::vector<std::string> expected = {"focus",     "inputs off", "table 1", "export on",
                                             "inputs on", "captions",   "graph"};
  EXPECT_EQ(log, expected);
}

TEST_F(RunDriverTest, KeyDuringGenerationShowsTheAbortMessage) {
  GenerateRun(run);  // a network whose figures must not outlive it
  ASSERT_TRUE(model.statistics.statisticsValid);
  RecordHooks();
  PressKeyWhen([](const RunFlags& f) { return f.generationStarted && !f.generationFinished; });
  const int32_t edgesAsked = model.settings.NumberOfEdges;
  GenerateRun(run);
  // The generator pumps between its phases, so the key reaches the run while it generates.
  ASSERT_TRUE(model.flags.abortRequested);

  EXPECT_TRUE(model.flags.generationAborted);
  EXPECT_FALSE(model.TableAvailable());
  EXPECT_TRUE(StartsWith(status[1], "Task aborted at 00:00:0")) << status[1];
  const std::string percent =
      std::to_string(model.result.RelationCount * 1000 / 400 / 10);  // whole percent part
  EXPECT_NE(status[1].find(", at about " + percent + "."), std::string::npos) << status[1];
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(status[k], "") << k;
  EXPECT_EQ(model.settings.NumberOfEdges, edgesAsked);  // kept after an abort
  // Nothing of the previous network stays on show: no statistics, an empty weights diagram.
  EXPECT_FALSE(model.statistics.statisticsValid);
  EXPECT_TRUE(std::all_of(model.histogram.bins.begin(), model.histogram.bins.end(),
                          [](int32_t bin) { return bin == 0; }));
  // The key came before the first relation: no network, so neither Est F.Size nor Export.
  EXPECT_EQ(model.result.TrialCount, 0);
  const std::vector<std::string> expected = {"focus",     "inputs off", "table 1",
                                             "table 1",   "actual",     "export off",
                                             "inputs on", "captions",   "graph"};
  EXPECT_EQ(log, expected);
}

// The pumps of a run where neither phase runs: the run's first (before the generator starts)
// and the status update between the generation and the potentials. A key there aborts the
// phase that comes next, as one pressed inside it would.
TEST_F(RunDriverTest, KeyBetweenThePhasesAbortsTheNextOne) {
  GenerateRun(run);
  const int32_t bandits = model.result.BanditCount;
  const std::vector<WeightEntry> drawn(model.store.Weights.begin(),
                                       model.store.Weights.begin() + 201);
  struct Case {
    const char* name;
    std::function<bool(const RunFlags&, int32_t pump)> when;
    bool generationAborted;
  };
  const Case cases[] = {
      {"before the generation", [](const RunFlags&, int32_t pump) { return pump == 1; }, true},
      {"after the generation",
       [](const RunFlags& f, int32_t pump) {
         return pump > 1 && f.generationFinished && !f.running && !f.potentialsStarted;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t pump = 0;
    bool pressed = false;
    model.PumpMessages.Install([&] {
      if (!pressed && c.when(model.flags, ++pump)) pressed = RequestAbortByKey(run);
    });
    GenerateRun(run);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(model.flags.abortRequested);
    EXPECT_EQ(model.flags.generationAborted, c.generationAborted);
    EXPECT_FALSE(model.flags.abortPending);
    if (c.generationAborted) {
      EXPECT_TRUE(StartsWith(status[1], "Task aborted at 00:00:0")) << status[1];
      EXPECT_EQ(model.result.TrialCount, 0);  // aborted before its first step
    } else {
      // The network and its weights are complete; the calculation ended before its first sweep.
      EXPECT_TRUE(model.flags.potentialsStarted && model.flags.potentialsAborted);
      EXPECT_EQ(model.maxEarly(), 0);
      EXPECT_EQ(model.result.BanditCount, bandits);
      EXPECT_EQ(0, std::memcmp(drawn.data(), model.store.Weights.data(),
                               drawn.size() * sizeof(WeightEntry)));
      EXPECT_TRUE(EndsWith(status[4], "; Calc.aborted at 0/" + Grouped(bandits))) << status[4];
    }
  }

  // A new weight set: a key in its first pump lets the weights be drawn and aborts the
  // calculation.
  model.PumpMessages.Install(nullptr);
  GenerateRun(run);
  int32_t pump = 0;
  model.PumpMessages.Install([&] {
    if (++pump == 1) RequestAbortByKey(run);
  });
  NewWeightSetRun(run);
  EXPECT_TRUE(model.flags.potentialsAborted);
  EXPECT_EQ(model.maxEarly(), 0);
  EXPECT_NE(
      0, std::memcmp(drawn.data(), model.store.Weights.data(), drawn.size() * sizeof(WeightEntry)));
  EXPECT_TRUE(EndsWith(status[4], "; Calc.aborted at 0/" + Grouped(model.result.BanditCount)))
      << status[4];

  // Outside a run a key is no abort, and nothing is left pending for the next run.
  model.PumpMessages.Install(nullptr);
  GenerateRun(run);
  EXPECT_FALSE(RequestAbortByKey(run));
  EXPECT_FALSE(model.flags.abortRequested || model.flags.abortPending);
  GenerateRun(run);
  EXPECT_GT(model.maxEarly(), 0);
}

// Node passes pump in pieces, so a key ends a large generation early in any phase, also while
// the previous network's records are still being cleared. A later run is not the worse for it.
TEST(GeneratorAbort, KeysInEveryPhaseEndTheRunAndLeaveNothingBehind) {
  const testing::HelperThreadsForced helpers;
  constexpr int32_t kNodes = 600'000;
  const auto settle = [](ModelState& s, int32_t seed) {
    ResetToDefaults(s);
    s.settings.NumberOfNodes = kNodes;
    s.settings.NumberOfEdges = kNodes + kNodes / 2;
    s.settings.KeepRandomSeed = true;
    s.settings.RandomSeed = seed;
  };
  const auto digest = [](const ModelState& s) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i <= s.store.UsedNodes(); ++i) {
      const SuccessorEntry& e = s.store.Successors[i];
      h = (h ^ static_cast<uint64_t>(e.Count)) * 1099511628211ull;
      for (int32_t k = 0; k < e.Count; ++k)
        h = (h ^ static_cast<uint32_t>(e.Slot[k])) * 1099511628211ull;
      h = (h ^ static_cast<uint64_t>(s.store.Layout[i].Row)) * 1099511628211ull;
    }
    return h;
  };
  ModelState fresh(kNodes);
  settle(fresh, 2);
  GenerateNetwork(fresh);
  const uint64_t expected = digest(fresh);
  int32_t pumpsInAll = 0;
  fresh.PumpMessages.Install([&] { ++pumpsInAll; });
  GenerateNetwork(fresh);
  ASSERT_GT(pumpsInAll, 8);

  // The attempt loops pump by the clock, so pump counts differ from run to run: the keys
  // after the order of joining are pressed by what the run has made, not by a count.
  ModelState s(kNodes);
  const int32_t asked = kNodes + kNodes / 2;
  for (const int32_t keyAt : {2, 3, pumpsInAll / 2, -1}) {
    SCOPED_TRACE(keyAt);
    settle(s, 1);
    GenerateNetwork(s);  // a previous network to clear
    int32_t pumps = 0;
    const auto due = [&] {
      ++pumps;
      if (keyAt > 3) return s.result.RelationCount >= asked / 2;
      if (keyAt < 0) return s.result.RelationCount >= asked;
      return pumps == keyAt;
    };
    s.PumpMessages.Install([&] {
      if (!s.flags.abortRequested && due()) RequestAbortByKey(s.flags);
    });
    GenerateNetwork(s);
    EXPECT_TRUE(s.flags.generationAborted);
    if (keyAt >= 0 && keyAt <= 3) {
      EXPECT_EQ(s.result.RelationCount, 0);  // in the order of joining
    }
    s.PumpMessages.Install(nullptr);
    settle(s, 2);
    GenerateNetwork(s);
    EXPECT_EQ(digest(s), expected);
  }
}

TEST_F(RunDriverTest, NewWeightSetRedrawsOnTheSameNetwork) {
  GenerateRun(run);
  const double startTime = model.result.StartTime;
  const std::string line1 = model.report.lines[1];
  std::vector<WeightEntry> weights(model.store.Weights.begin(), model.store.Weights.begin() + 201);
  NewWeightSetByKey(run);
  NewWeightSetByKey(run);
  EXPECT_EQ(model.result.WeightSetNumber, 3);
  EXPECT_EQ(model.result.StartTime, startTime);
  EXPECT_FALSE(model.flags.abortRequested);
  EXPECT_NE(0, std::memcmp(weights.data(), model.store.Weights.data(),
                           weights.size() * sizeof(WeightEntry)));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(status[k], model.report.lines[k]) << k;
  // Same relations, new weights: only the zero count of line 1 may change.
  EXPECT_EQ(model.report.lines[1].substr(0, 20), line1.substr(0, 20));
}

// From the end of the generation on, line 3 belongs to the potential phase: its clock, never
// the generation's last percentage.
TEST_F(RunDriverTest, LineThreeTurnsToThePotentialsOnceGenerated) {
  std::vector<std::string> betweenPhases;
  bool ticking = false;  // the tick pumps again, as a timer tick nests in the real pump
  model.PumpMessages.Install([&] {
    if (ticking) return;
    ticking = true;
    if (model.flags.running && !model.flags.potentialsPhase) ShowProgress(run);
    ticking = false;
    if (model.flags.generationFinished && !model.flags.potentialsStarted)
      betweenPhases.push_back(status[3]);
  });
  GenerateRun(run);
  ASSERT_FALSE(betweenPhases.empty());
  for (const std::string& line : betweenPhases)
    EXPECT_TRUE(StartsWith(line, "Elapsed time: 00:00:0")) << line;
}

TEST_F(RunDriverTest, NewWeightSetNeedsRelations) {
  RecordHooks();
  model.settings.NumberOfEdges = 1;
  status.Show(1, "kept");
  NewWeightSetRun(run);
  EXPECT_EQ(status[1], "kept");
  EXPECT_TRUE(log.empty());
}

TEST_F(RunDriverTest, ProcessingTextWithoutSpanningStructure) {
  model.settings.ConnectedForSure = false;
  model.settings.SingleCriticalPath = false;
  std::string first;
  status.onChange = [&](int k) {
    if (k == 1 && first.empty()) first = status[1];
  };
  GenerateRun(run);
  EXPECT_EQ(first, "Processing ... ");
}

}  // namespace
}  // namespace veskgen
