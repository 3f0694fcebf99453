/*
 * Tests the application commands that a front end calls: the cascade between settings and check
 * boxes, the file-name and filter helpers, and retrieval, export and size estimates run through a
 * CommandContext. The Commands fixture keeps a model, dictionary, view flags, status lines and
 * boxes in a scratch folder. Each test builds a context that refers to them, sets only the hooks
 * it watches, and checks status lines, report lines, the files written and the order of hook
 * calls. Refusals are checked both as texts and as commands that do nothing. The last tests check
 * that a network on show keeps the settings it was made with, while new settings reach only
 * settings files and new weight sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../files/FilesFixture.h"
#include "app/Commands.h"
#include "app/RunDriver.h"
#include "app/SettingsCascade.h"
#include "distributions/WeightDistribution.h"
#include "files/FileError.h"
#include "model/SizeEstimates.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// ShowSettingsOnBoxes depends on the boxes' state before, not only on the settings. The same
// settings, ConnectedForSure off and SingleCriticalPath on, end both off from checked boxes and
// both on from unchecked ones; afterwards settings and boxes always agree.
TEST(SettingsCascade, ShowSettingsLeavesWhatTheWindowWould) {
  struct Case {
    bool boxConnected, boxSingle;  // before
    bool connected, single;        // settings shown
    bool endConnected, endSingle;  // after
  };
  const Case cases[] = {
      {true, true, false, true, false, false},  // from the defaults: both end off
      {false, false, false, true, true, true},  // box was unchecked: both end on
      {true, true, true, false, true, false},  {true, true, false, false, false, false},
      {false, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SettingBoxes boxes;
    boxes.checked[2] = c.boxConnected;
    boxes.checked[3] = c.boxSingle;
    GeneratorSettings settings;
    settings.ConnectedForSure = c.connected;
    settings.SingleCriticalPath = c.single;
    ShowSettingsOnBoxes(boxes, settings);
    EXPECT_EQ(settings.ConnectedForSure, c.endConnected) << c.connected << c.single;
    EXPECT_EQ(settings.SingleCriticalPath, c.endSingle) << c.connected << c.single;
    EXPECT_EQ(boxes[SettingBox::ConnectedForSure], c.endConnected);
    EXPECT_EQ(boxes[SettingBox::SingleCriticalPath], c.endSingle);
  }
}

// ChangeExtension replaces only the extension of the last path part: a dot in a folder name is
// left alone and the new extension appended, and a bare trailing dot is replaced. Extension
// matching ignores case and any dot in a folder. Export filters run 1 to 7, with 0 for none; the
// retrieve filters are numbered differently, VeskS 0 and MPPTXT 2.
TEST(FileNames, ExtensionsAndFilters) {
  EXPECT_EQ(ChangeExtension("net.VeskTXT", ".MPPTXT"), "net.MPPTXT");
  EXPECT_EQ(ChangeExtension("dir.v/net", ".Vesk"), "dir.v/net.Vesk");
  EXPECT_EQ(ChangeExtension("a.b.c", ".MFW"), "a.b.MFW");
  EXPECT_EQ(ChangeExtension("/x/y.", ".VeskS"), "/x/y.VeskS");
  EXPECT_EQ(FileNamePart("/x/y/z.VeskS"), "z.VeskS");
  EXPECT_EQ(ExportFilterOfExtension("a.vesk"), 1);
  EXPECT_EQ(ExportFilterOfExtension("a.VESKX"), 2);
  EXPECT_EQ(ExportFilterOfExtension("a.VeskTXT"), 3);
  EXPECT_EQ(ExportFilterOfExtension("a.mpptxt"), 4);
  EXPECT_EQ(ExportFilterOfExtension("a.mfw"), 5);
  EXPECT_EQ(ExportFilterOfExtension("d.VeskS/a.veskS"), 6);
  EXPECT_EQ(ExportFilterOfExtension("a.SCH"), 7);
  EXPECT_EQ(ExportFilterOfExtension("a.txt"), 0);
  EXPECT_EQ(ExportFilterOfExtension("d.Vesk/a"), 0);
  EXPECT_EQ(RetrieveFilterOfExtension("a.veskS"), 0);
  EXPECT_EQ(RetrieveFilterOfExtension("a.MPPTXT"), 2);
}

class Commands : public testing::ScratchFolder {
 protected:
  // Each call makes a new context that refers to the fixture members, with empty hooks that a test
  // fills in on its own copy.
  CommandContext Context() { return {model, dictionary, views, status, boxes, {}}; }
  ModelState model{3000};
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
};

TEST_F(Commands, RetrieveTakesTheFilterExtensionAndCascades) {
  // Both files exist and the path names the VeskTXT one, but filter 2 makes the command read
  // net.MPPTXT instead, as the stored file name and status line show.
  WriteBytes("net.MPPTXT",
             "{ Test Settings }\r\nConnectedForSure=false; SingleCriticalPath=true\r\n"
             "CutUp=9\r\n{ Test Report }\r\n");
  WriteBytes("net.VeskTXT", "not this one");
  views.hintsOn = true;
  model.settings.Trunk = 50;
  CommandContext context = Context();
  bool exportVisible = true;
  context.hooks.setExportVisible = [&](bool visible) { exportVisible = visible; };
  RetrieveCommand(context, Path("net.VeskTXT"), 2);
  EXPECT_EQ(model.constants.SettingsFileName, Path("net.MPPTXT"));
  EXPECT_EQ(status[1], "<---   Settings retrieved from file :  net.MPPTXT");
  EXPECT_EQ(status[2], "         Use  [Generate]  to rebuild network");
  EXPECT_EQ(model.settings.CutUp, 9);
  EXPECT_EQ(model.settings.Trunk, 0);  // reset before the file was applied
  // The file sets ConnectedForSure off and SingleCriticalPath on, yet both end off, as from
  // checked boxes in the first cascade case; hintsOn is left as it was.
  EXPECT_FALSE(model.settings.ConnectedForSure);
  EXPECT_FALSE(model.settings.SingleCriticalPath);
  EXPECT_TRUE(views.hintsOn);
  // With no network built, retrieval hides Export and the command refuses it.
  EXPECT_FALSE(exportVisible);
  EXPECT_EQ(ExportCommand(context, Path("x"), 1), ExportOutcome::Unavailable);
}

// A retrieval resets the view state and asks the front end for every view that shows the
// settings or the network, in the order the desktop program draws them.
TEST_F(Commands, RetrievalRefreshesTheViewsThroughTheHooks) {
  WriteBytes("net.VeskS", "{ Test Settings }\r\nCutUp=9\r\n");
  CommandContext context = Context();
  std::vector<std::string> log;
  int viewResets = 0;
  model.resetViewState = [&] { ++viewResets; };
  context.hooks.takeFocus = [&] { log.push_back("focus"); };
  context.hooks.showSettingsInputs = [&] { log.push_back("inputs"); };
  context.hooks.scrollTableHome = [&] { log.push_back("home"); };
  context.hooks.setExportVisible = [&](bool on) { log.push_back(on ? "export on" : "export off"); };
  context.hooks.redrawTable = [&](TableParts parts) {
    log.push_back("table " + std::to_string(static_cast<int32_t>(parts)));
  };
  context.hooks.drawFrequencyDiagram = [&] { log.push_back("frequency"); };
  context.hooks.drawActualWeightsDiagram = [&] { log.push_back("actual"); };
  context.hooks.refreshCaptions = [&] { log.push_back("captions"); };
  context.hooks.drawGraphIfVisible = [&] { log.push_back("graph"); };
  RetrieveCommand(context, Path("net.VeskS"), 3);
  // The inputs are shown twice, before and after the export button is hidden; the table is redrawn
  // with parts 1, and focus comes last.
  EXPECT_EQ(viewResets, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"inputs", "home", "inputs", "export off", "table 1",
                                           "frequency", "actual", "captions", "graph", "focus"}));
}

TEST_F(Commands, FailedRetrievalShowsTheTwoLines) {
  WriteBytes("bad.VeskS", "{ Test Settings }\r\nCutUp=500\r\n");
  CommandContext context = Context();
  RetrieveCommand(context, Path("bad.VeskS"), 3);
  EXPECT_EQ(status[1], "         Incomplete or failed retrieval of settings");
  EXPECT_EQ(status[2], "         Check settings data in the selected file!");
  for (int k = 3; k <= 6; ++k) EXPECT_EQ(status[k], "");
}

TEST_F(Commands, ExportOfSettingsRetrievesToTheSameSettings) {
  // A complete network of 2001 nodes. Export filter 6 writes settings, and the written name takes
  // .VeskS whatever extension was asked for.
  testing::MarkComplete(model, 2001, 3000);
  model.summary.nodes = 2001;
  model.settings.RandomSeed = 77;
  model.settings.KeepRandomSeed = true;
  model.settings.NoMix = 40;
  CommandContext context = Context();
  EXPECT_EQ(ExportCommand(context, Path("out.txt"), 6), ExportOutcome::Written);
  EXPECT_EQ(model.constants.SettingsFileName, Path("out.VeskS"));
  const GeneratorSettings exported = model.settings;

  // MFW is refused for this network, yet the settings file name becomes big.MFW, while no file is
  // written.
  EXPECT_EQ(ExportCommand(context, Path("big"), kMfwFilter), ExportOutcome::RefusedMfw);
  EXPECT_EQ(model.constants.SettingsFileName, Path("big.MFW"));
  EXPECT_FALSE(std::filesystem::exists(Path("big.MFW")));

  // Reading the settings back restores the seed, seed keeping, NoMix and the node and edge counts
  // that the export wrote.
  RetrieveCommand(context, Path("out.VeskS"), 3);
  EXPECT_EQ(status[1], "<---   Settings retrieved from file :  out.VeskS");
  EXPECT_EQ(model.settings.RandomSeed, 77);
  EXPECT_EQ(model.settings.NoMix, 40);
  EXPECT_EQ(model.settings.NumberOfNodes, exported.NumberOfNodes);
  EXPECT_EQ(model.settings.NumberOfEdges, exported.NumberOfEdges);
  EXPECT_TRUE(model.settings.KeepRandomSeed);
}

TEST_F(Commands, ExportIsRefusedAfterAnAbortOrDuringARun) {
  // BuildThreeNodes leaves a network with TrialCount 4; a requested abort or a run in progress
  // makes export unavailable.
  testing::BuildThreeNodes(model);
  CommandContext context = Context();
  model.flags.abortRequested = true;
  EXPECT_EQ(ExportCommand(context, Path("a"), 1), ExportOutcome::Unavailable);
  model.flags.abortRequested = false;
  model.flags.running = true;
  EXPECT_EQ(ExportCommand(context, Path("a"), 1), ExportOutcome::Unavailable);
  RetrieveCommand(context, Path("none"), 3);  // refused: no reset, no file read
  // TrialCount still being 4 shows that the refused retrieval reset nothing.
  EXPECT_EQ(model.result.TrialCount, 4);
  model.flags.running = false;
  // Once the run ends, filter 1 adds the .Vesk extension to the bare name.
  EXPECT_FALSE(std::filesystem::exists(Path("a.Vesk")));
  EXPECT_EQ(ExportCommand(context, Path("a"), 1), ExportOutcome::Written);
  EXPECT_TRUE(std::filesystem::exists(Path("a.Vesk")));
}

// A visible Export or Est F.Size button that would do nothing says why, exactly when the
// command refuses.
TEST_F(Commands, RefusalsSayWhyNothingIsWritten) {
  struct Case {
    const char* name;
    // set puts the flags and result into the named state; exportWhy and estimateWhy hold the start
    // of the expected text.
    void (*set)(RunFlags&, GenerationResult&);
    const char* exportWhy;  // the start of the text; nullptr: no refusal
    const char* estimateWhy;
  };
  const Case cases[] = {
      {"finished", [](RunFlags&, GenerationResult&) {}, nullptr, nullptr},
      {"generation aborted",
       [](RunFlags& f, GenerationResult&) { f.abortRequested = f.generationAborted = true; },
       "Not executed! - The generation was aborted", "Not executed! - The generation was aborted"},
      {"potentials aborted",
       [](RunFlags& f, GenerationResult&) {
         // A run aborted during the potentials refuses export but not the size estimate.
         f.abortRequested = f.potentialsStarted = f.potentialsAborted = true;
       },
       "Not executed! - The run was aborted: the time potentials", nullptr},
      {"running", [](RunFlags& f, GenerationResult&) { f.running = true; }, nullptr, nullptr},
      {"no network", [](RunFlags&, GenerationResult& r) { r.TrialCount = 0; }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds the network and marks generation finished before making its own change.
    testing::BuildThreeNodes(model);
    model.flags.generationStarted = model.flags.generationFinished = true;
    c.set(model.flags, model.result);
    const auto says = [](const std::string& text, const char* start) {
      // rfind at position 0 tests that text begins with start; a null start asks for empty text.
      return start ? text.rfind(start, 0) == 0 : text.empty();
    };
    const std::string exportWhy = ExportRefusal(model);
    const std::string estimateWhy = EstimateRefusal(model);
    EXPECT_TRUE(says(exportWhy, c.exportWhy)) << exportWhy;
    EXPECT_TRUE(says(estimateWhy, c.estimateWhy)) << estimateWhy;

    CommandContext context = Context();
    if (!exportWhy.empty()) {
      // A refusal text and a refused command go together, so export returns Unavailable.
      EXPECT_EQ(ExportCommand(context, Path("a"), 1), ExportOutcome::Unavailable);
    }
    if (!estimateWhy.empty()) {
      status.Show(5, "kept");
      EstimateFileSizes(context);
      EXPECT_EQ(status[5], "kept");
    } else if (model.TableAvailable()) {
      // Sizes that Export would not write say so beside them; the report line stays as built.
      EstimateFileSizes(context);
      EXPECT_EQ(model.report.lines[6].rfind("( VeskX: ", 0), 0u);
      EXPECT_EQ(status[6],
                model.report.lines[6] + (exportWhy.empty() ? "" : kExportNeedsCalculationText));
    }
    // Clearing the flags means the next case starts with none of this case's flags set.
    model.flags = RunFlags{};
  }
}

TEST_F(Commands, StartupFileFollowsOnlyExactExtensions) {
  // RetrieveStartupFile sets filter from the extension: the VeskS file keeps 3, the MPPTXT file
  // makes it 2, and a missing file throws FileError rather than returning false.
  WriteBytes("net.veskS", "{ Test Settings }\r\nCutUp=3\r\n");
  CommandContext context = Context();
  int32_t filter = 3;
  ASSERT_TRUE(RetrieveStartupFile(context, "net.veskS", filter));
  EXPECT_EQ(filter, 3);
  EXPECT_EQ(model.settings.CutUp, 3);
  WriteBytes("net.MPPTXT", "{ Test Settings }\r\nCutUp=4\r\n");
  ASSERT_TRUE(RetrieveStartupFile(context, "net.MPPTXT", filter));
  EXPECT_EQ(filter, 2);
  EXPECT_THROW(RetrieveStartupFile(context, "missing.VeskS", filter), FileError);
}

TEST_F(Commands, EstimatesNeedANetworkOnShow) {
  CommandContext context = Context();
  model.report.lines[5] = "old";
  EstimateFileSizes(context);
  EXPECT_EQ(model.report.lines[5], "old");
  EXPECT_EQ(status[5], "");
}

TEST_F(Commands, EstimatesAreTheWrittenSizes) {
  testing::BuildThreeNodes(model);
  for (int k = 1; k <= 4; ++k) model.report.lines[k] = std::string(k, 'r');
  CommandContext context = Context();
  EstimateFileSizes(context);
  const auto& e = model.summary.SizeEstimates;
  EXPECT_EQ(e[2], model.countTotals.VeskTXT + 1 + 2 + 3 + 4 + 8);
  const char* names[] = {"a.Vesk", "a.VeskX", "a.VeskTXT", "a.MPPTXT", "a.MFW", "a.sch"};
  const int32_t filters[] = {1, 2, 3, 4, 5, kRcpspMaxFilter};
  // Filters 1 to 5 and kRcpspMaxFilter match the six estimates in order, and each estimate must
  // equal the size of the file written.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(ExportToFile(context, Path(names[i]), filters[i]), ExportOutcome::Written);
    EXPECT_EQ(e[i], static_cast<int64_t>(std::filesystem::file_size(Path(names[i])))) << names[i];
  }
  EXPECT_EQ(status[5], model.report.lines[5]);
  EXPECT_EQ(status[5].rfind("Estimated Filesizes [bytes]: Vesk: ", 0), 0u);
  EXPECT_EQ(status[6].rfind("( VeskX: ", 0), 0u);
}

TEST_F(Commands, LargeNetworksDenyMfwAndSizesAreGrouped) {
  // The counts are set directly. Sizes print with dots between groups of three; VeskTXT 0, MPPTXT
  // 5 and MFW 1 show as 8, 13 and 9; an MFW count of 0 shows as denied.
  testing::MarkComplete(model, 2001, 100);
  model.countTotals = {
      .Vesk = 12'345'678, .VeskX = 1000, .VeskTXT = 0, .MPPTXT = 5, .MFW = 0, .Sch = 2'000'000};
  BuildSizeReport(model);
  EXPECT_EQ(model.report.lines[5], "Estimated Filesizes [bytes]: Vesk: 12.345.678; MFW: denied");
  EXPECT_EQ(model.report.lines[6], "( VeskX: 1.000; VeskTXT: 8; MPPTXT: 13; sch: 2.000.000 )");
  model.countTotals.MFW = 1;
  BuildSizeReport(model);
  EXPECT_EQ(model.report.lines[5], "Estimated Filesizes [bytes]: Vesk: 12.345.678; MFW: 9");
}

// The network on show keeps the counts its run made: settings edited after the run reach
// neither the files nor a new weight set. A network file's settings block is what its network
// was made with, so retrieving it makes that network again; a settings file shows the edit.
TEST_F(Commands, EditedSettingsDoNotReachBeyondTheNetworkOnShow) {
  ResetToDefaults(model);
  InitWeightDistribution(model.distribution);
  model.settings.NumberOfNodes = 300;
  model.settings.NumberOfEdges = 700;
  model.settings.KeepRandomSeed = true;
  model.settings.RandomSeed = 77;
  RunContext run{model, views, status, boxes, {}};
  GenerateRun(run);
  ASSERT_TRUE(model.TableAvailable());
  // A 300-node network made from the kept seed 77; relations holds how many relations it got.
  const int32_t relations = model.result.RelationCount;
  CommandContext context = Context();
  const auto lines = [](const std::string& text) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
  };
  // Statistics and data of a report; the run time line before them differs from run to run.
  const auto dataOf = [](const std::string& report) {
    const size_t from = report.find("{ Network Statistics }");
    return report.substr(from, report.find("{ Created by: ") - from);
  };

  // Two edits, one above and one below the network's size; each pass first sets the node and edge
  // counts back to the network's own.
  for (const int32_t edited : {2'000, 100}) {
    SCOPED_TRACE(edited);
    model.settings.NumberOfNodes = 300;
    model.settings.NumberOfEdges = relations;
    ASSERT_EQ(ExportToFile(context, Path("shown.Vesk"), 1), ExportOutcome::Written);
    ASSERT_EQ(ExportToFile(context, Path("shown.VeskTXT"), 3), ExportOutcome::Written);
    const std::string shown = ReadBytes(Path("shown.Vesk"));
    // 4 header lines, a heading, one line per node, a heading, one line per relation.
    ASSERT_EQ(lines(shown), 4 + 1 + 300 + 1 + relations);

    model.settings.NumberOfNodes = edited;
    model.settings.NumberOfEdges = 5 * edited;
    ASSERT_EQ(ExportToFile(context, Path("edited.Vesk"), 1), ExportOutcome::Written);
    // The edited counts change neither the network file's bytes, nor the report's statistics and
    // data, nor its settings block, which still names 300 nodes and the run's relations; only the
    // settings file shows the edit.
    EXPECT_EQ(ReadBytes(Path("edited.Vesk")), shown);
    ASSERT_EQ(ExportToFile(context, Path("edited.VeskTXT"), 3), ExportOutcome::Written);
    const std::string report = ReadBytes(Path("edited.VeskTXT"));
    EXPECT_EQ(dataOf(report), dataOf(ReadBytes(Path("shown.VeskTXT"))));
    EXPECT_NE(report.find("NumberOfNodes=300; NumberOfEdges=" + std::to_string(relations) + ";"),
              std::string::npos);
    ASSERT_EQ(ExportToFile(context, Path("edited.VeskS"), 6), ExportOutcome::Written);
    EXPECT_NE(ReadBytes(Path("edited.VeskS")).find("NumberOfNodes=" + std::to_string(edited) + ";"),
              std::string::npos);
    EstimateFileSizes(context);
    // The Vesk estimate is the size of the network file as written.
    EXPECT_EQ(model.summary.SizeEstimates[0], static_cast<int64_t>(shown.size()));

    // W: new weights for the nodes of the network, none beyond it.
    NewWeightSetByKey(run);
    EXPECT_EQ(model.report.lines[1].substr(0, 4), "300 ");
    // No node past 300 gets a duration or an early potential, even with the edit set to 2000.
    for (int32_t v = 301; v <= 2'000; ++v) {
      ASSERT_EQ(model.store.Weights[v].Duration, 0) << v;
      ASSERT_EQ(model.store.Potentials[v].Early, 0) << v;
    }
    ASSERT_EQ(ExportToFile(context, Path("redrawn.Vesk"), 1), ExportOutcome::Written);
    // The redrawn network keeps its line count.
    EXPECT_EQ(lines(ReadBytes(Path("redrawn.Vesk"))), lines(shown));
  }

  // The network file made after the edits retrieves into the network it holds.
  RetrieveCommand(context, Path("edited.VeskTXT"), 1);
  // Retrieving a network file takes the node count from its settings block: 300, not the last edit
  // of 100.
  EXPECT_EQ(model.settings.NumberOfNodes, 300);
  // With the seed kept, generating again gives bytes equal to edited.Vesk.
  GenerateRun(run);
  ASSERT_EQ(ExportToFile(context, Path("again.Vesk"), 1), ExportOutcome::Written);
  ASSERT_EQ(ExportToFile(context, Path("shown.Vesk"), 1), ExportOutcome::Written);
  EXPECT_EQ(ReadBytes(Path("again.Vesk")), ReadBytes(Path("edited.Vesk")));
}

// What describes the network on show (bandit marks, MS Project link types, the settings of a
// network file) keeps the values it was made with; a new weight set draws with the weight
// settings and the distribution as they stand, and from then on the network is made with them.
TEST_F(Commands, NetworkOnShowKeepsTheValuesItWasMadeWith) {
  ResetToDefaults(model);
  InitWeightDistribution(model.distribution);
  model.settings.NumberOfNodes = 200;
  model.settings.NumberOfEdges = 600;
  model.settings.KeepRandomSeed = true;
  model.settings.RandomSeed = 5;
  model.settings.RangeOfWeight = 100;
  model.settings.GTMSchemeFeatures = true;
  RunContext run{model, views, status, boxes, {}};
  GenerateRun(run);
  ASSERT_TRUE(model.TableAvailable());
  CommandContext context = Context();
  ASSERT_EQ(ExportToFile(context, Path("made.MPPTXT"), 4), ExportOutcome::Written);
  const std::string made = ReadBytes(Path("made.MPPTXT"));
  const auto dataOf = [](const std::string& report) {
    const size_t from = report.find("{ MPP data }");
    return report.substr(from, report.find("{ Created by: ") - from);
  };

  // Range, GTM, SingleCriticalPath and distribution are edited after the run; NetworkSettings
  // still reports the range of 100 the network was made with.
  model.settings.RangeOfWeight = 1;
  model.settings.GTMSchemeFeatures = false;
  model.settings.SingleCriticalPath = !model.settings.SingleCriticalPath;
  model.distribution.Kind = DistributionKind::Normal;
  EXPECT_EQ(model.NetworkSettings().RangeOfWeight, 100);
  ASSERT_EQ(ExportToFile(context, Path("edited.MPPTXT"), 4), ExportOutcome::Written);
  const std::string edited = ReadBytes(Path("edited.MPPTXT"));
  // The MPP data and the settings block keep the values the network was made with: GTM on, a
  // Constant distribution and range 100.
  EXPECT_EQ(dataOf(edited), dataOf(made));
  EXPECT_NE(edited.find("GTMSchemeFeatures=true;"), std::string::npos);
  EXPECT_NE(edited.find("DistributionType=Constant;"), std::string::npos);
  EXPECT_NE(edited.find("RangeOfWeight=100;"), std::string::npos);

  // W: pair relations stay pairs (GTM as made), the new range draws the weights.
  NewWeightSetByKey(run);
  // After W the edited settings stay; NetworkSettings takes the new range but keeps GTM on, as the
  // network was made.
  EXPECT_EQ(model.settings.RangeOfWeight, 1);
  EXPECT_FALSE(model.settings.GTMSchemeFeatures);
  EXPECT_EQ(model.NetworkSettings().RangeOfWeight, 1);
  EXPECT_TRUE(model.NetworkSettings().GTMSchemeFeatures);
  // The redraw leaves every node's Duration at 0.
  for (int32_t i = 1; i <= model.N(); ++i) ASSERT_EQ(model.store.Weights[i].Duration, 0) << i;
  ASSERT_EQ(ExportToFile(context, Path("redrawn.MPPTXT"), 4), ExportOutcome::Written);
  const std::string redrawn = ReadBytes(Path("redrawn.MPPTXT"));
  // The redrawn file's settings block now shows the new range and distribution beside GTM as made.
  EXPECT_NE(redrawn.find("GTMSchemeFeatures=true;"), std::string::npos);
  EXPECT_NE(redrawn.find("DistributionType=Normal;"), std::string::npos);
  EXPECT_NE(redrawn.find("RangeOfWeight=1;"), std::string::npos);
}

}  // namespace
}  // namespace veskgen
