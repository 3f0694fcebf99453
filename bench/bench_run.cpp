// A whole run per workload, stage by stage, each stage beside its floor measured in the same
// run on the same data: the least work the stage's job could be done with on this machine.
// Prints one table: workload, stage, time, floor, ratio; and the peak memory of the process
// before the writer floors (whose buffers are as large as the files).
//
//   bench_run [--quick | --only TEXT]   (--quick: the 100,000-node workload only;
//                                        --only: the workloads whose name holds TEXT)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "distributions/WeightDistribution.h"
#include "files/CommaSeparatedExport.h"
#include "files/ProjectDictionary.h"
#include "files/ReportFile.h"
#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/RunReport.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"
#include "support/RunFloors.h"

using namespace veskgen;
using namespace veskgen::bench;

namespace {

struct Workload {
  const char* name;
  int32_t nodes, edges, noMix, rateOfNegative, tightening;
  bool gtm;
};

// Off while a warm-up run goes by.
bool printing = true;

void Row(const char* workload, const std::string& stage, double ms, double floorMs,
         const std::string& note) {
  if (!printing) return;
  char ratio[32] = "-";
  if (floorMs > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", ms / floorMs);
  std::printf("| %-22s | %-26s | %10.1f | %10.1f | %7s | %s\n", workload, stage.c_str(), ms,
              floorMs, ratio, note.c_str());
  std::fflush(stdout);
}

// One write of a prebuilt buffer of the file's size to the same path.
double WriteFloor(const std::string& path, uintmax_t bytes) {
  std::vector<char> buffer(bytes, 'x');
  const auto t0 = Clock::now();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(buffer.data(), 1, buffer.size(), f);
  std::fclose(f);
  return MsSince(t0);
}

void RunWorkload(const Workload& w, ModelState& s, ProjectDictionary& dictionary) {
  ResetToDefaults(s);
  InitWeightDistribution(s.distribution);
  s.settings.NumberOfNodes = w.nodes;
  s.settings.NumberOfEdges = w.edges;
  s.settings.NoMix = w.noMix;
  s.settings.RateOfNegative = w.rateOfNegative;
  s.settings.Tightening = w.tightening;
  s.settings.GTMSchemeFeatures = w.gtm;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = 1;

  const double genMs = Ms([&] { s.settings.NumberOfEdges = GenerateNetwork(s); });
  const double genFloor = GenerationFloor(s);
  Row(w.name, "generation", genMs, genFloor, std::to_string(s.result.TrialCount) + " attempts");

  const double weightsFloor = WeightsFloor(s);
  const double weightsMs = Ms([&] { AssignWeights(s, true); });
  Row(w.name, "weights", weightsMs, weightsFloor,
      std::to_string(s.result.BanditCount) + " bandits");

  const double slotFloor = SlotPassFloor(s);
  std::vector<double> pumpAt;
  pumpAt.reserve(1024);
  auto start = Clock::now();
  s.PumpMessages.Install([&] { pumpAt.push_back(MsSince(start)); });
  start = Clock::now();
  ComputeTimePotentials(s);
  const double potMs = MsSince(start);
  s.PumpMessages.Install({});
  double slowest = 0;
  for (size_t i = 0; i + 1 < pumpAt.size(); ++i) {
    slowest = std::max(slowest, pumpAt[i + 1] - pumpAt[i]);
  }
  const double firstSweep =
      pumpAt.empty() ? potMs : (pumpAt.size() > 1 ? pumpAt[1] : potMs) - pumpAt[0];
  const bool loop = s.maxEarly() == 0 && s.potentials.potentialPasses > s.potentials.trialBound;
  Row(w.name, "potentials (all)", potMs, slotFloor * static_cast<double>(pumpAt.size()),
      std::to_string(pumpAt.size()) + " sweeps, passes " +
          std::to_string(s.potentials.potentialPasses) +
          (loop ? " = trialBound+1: positive loop" : ", TPMax " + std::to_string(s.maxEarly())));
  Row(w.name, "potentials first sweep", firstSweep, slotFloor,
      "copy in sweep order " + std::to_string(static_cast<int>(pumpAt.empty() ? 0 : pumpAt[0])) +
          " ms before it");
  if (pumpAt.size() > 2) Row(w.name, "potentials slowest sweep", slowest, slotFloor, "");
  Row(w.name, "run (the three above)", genMs + weightsMs + potMs,
      genFloor + weightsFloor + slotFloor * static_cast<double>(pumpAt.size()),
      "against the sum of their floors");

  const double statsMs = Ms([&] { ComputeRunFigures(s); });
  Row(w.name, "statistics + report", statsMs, SlotPassFloor(s), "");
  // Before the writer floors, whose buffers are as large as the files.
  Row(w.name, "peak memory (VmHWM)", 0, 0, std::to_string(PeakKb() / 1024) + " MB so far");

  struct Kind {
    const char* name;
    std::function<void()> write, count;
  };
  const Kind kinds[] = {
      {"Vesk", [&] { ExportPlain(s); }, [&] { CountPlain(s); }},
      {"VeskX", [&] { ExportExtended(s); }, [&] { CountExtended(s); }},
      {"VeskTXT", [&] { WriteReportFile(s, dictionary, ReportKind::VeskTXT); },
       [&] { CountReportFile(s, dictionary, ReportKind::VeskTXT); }},
      {"MPPTXT", [&] { WriteReportFile(s, dictionary, ReportKind::MPPTXT); },
       [&] { CountReportFile(s, dictionary, ReportKind::MPPTXT); }},
  };
  for (const Kind& kind : kinds) {
    const std::string path = std::string("run.") + kind.name;
    s.constants.SettingsFileName = path;
    const double writeMs = Ms(kind.write);
    const uintmax_t bytes = std::filesystem::file_size(path);
    const double floorMs = WriteFloor(path, bytes);
    std::filesystem::remove(path);
    Row(w.name, std::string("write .") + kind.name, writeMs, floorMs,
        std::to_string(bytes / 1'000'000) + " MB");
    Row(w.name, std::string("count .") + kind.name, Ms(kind.count), floorMs, "vs the write floor");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const char* only = argc > 2 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : nullptr;
  const Workload workloads[] = {
      {"defaults 100k/200k", 100'000, 200'000, 100, 100, 50, false},
      {"2M/10M", 2'000'000, 10'000'000, 100, 100, 50, false},
      {"2M/10M NoMix 0", 2'000'000, 10'000'000, 0, 100, 50, false},
      {"2M/10M GTM, RoN 5", 2'000'000, 10'000'000, 100, 5, 50, true},
      {"2M/10M Tightening 1000", 2'000'000, 10'000'000, 100, 100, 1'000, false},
  };
  auto s = std::make_unique<ModelState>(quick ? 100'000 : MaxNodes);
  // The tables committed as a full-size network leaves them: stages and floors then measure the
  // work, not the first touch of the memory (which bench_goals measures per process).
  WarmStore(s->store);
  ProjectDictionary dictionary;
  ResetProjectDictionary(dictionary);
  std::string folder = std::filesystem::temp_directory_path() / "veskgen-run-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return 1;
  std::filesystem::current_path(folder);

  std::printf("| %-22s | %-26s | %10s | %10s | %7s | %s\n", "workload", "stage", "ms", "floor ms",
              "ratio", "note");
  std::printf("|%s|%s|%s|%s|%s|---\n", std::string(24, '-').c_str(), std::string(28, '-').c_str(),
              std::string(12, '-').c_str(), std::string(12, '-').c_str(),
              std::string(9, '-').c_str());
  const auto selected = [&](const Workload& w) {
    return !(quick && w.nodes > 100'000) &&
           (only == nullptr || std::strstr(w.name, only) != nullptr);
  };
  // One unprinted run of the first selected workload, so that it finds the working memory of a
  // run in place, as the ones after it do.
  printing = false;
  for (const Workload& w : workloads) {
    if (!selected(w)) continue;
    RunWorkload(w, *s, dictionary);
    break;
  }
  printing = true;
  for (const Workload& w : workloads) {
    if (selected(w)) RunWorkload(w, *s, dictionary);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
