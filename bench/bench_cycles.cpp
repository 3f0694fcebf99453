// What cycle structures cost, against their goals, repeated in rounds (the machine is shared,
// so the spread is printed beside each figure):
//
//   bench_cycles --batch PATH [--rounds R] [--goals 123]
//
// 1  a set of 10,000 networks of 100 nodes (1.5 relations per node, a .sch each, a manifest
//    with the measures) with CycleShare 0.45 and CycleSize 9, against the same set without
//    them: at most 1.2 times
// 2  cycle structures on one network of 2,000,000 nodes (1.5 relations per node, CycleShare
//    0.45, CycleSize 9), against the run that made it (generation, weights, potentials and
//    figures): at most 0.5 times
// 3  the set of 1 with cycle structures (CycleShare 0.45, CycleSize 9) and five resources,
//    with durations, lags and maximum lags drawn and resources used each with probability RF
//    (DurationMin/Max 5/15, FinishStartShare 0.5, ZeroLagShare 0.1, LagMin/Max 1/30,
//    CycleMaxLags 0.8, ResourceUse each), against the same set without those keys: at most
//    1.1 times
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "app/SettingsCascade.h"
#include "instance/CycleStructures.h"
#include "model/ModelState.h"
#include "views/ViewFlags.h"

using namespace veskgen;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The median and the spread of the rounds.
void Print(const char* what, std::vector<double> ratios, double goal) {
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[ratios.size() / 2];
  std::printf("%-58s %6.3f (%.3f .. %.3f)  goal <= %.2f  %s\n", what, median, ratios.front(),
              ratios.back(), goal, median <= goal ? "met" : "NOT MET");
}

double TimeSet(const std::string& batch, const fs::path& folder, const std::string& keys) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string command = "'" + batch +
                              "' --set NumberOfNodes=100 --set RelationsPerNode=1.5 " + keys +
                              " --count 10000 --seed 1 -q -o '" + (folder / "{i}.sch").string() +
                              "' --manifest '" + (folder / "m.csv").string() + "' > /dev/null";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "bench_cycles: the set failed: %s\n", command.c_str());
    std::exit(1);
  }
  return Seconds(start);
}

void SetGoal(const std::string& batch, int rounds) {
  const fs::path folder = fs::temp_directory_path() / "veskgen-bench-cycles";
  std::vector<double> ratios;
  double with = 0;
  double without = 0;
  for (int r = 0; r < rounds; ++r) {
    without = TimeSet(batch, folder, "");
    with = TimeSet(batch, folder, "--set CycleShare=0.45 --set CycleSize=9");
    ratios.push_back(with / without);
  }
  fs::remove_all(folder);
  std::printf("set of 10,000 at 100 nodes: %.2f s without, %.2f s with (last round)\n", without,
              with);
  Print("1 set with cycle structures / without", ratios, 1.2);
}

void ShapeGoal(const std::string& batch, int rounds) {
  const fs::path folder = fs::temp_directory_path() / "veskgen-bench-shapes";
  const std::string base = "--set CycleShare=0.45 --set CycleSize=9 --set Resources=5 ";
  const std::string shapes =
      "--set DurationMin=5 --set DurationMax=15 --set FinishStartShare=0.5 "
      "--set ZeroLagShare=0.1 --set LagMin=1 --set LagMax=30 --set CycleMaxLags=0.8 "
      "--set ResourceUse=each";
  std::vector<double> ratios;
  double with = 0;
  double without = 0;
  for (int r = 0; r < rounds; ++r) {
    without = TimeSet(batch, folder, base);
    with = TimeSet(batch, folder, base + shapes);
    ratios.push_back(with / without);
  }
  fs::remove_all(folder);
  std::printf("set of 10,000 at 100 nodes: %.2f s without, %.2f s with (last round)\n", without,
              with);
  Print("3 set with durations, lags, maximum lags / without", ratios, 1.1);
}

void LargeGoal(int rounds) {
  auto model = std::make_unique<ModelState>(2'000'000);
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  RunContext run{*model, views, status, boxes, {}};
  // One drawer for every round, as the model is one: later rounds reuse the memory of both.
  CycleDrawer drawer;
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    model->settings.NumberOfNodes = 2'000'000;
    model->settings.NumberOfEdges = 3'000'000;
    model->settings.KeepRandomSeed = true;
    model->settings.RandomSeed = 1 + r;
    auto start = Clock::now();
    GenerateRun(run);
    const double made = Seconds(start);
    start = Clock::now();
    const CycleStructuresMade cycles =
        drawer.Add(*model, {0.45, 9, 0.5}, static_cast<uint32_t>(1 + r));
    const double closed = Seconds(start);
    std::printf(
        "2,000,000 nodes: run %.2f s, cycle structures %.2f s (%zu components, %.3f of "
        "the nodes)\n",
        made, closed, cycles.groups.size(),
        static_cast<double>(cycles.nodesBefore + cycles.nodesPlaced) / 2'000'000);
    ratios.push_back(closed / made);
  }
  Print("2 cycle structures / run at 2,000,000 nodes", ratios, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  std::string batch;
  int rounds = 3;
  std::string goals = "123";
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string option = argv[k];
    if (option == "--batch") batch = argv[k + 1];
    if (option == "--rounds") rounds = std::max(1, std::atoi(argv[k + 1]));
    if (option == "--goals") goals = argv[k + 1];
  }
  const bool sets = goals.find_first_of("13") != std::string::npos;
  if (sets && batch.empty()) {
    std::fprintf(stderr, "usage: bench_cycles --batch PATH [--rounds R] [--goals 123]\n");
    return 2;
  }
  if (goals.find('1') != std::string::npos) SetGoal(batch, rounds);
  if (goals.find('2') != std::string::npos) LargeGoal(rounds);
  if (goals.find('3') != std::string::npos) ShapeGoal(batch, rounds);
  return 0;
}
