/*
 * Checks that ExportFiles, given a list of ExportRequest entries, produces for each request the
 * same bytes and outcome as writing that file alone with the single-file writers. The fixture
 * generates one network from a fixed seed, so repeated Generate calls rebuild an identical model.
 * The tests cover resources and keys handed to solver formats, output into an in-memory string
 * instead of a path, per-request failure, the stop predicate and the finish callback. The last
 * test checks that CountFileSizes reproduces the totals of the individual Count passes.
 * ExportFiles must also leave the model's seed and SettingsFileName as sequential writes would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../files/FilesFixture.h"
#include "app/ConcurrentExports.h"
#include "app/RunDriver.h"
#include "distributions/WeightDistribution.h"
#include "files/CommaSeparatedExport.h"
#include "files/FileError.h"
#include "files/JsonInstanceExport.h"
#include "files/MiniZincDataExport.h"
#include "files/RcpspMaxExport.h"
#include "files/ReportFile.h"
#include "instance/Resources.h"

namespace veskgen {
namespace {

using testing::ReadBytes;
using testing::WithoutTimeLine;
using testing::WriteBytes;

// A generated network on show; large ones are written on several threads, small ones in turn.
class ConcurrentExports : public testing::ScratchFolder {
 protected:
  // Resets the model, the weight distribution and the dictionary before generating, and keeps
  // random seed 5. Two calls with the same sizes therefore yield the same network, which is what
  // lets a batch file be compared with one written alone.
  void Generate(int32_t nodes, int32_t edges) {
    ResetToDefaults(model);
    InitWeightDistribution(model.distribution);
    ResetProjectDictionary(dictionary);
    model.settings.NumberOfNodes = nodes;
    model.settings.NumberOfEdges = edges;
    model.settings.KeepRandomSeed = true;
    model.settings.RandomSeed = 5;
    model.settings.RateOfNegative = 7;
    // The run context borrows the fixture's members; the last field is left empty.
    RunContext run{model, views, status, boxes, {}};
    GenerateRun(run);
    // The exports need a generated table, so this fails here rather than in every later
    // comparison.
    ASSERT_TRUE(model.TableAvailable());
  }
  CommandContext Context() { return {model, dictionary, views, status, boxes, {}}; }

  // 8'000 matches the largest node count any test here generates.
  ModelState model{8'000};
  ProjectDictionary dictionary;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
};

// Every kind of file, on one thread and on several: the bytes of writing each one alone, the
// dictionary file applied to the .MPPTXT, the seed and file name left as one by one leaves them.
TEST_F(ConcurrentExports, FilesHoldTheBytesOfWritingThemAlone) {
  // Written once before the loop, so every ReloadProjectDictionary below picks up this entry; the
  // check on "nap" in the .MPPTXT depends on it.
  WriteBytes(kDictionaryFileName, "Dict.day=nap\r\n");
  struct Size {
    int32_t nodes, edges;
  };
  for (const Size size : {Size{1'500, 4'000}, Size{8'000, 30'000}}) {
    SCOPED_TRACE(size.nodes);
    Generate(size.nodes, size.edges);
    CommandContext context = Context();
    const std::string all = "all" + std::to_string(size.nodes);
    const std::string alone = "alone" + std::to_string(size.nodes);
    ReloadProjectDictionary(dictionary);
    std::vector<ExportRequest> requests;
    // Filter indices run from 1 to kExportFilterCount; each filter gets one batch request and one
    // file written on its own.
    for (int32_t filter = 1; filter <= kExportFilterCount; ++filter) {
      requests.push_back({Path(all + std::string(kExportFilters[filter].extension)), filter});
      // MFW is refused only above 2'000 nodes, so at 1'500 nodes it is Written and at 8'000 it is
      // RefusedMfw.
      ASSERT_EQ(ExportToFile(context, Path(alone + std::string(kExportFilters[filter].extension)),
                             filter),
                size.nodes > 2'000 && filter == kMfwFilter ? ExportOutcome::RefusedMfw
                                                           : ExportOutcome::Written);
    }
    // The seed is disturbed before the batch, so the check after it shows that ExportFiles
    // restores RandomSeed (5) rather than keeping whatever it found.
    model.random.Seed = 1;
    // Reloaded again so the batch sees the same dictionary state as the single writes did.
    ReloadProjectDictionary(dictionary);
    const std::vector<ExportResult> results = ExportFiles(context, requests);
    ASSERT_EQ(results.size(), requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
      const std::string extension = kExportFilters[requests[i].filterIndex].extension;
      SCOPED_TRACE(extension);
      EXPECT_TRUE(results[i].started);
      EXPECT_FALSE(results[i].error);
      // A refused MFW still counts as started and error-free, but it must leave no file behind.
      if (size.nodes > 2'000 && requests[i].filterIndex == kMfwFilter) {
        EXPECT_EQ(results[i].outcome, ExportOutcome::RefusedMfw);
        EXPECT_FALSE(std::filesystem::exists(Path(all + extension)));
        continue;
      }
      EXPECT_EQ(results[i].outcome, ExportOutcome::Written);
      // Both sides pass through WithoutTimeLine, so the files must agree on every other line.
      EXPECT_EQ(WithoutTimeLine(ReadBytes(Path(all + extension))),
                WithoutTimeLine(ReadBytes(Path(alone + extension))));
    }
    EXPECT_NE(ReadBytes(Path(all + ".MPPTXT")).find("nap"), std::string::npos);
    EXPECT_EQ(model.random.Seed, static_cast<uint32_t>(model.settings.RandomSeed));
    // After the batch the settings file name is the last request's path, as a run of single writes
    // would leave it.
    EXPECT_EQ(model.constants.SettingsFileName, requests.back().path);
  }
}

// A .sch asked for with resources holds them; beside it, one asked for without holds none.
TEST_F(ConcurrentExports, ScheduleWithResourcesWhereAskedFor) {
  Generate(8'000, 30'000);
  CommandContext context = Context();
  // Three resources; the .sch header "8000 3 0 0" carries the node count and this resource count.
  const ResourceAssignment resources = AssignResources(model, {3, 0.5, 1, 10, 0.5}, 5);
  // The third request hands resources to filter 1, and its output is compared with WritePlainFile
  // called without them, so the plain format must ignore them.
  const std::vector<ExportRequest> requests = {{Path("with.sch"), kRcpspMaxFilter, &resources},
                                               {Path("without.sch"), kRcpspMaxFilter},
                                               {Path("plain.Vesk"), 1, &resources}};
  for (const ExportResult& result : ExportFiles(context, requests))
    EXPECT_EQ(result.outcome, ExportOutcome::Written);
  ASSERT_TRUE(WriteRcpspMaxFile(model, Path("alone.sch"), &resources));
  EXPECT_EQ(ReadBytes(Path("with.sch")), ReadBytes(Path("alone.sch")));
  EXPECT_EQ(ReadBytes(Path("with.sch")).substr(0, 11), "8000 3 0 0\n");
  // alone.sch is overwritten without resources for the second comparison.
  ASSERT_TRUE(WriteRcpspMaxFile(model, Path("alone.sch")));
  EXPECT_EQ(ReadBytes(Path("without.sch")), ReadBytes(Path("alone.sch")));
  ASSERT_TRUE(WritePlainFile(model, Path("alone.Vesk")));
  EXPECT_EQ(ReadBytes(Path("plain.Vesk")), ReadBytes(Path("alone.Vesk")));
}

// The solver files beside others on several threads hold what their writers write alone, with
// the resources and keys of their request; SolverFileSize gives their sizes.
TEST_F(ConcurrentExports, SolverFilesAsAlone) {
  Generate(8'000, 30'000);
  CommandContext context = Context();
  const ResourceAssignment resources = AssignResources(model, {2, 0.5, 1, 10, 0.5}, 5);
  // These keys reach only the JSON request and appear as the last entry of its output object.
  const NamedValue keys[] = {{"Resources", "2"}};
  const SolverFileInputs inputs{&resources, keys};
  const std::vector<ExportRequest> requests = {{Path("i.json"), kJsonFilter, &resources, keys},
                                               {Path("i.dzn"), kDznFilter, &resources},
                                               {Path("i.sch"), kRcpspMaxFilter, &resources}};
  for (const ExportResult& result : ExportFiles(context, requests))
    EXPECT_EQ(result.outcome, ExportOutcome::Written);
  ASSERT_TRUE(WriteJsonInstanceFile(model, Path("alone.json"), inputs));
  // The .dzn request carried resources but no keys, so its lone counterpart gets the same.
  ASSERT_TRUE(WriteMiniZincDataFile(model, Path("alone.dzn"), {&resources, {}}));
  EXPECT_EQ(ReadBytes(Path("i.json")), ReadBytes(Path("alone.json")));
  EXPECT_EQ(ReadBytes(Path("i.dzn")), ReadBytes(Path("alone.dzn")));
  EXPECT_NE(ReadBytes(Path("i.json")).find("\"Resources\": 2}"), std::string::npos);
  EXPECT_EQ(SolverFileSize(model, kJsonFilter, inputs),
            static_cast<int64_t>(std::filesystem::file_size(Path("i.json"))));
  EXPECT_EQ(SolverFileSize(model, kDznFilter, {&resources, {}}),
            static_cast<int64_t>(std::filesystem::file_size(Path("i.dzn"))));
  // For the RCPSP/max filter SolverFileSize gives 0, even with resources and keys supplied.
  EXPECT_EQ(SolverFileSize(model, kRcpspMaxFilter, inputs), 0);
}

// An archive's member, made in memory, holds the bytes of its file for every writer, on one
// thread and on several, with the same outcomes (a refused MFW, no finished network); nothing
// is written under the member's name.
TEST_F(ConcurrentExports, MembersHoldTheBytesOfTheirFiles) {
  for (const int32_t nodes : {1'500, 8'000}) {
    SCOPED_TRACE(nodes);
    Generate(nodes, 30'000);
    CommandContext context = Context();
    const ResourceAssignment resources = AssignResources(model, {2, 0.5, 1, 10, 0.5}, 5);
    const NamedValue keys[] = {{"Resources", "2"}};
    std::vector<ExportRequest> files;
    std::vector<ExportRequest> members;
    // Each slot starts as "stale", so a member that was never filled cannot pass as matching
    // bytes.
    std::vector<std::string> bytes(kOutputFilterCount, "stale");
    for (int32_t filter = 1; filter <= kOutputFilterCount; ++filter) {
      const std::string name = "f" + std::to_string(filter);
      files.push_back({Path(name + ".file"), filter, &resources, keys});
      // The fifth field points at the member's string; with it set, the output goes there and
      // nothing appears at the path.
      members.push_back({Path(name + ".member"), filter, &resources, keys,
                         &bytes[static_cast<size_t>(filter - 1)]});
    }
    const std::vector<ExportResult> written = ExportFiles(context, files);
    const std::vector<ExportResult> made = ExportFiles(context, members);
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i].filterIndex);
      EXPECT_FALSE(made[i].error);
      // Memory output must report the same outcome as the file, including the refused MFW at 8'000
      // nodes.
      EXPECT_EQ(made[i].outcome, written[i].outcome);
      EXPECT_FALSE(std::filesystem::exists(members[i].path));
      // Where nothing was written there are no file bytes to compare, and the slot may still hold
      // "stale".
      if (written[i].outcome != ExportOutcome::Written) continue;
      EXPECT_EQ(WithoutTimeLine(bytes[i]), WithoutTimeLine(ReadBytes(files[i].path)));
    }
  }
  // After ResetToDefaults there is no generated network, so the member request ends as NotWritten
  // rather than with an error.
  ResetToDefaults(model);
  CommandContext context = Context();
  std::string bytes = "stale";
  const std::vector<ExportRequest> none = {{Path("none.Vesk"), 1, nullptr, {}, &bytes}};
  EXPECT_EQ(ExportFiles(context, none)[0].outcome, ExportOutcome::NotWritten);
}

// A file that cannot be written fails alone; the others are written and a stop before the
// start writes nothing.
TEST_F(ConcurrentExports, FailuresAndStopsStayWithTheirFiles) {
  for (const int32_t edges : {900, 30'000}) {
    SCOPED_TRACE(edges);
    // Nodes are a quarter of the edges: 225 and 7'500, a small and a large network.
    Generate(edges / 4, edges);
    CommandContext context = Context();
    // The folder "missing" is never created, so only the first request can fail.
    const std::vector<ExportRequest> requests = {{Path("missing/a.VeskX"), 2},
                                                 {Path("b.Vesk"), 1},
                                                 {Path("c.MPPTXT"), 4},
                                                 {Path("d.VeskS"), 6}};
    std::vector<size_t> finished;
    const std::vector<ExportResult> results =
        ExportFiles(context, requests, {}, [&](size_t i) { finished.push_back(i); });
    EXPECT_EQ(finished.size(), requests.size());
    ASSERT_TRUE(results[0].error);
    try {
      // The error is held as an exception_ptr; rethrowing it shows that a FileError names the
      // failing path.
      std::rethrow_exception(results[0].error);
    } catch (const FileError& e) {
      EXPECT_EQ(e.fileName(), Path("missing/a.VeskX"));
    }
    for (size_t i = 1; i < requests.size(); ++i) {
      EXPECT_EQ(results[i].outcome, ExportOutcome::Written) << i;
      EXPECT_TRUE(std::filesystem::exists(requests[i].path)) << i;
      // Removed so the stopped run below can prove it wrote nothing.
      std::filesystem::remove(requests[i].path);
    }

    // The stop predicate returns true from the outset, so no request is started.
    const std::vector<ExportResult> stopped = ExportFiles(context, requests, [] { return true; });
    for (size_t i = 0; i < requests.size(); ++i) {
      EXPECT_FALSE(stopped[i].started) << i;
      EXPECT_FALSE(std::filesystem::exists(requests[i].path)) << i;
    }
  }
}

// The Count passes side by side give the totals and the seed of running them in turn.
TEST_F(ConcurrentExports, CountsMatchTheCountPassesInTurn) {
  for (const int32_t edges : {900, 30'000}) {
    SCOPED_TRACE(edges);
    Generate(edges / 4, edges);
    // The five Count passes run in turn and accumulate into countTotals; the copy becomes the
    // reference for CountFileSizes.
    CountPlain(model);
    CountExtended(model);
    CountReportFile(model, dictionary, ReportKind::VeskTXT);
    CountReportFile(model, dictionary, ReportKind::MPPTXT);
    CountReportFile(model, dictionary, ReportKind::MFW);
    const CountTotals inTurn = model.countTotals;
    model.countTotals = {};
    // The seed is disturbed so the last check shows that CountFileSizes restores it.
    model.random.Seed = 3;
    CountFileSizes(model, dictionary);
    EXPECT_EQ(model.countTotals.Vesk, inTurn.Vesk);
    EXPECT_EQ(model.countTotals.VeskX, inTurn.VeskX);
    EXPECT_EQ(model.countTotals.VeskTXT, inTurn.VeskTXT);
    EXPECT_EQ(model.countTotals.MPPTXT, inTurn.MPPTXT);
    EXPECT_EQ(model.countTotals.MFW, inTurn.MFW);
    // MFW counts as 0 exactly when the network exceeds 2'000 nodes: 225 nodes gives a nonzero
    // total, 7'500 gives zero.
    EXPECT_EQ(model.countTotals.MFW == 0, edges / 4 > 2'000);
    EXPECT_EQ(model.random.Seed, static_cast<uint32_t>(model.settings.RandomSeed));
  }
}

}  // namespace
}  // namespace veskgen
