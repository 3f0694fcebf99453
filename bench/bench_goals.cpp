// The cost goals side by side: each figure against its target, measured in one run and repeated
// in rounds whose spread is printed beside the figure (the machine is shared, so single
// numbers move). Processes are timed from spawn to exit and their peak memory comes from the
// kernel; in-process figures use the same state the programs use.
//
//   bench_goals --batch PATH [--desktop PATH] [--rounds R] [--goals 123456789abd]
//
// 1  one process making 100 nodes and writing its .Vesk, against --help of the same binary
// 2  --count 2000 at 100 nodes, a .Vesk each, against one 2M/10M run with its .Vesk
// 3  a size sweep (E = 5N), time per relation of making networks after the process start
// 4  the desktop program's memory at start, and the model's as networks of several sizes pass
// 5  the four files of a 2M/10M network at once against the writers alone; Est F.Size likewise
// 6  generation, weights and potentials at 2M/10M with Tightening 1000 against their floors
// 7  peak memory at full size
// 8  a set of 10,000 at 100 nodes with a .sch each, a manifest and the measures, against one
//    2M/10M run with its .Vesk
// 9  a set of 100,000 at 10 nodes with a .sch each and a manifest, against one 2M/10M run with
//    its .Vesk
// a  goal 9's set with its .sch files in one .tar archive (--archive), against the same 2M/10M run
// b  a set of 10,000 at 100 nodes with a .sch each into a .tar.zst against the same into a .tar,
//    and the .tar.zst's size against the loose files' bytes
// d  --describe of a 2,000,000-node .sch with 4 resources (the default relations) against the
//    run that made it, leaving out the order strength (sampled at that size, timed in-process)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/EarliestStart.h"
#include "analysis/NetworkMeasures.h"
#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/RunDriver.h"
#include "distributions/WeightDistribution.h"
#include "files/CommaSeparatedExport.h"
#include "files/NetworkFileReader.h"
#include "files/ReportFile.h"
#include "model/Generator.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"
#include "support/RunFloors.h"

extern char** environ;

using namespace veskgen;
using namespace veskgen::bench;
namespace fs = std::filesystem;

namespace {

struct Options {
  std::string batch;
  std::string desktop;
  int rounds = 3;
  std::string goals = "123456789abd";  // which to measure
};

struct Spawned {
  double ms = 0;
  int64_t peakKb = 0;
  int status = -1;
};

// Runs argv to its end with stdout and stderr to /dev/null.
Spawned Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore(extraEnv);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Spawned result;
  const auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "cannot run %s\n", argv[0]);
    std::exit(1);
  }
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  result.ms = MsSince(t0);
  result.peakKb = usage.ru_maxrss;
  result.status = status;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(1);
  }
  return result;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Spread(const std::vector<double>& v, const char* format = "%.2f") {
  if (v.empty()) return "";
  char low[32], high[32];
  std::snprintf(low, sizeof low, format, *std::min_element(v.begin(), v.end()));
  std::snprintf(high, sizeof high, format, *std::max_element(v.begin(), v.end()));
  return std::string(low) + " .. " + high;
}

void Row(const char* goal, const std::string& what, const std::string& figure,
         const std::string& target, bool met, const std::string& note) {
  std::printf("| %-4s | %-58s | %12s | %10s | %-3s | %s\n", goal, what.c_str(), figure.c_str(),
              target.c_str(), met ? "yes" : "no", note.c_str());
  std::fflush(stdout);
}

std::string Fixed(double v, const char* format = "%.2f") {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

void WriteSettings(const std::string& path, int32_t nodes, int64_t edges, int32_t tightening = 50) {
  std::ofstream out(path, std::ios::binary);
  out << "{ Test Settings }\r\nNumberOfNodes=" << nodes << "; NumberOfEdges=" << edges
      << "; Tightening..[%]=" << tightening << "\r\n";
}

int64_t VmRssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// 1: process start and a small network with its file.
double GoalSmallProcess(const Options& o, double& helpMs) {
  std::vector<double> ratios, helps;
  int64_t peakKb = 0;
  constexpr int kPairs = 15;
  for (int r = 0; r < o.rounds; ++r) {
    std::vector<double> help, small;
    for (int k = 0; k < kPairs; ++k) {
      help.push_back(Run({o.batch, "--help"}).ms);
      const std::string file = "small-" + std::to_string(k) + ".Vesk";
      const Spawned s = Run({o.batch, "n100.VeskS", "--seed", "1", "-q", "-o", file});
      small.push_back(s.ms);
      peakKb = std::max(peakKb, s.peakKb);
      fs::remove(file);
    }
    ratios.push_back(Median(small) / Median(help));
    helps.push_back(Median(help));
  }
  helpMs = Median(helps);
  Row("1", "100 nodes + .Vesk, wall / --help wall", Fixed(Median(ratios)) + "x", "<= 3x",
      Median(ratios) <= 3,
      "rounds " + Spread(ratios) + "; --help " + Fixed(helpMs, "%.1f") + " ms");
  Row("1", "100 nodes + .Vesk, peak RSS", Fixed(peakKb / 1024.0, "%.1f") + " MB", "<= 40 MB",
      peakKb <= 40 * 1024, "largest of all runs");
  return helpMs;
}

// A set of small networks (arguments after the batch tool, writing into set/) against one
// full-size network with its .Vesk, in rounds side by side.
void SetAgainstFullSize(const Options& o, const char* goal, const char* measure,
                        const std::vector<std::string>& setArguments) {
  std::vector<double> ratios, sets, bigs;
  std::vector<std::string> command = {o.batch};
  command.insert(command.end(), setArguments.begin(), setArguments.end());
  for (int r = 0; r < o.rounds; ++r) {
    // Each side starts with no dirty pages of the other's files, whose writeback would
    // otherwise fall into its time.
    fs::create_directory("set");
    ::sync();
    const double set = Run(command).ms;
    fs::remove_all("set");
    ::sync();
    const double big = Run({o.batch, "big.VeskS", "--seed", "1", "-q", "-o", "big.Vesk"}).ms;
    fs::remove("big.Vesk");
    ratios.push_back(set / big);
    sets.push_back(set);
    bigs.push_back(big);
  }
  Row(goal, measure, Fixed(Median(ratios)) + "x", "<= 0.5x", Median(ratios) <= 0.5,
      "rounds " + Spread(ratios) + "; set " + Fixed(Median(sets) / 1000, "%.2f") + " s, 2M/10M " +
          Fixed(Median(bigs) / 1000, "%.2f") + " s");
}

// 2: a set of small networks against one full-size network.
void GoalSet(const Options& o) {
  SetAgainstFullSize(o, "2", "--count 2000 x 100 nodes + .Vesk / one 2M/10M + .Vesk",
                     {"n100.VeskS", "--seed", "1", "--count", "2000", "-q", "-o", "set/n{i}.Vesk"});
}

// 8: an experiment's set, measured and journalled, against one full-size network.
void GoalMeasuredSet(const Options& o) {
  SetAgainstFullSize(o, "8", "10000 x 100 nodes + .sch, manifest, measures / 2M + .Vesk",
                     {"n100.VeskS", "--seed", "1", "--count", "10000", "-q", "-o", "set/n{i}.sch",
                      "--manifest", "set/m.csv"});
}

// 9: a set in the shape of the published small benchmark sets, at their smallest size.
void GoalSmallNetworksSet(const Options& o) {
  SetAgainstFullSize(o, "9", "100000 x 10 nodes + .sch, manifest / 2M + .Vesk",
                     {"n10.VeskS", "--seed", "1", "--count", "100000", "-q", "-o", "set/n{i}.sch",
                      "--manifest", "set/m.csv"});
}

// a: goal 9's set into one archive: no file per instance.
void GoalArchivedSet(const Options& o) {
  SetAgainstFullSize(o, "a", "100000 x 10 nodes + .sch in a .tar, manifest / 2M + .Vesk",
                     {"n10.VeskS", "--seed", "1", "--count", "100000", "-q", "-o", "n{i}.sch",
                      "--manifest", "set/m.csv", "--archive", "set/set.tar"});
}

// b: what zstd costs over a plain tar, and what it saves against the loose files.
void GoalCompressedArchive(const Options& o) {
  std::vector<double> ratios, sizeRatios;
  const std::vector<std::string> set = {o.batch, "n100.VeskS", "--seed", "1",       "--count",
                                        "10000", "-q",         "-o",     "n{i}.sch"};
  const auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> command = set;
    command.insert(command.end(), tail.begin(), tail.end());
    return command;
  };
  for (int r = 0; r < o.rounds; ++r) {
    fs::create_directory("set");
    ::sync();
    const double tar = Run(with({"--archive", "set/a.tar"})).ms;
    ::sync();
    const double zst = Run(with({"--archive", "set/a.tar.zst"})).ms;
    ratios.push_back(zst / tar);
    if (r == 0) {
      // The loose files' bytes: the members' sizes, as a loose set writes them.
      fs::create_directory("set/loose");
      fs::current_path("set/loose");
      Run({o.batch, "../../n100.VeskS", "--seed", "1", "--count", "10000", "-q", "-o", "n{i}.sch"});
      fs::current_path("../..");
      uintmax_t loose = 0;
      for (const auto& entry : fs::directory_iterator("set/loose")) loose += entry.file_size();
      sizeRatios.push_back(double(fs::file_size("set/a.tar.zst")) / double(loose));
    }
    fs::remove_all("set");
  }
  Row("b", "10000 x 100 nodes + .sch: .tar.zst wall / .tar wall", Fixed(Median(ratios)) + "x",
      "<= 1.3x", Median(ratios) <= 1.3, "rounds " + Spread(ratios));
  Row("b", "10000 x 100 nodes + .sch: .tar.zst bytes / loose bytes",
      Fixed(Median(sizeRatios), "%.3f") + "x", "<= 0.2x", Median(sizeRatios) <= 0.2, "first round");
}

// 3: time per relation of making networks across sizes (no file written), the process start
// taken off. Small sizes are made as a set in one process (--count), so that the start is paid
// once over many networks, as by a user who makes many; the figure of one network per process
// is printed beside it.
void GoalSweep(const Options& o, double helpMs) {
  struct Size {
    int32_t nodes;
    int32_t count;  // networks per process
  };
  const Size sizes[] = {{100, 2'000}, {1'000, 200},   {10'000, 20},
                        {100'000, 2}, {1'000'000, 1}, {2'000'000, 1}};
  std::vector<std::vector<double>> perRelation(std::size(sizes)), single(std::size(sizes));
  std::vector<double> ratios;
  for (int r = 0; r < o.rounds; ++r) {
    std::vector<double> round;
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const Size size = sizes[i];
      const double relations = 5.0 * size.nodes;
      const std::string settings = "sweep-" + std::to_string(size.nodes) + ".VeskS";
      WriteSettings(settings, size.nodes, int64_t{5} * size.nodes);
      const double help = Run({o.batch, "--help"}).ms;
      const double wall =
          Run({o.batch, settings, "--seed", "1", "--count", std::to_string(size.count), "-q"}).ms;
      const double ns = (wall - help) * 1e6 / (relations * size.count);
      perRelation[i].push_back(ns);
      round.push_back(ns);
      if (size.count > 1) {
        const double one = Run({o.batch, settings, "--seed", "1", "-q"}).ms;
        single[i].push_back((one - Run({o.batch, "--help"}).ms) * 1e6 / relations);
      }
    }
    ratios.push_back(*std::max_element(round.begin(), round.end()) /
                     *std::min_element(round.begin(), round.end()));
  }
  for (size_t i = 0; i < std::size(sizes); ++i) {
    std::string note = "rounds " + Spread(perRelation[i], "%.0f") + "; " +
                       std::to_string(sizes[i].count) + " a process";
    if (!single[i].empty()) note += "; one a process: " + Fixed(Median(single[i]), "%.0f") + " ns";
    Row("3", "N = " + std::to_string(sizes[i].nodes) + ", ns per relation after the start",
        Fixed(Median(perRelation[i]), "%.0f"), "", true, note);
  }
  Row("3", "largest / smallest time per relation", Fixed(Median(ratios)) + "x", "<= 2x",
      Median(ratios) <= 2, "rounds " + Spread(ratios) + "; start " + Fixed(helpMs, "%.1f") + " ms");
}

// 4: the desktop program at start, and the model's memory as networks pass.
void GoalDesktop(const Options& o) {
  if (!o.desktop.empty()) {
    std::vector<double> rss;
    for (int r = 0; r < o.rounds; ++r) {
      std::vector<std::string> args = {o.desktop};
      std::vector<char*> argv = {args[0].data(), nullptr};
      std::vector<char*> envp;
      for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
      std::string platform = "QT_QPA_PLATFORM=offscreen";
      envp.push_back(platform.data());
      envp.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = 0;
      if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) break;
      posix_spawn_file_actions_destroy(&actions);
      // Shown once its memory holds still for a second.
      int64_t last = -1;
      int steady = 0;
      for (int tick = 0; tick < 150 && steady < 10; ++tick) {
        usleep(100'000);
        const int64_t now = VmRssKb(pid);
        steady = now == last ? steady + 1 : 0;
        last = now;
      }
      rss.push_back(last / 1024.0);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    Row("4", "desktop program, RSS at start (offscreen)", Fixed(Median(rss), "%.1f") + " MB",
        "<= 100 MB", Median(rss) <= 100, "rounds " + Spread(rss, "%.1f"));
  }
  // The model as the desktop program holds it, through the run driver.
  auto model = std::make_unique<ModelState>(MaxNodes);
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  RunContext run{*model, views, status, boxes, {}};
  ResetToDefaults(*model);
  InitWeightDistribution(model->distribution);
  model->settings.KeepRandomSeed = true;
  const int64_t base = VmRssKb(getpid());
  std::string growth;
  for (const int32_t nodes : {100'000, 2'000'000, 100'000, 1'000'000}) {
    model->settings.NumberOfNodes = nodes;
    model->settings.NumberOfEdges = 5 * nodes;
    GenerateRun(run);
    growth += (growth.empty() ? "" : ", ") + std::to_string(nodes / 1000) +
              "k: " + std::to_string((VmRssKb(getpid()) - base) / 1024) + " MB";
  }
  Row("4", "model memory after runs of 100k, 2M, 100k, 1M nodes", "", "", true,
      "above start: " + growth);
}

volatile uint64_t spinSink = 0;
void Spin() {
  uint64_t x = 1;
  for (int64_t i = 0; i < 100'000'000; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
  spinSink = x;
}

// Two spins at once against two in turn: near 0.5 when a second core is free, near 1 when the
// machine has none to give.
double SecondCore() {
  const double inTurn = Ms([] {
    Spin();
    Spin();
  });
  const double atOnce = Ms([] {
    std::jthread other(Spin);
    Spin();
  });
  return atOnce / inTurn;
}

// 5: the files of one network at once, and the Count passes at once.
void GoalConcurrentFiles(const Options& o, ModelState& model) {
  ResetToDefaults(model);
  InitWeightDistribution(model.distribution);
  model.settings.NumberOfNodes = 2'000'000;
  model.settings.NumberOfEdges = 10'000'000;
  model.settings.KeepRandomSeed = true;
  model.settings.RandomSeed = 1;
  ViewFlags views;
  StatusLines status;
  SettingBoxes boxes;
  RunContext run{model, views, status, boxes, {}};
  GenerateRun(run);
  ProjectDictionary dictionary;
  ResetProjectDictionary(dictionary);
  CommandContext commands{model, dictionary, views, status, boxes, {}};
  const std::vector<ExportRequest> four = {
      {"f.Vesk", 1}, {"f.VeskX", 2}, {"f.VeskTXT", 3}, {"f.MPPTXT", 4}};
  std::vector<double> writeRatios, countRatios, alones, togethers, cores;
  for (int r = 0; r < o.rounds; ++r) {
    cores.push_back(SecondCore());
    double alone = 0;
    for (const ExportRequest& request : four) {
      alone += Ms([&] { ExportFiles(commands, std::span(&request, 1)); });
      fs::remove(request.path);
    }
    const double together = Ms([&] { ExportFiles(commands, four); });
    for (const ExportRequest& request : four) fs::remove(request.path);
    writeRatios.push_back(together / alone);
    alones.push_back(alone);
    togethers.push_back(together);

    const double countAlone = Ms([&] {
      CountPlain(model);
      CountExtended(model);
      CountReportFile(model, dictionary, ReportKind::VeskTXT);
      CountReportFile(model, dictionary, ReportKind::MPPTXT);
      CountReportFile(model, dictionary, ReportKind::MFW);
    });
    const double countTogether = Ms([&] { CountFileSizes(model, dictionary); });
    countRatios.push_back(countTogether / countAlone);
  }
  Row("5", "2M/10M: four files at once / the four writers alone", Fixed(Median(writeRatios)) + "x",
      "<= 0.6x", Median(writeRatios) <= 0.6,
      "rounds " + Spread(writeRatios) + "; alone " + Fixed(Median(alones) / 1000) + " s, at once " +
          Fixed(Median(togethers) / 1000) + " s; " +
          std::to_string(std::thread::hardware_concurrency()) +
          " cores; two spins at once / in turn " + Spread(cores) + " (0.5: a free second core)");
  Row("5", "2M/10M: Est F.Size Count passes at once / in turn", Fixed(Median(countRatios)) + "x",
      "", true, "rounds " + Spread(countRatios));
  std::string pairs;
  for (size_t r = 0; r < cores.size(); ++r) {
    pairs += (r == 0 ? "" : ", ") + Fixed(cores[r]) + ": " + Fixed(writeRatios[r]) + " / " +
             Fixed(countRatios[r]);
  }
  Row("5", "per round, two spins at once / in turn: files / counts", "", "", true, pairs);
  const Spawned s = Run({o.batch, "big.VeskS", "--seed", "1", "-q", "-o", "p.Vesk", "-o", "p.VeskX",
                         "-o", "p.VeskTXT", "-o", "p.MPPTXT"});
  for (const char* f : {"p.Vesk", "p.VeskX", "p.VeskTXT", "p.MPPTXT"}) fs::remove(f);
  Row("5", "2M/10M with the four files: peak RSS of veskgen-batch",
      Fixed(s.peakKb / 1024.0, "%.0f") + " MB", "<= 600 MB", s.peakKb <= 600 * 1024,
      Fixed(s.ms / 1000) + " s wall");
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// 6: the whole run against the sum of its stages' floors, as bench_run measures them.
void GoalWholeRun(const Options& o, ModelState& s) {
  WarmStore(s.store);
  std::vector<double> ratios, cpuRatios;
  for (int r = 0; r < o.rounds; ++r) {
    ResetToDefaults(s);
    InitWeightDistribution(s.distribution);
    s.settings.NumberOfNodes = 2'000'000;
    s.settings.NumberOfEdges = 10'000'000;
    s.settings.Tightening = 1'000;
    s.settings.KeepRandomSeed = true;
    s.settings.RandomSeed = 1;
    double cpu = CpuMs();
    const double gen = Ms([&] { s.settings.NumberOfEdges = GenerateNetwork(s); });
    const double genCpu = CpuMs() - cpu;
    cpu = CpuMs();
    const double genFloor = GenerationFloor(s);
    const double genFloorCpu = CpuMs() - cpu;
    cpu = CpuMs();
    const double weightsFloor = WeightsFloor(s);
    const double weightsFloorCpu = CpuMs() - cpu;
    cpu = CpuMs();
    const double weights = Ms([&] { AssignWeights(s, true); });
    const double weightsCpu = CpuMs() - cpu;
    cpu = CpuMs();
    const double slotFloor = SlotPassFloor(s);
    const double slotFloorCpu = CpuMs() - cpu;
    int sweeps = 0;
    s.PumpMessages.Install([&] { ++sweeps; });
    cpu = CpuMs();
    const double potentials = Ms([&] { ComputeTimePotentials(s); });
    const double potentialsCpu = CpuMs() - cpu;
    s.PumpMessages.Install({});
    ratios.push_back((gen + weights + potentials) / (genFloor + weightsFloor + sweeps * slotFloor));
    cpuRatios.push_back((genCpu + weightsCpu + potentialsCpu) /
                        (genFloorCpu + weightsFloorCpu + sweeps * slotFloorCpu));
    if (r == 0) {
      std::printf(
          "|      | round 1 ms (floor): generation %.0f (%.0f), weights %.0f (%.0f), "
          "potentials %.0f (%d x %.0f)\n",
          gen, genFloor, weights, weightsFloor, potentials, sweeps, slotFloor);
    }
  }
  Row("6", "2M/10M Tightening 1000: run / sum of the stages' floors", Fixed(Median(ratios)) + "x",
      "<= 1.5x", Median(ratios) <= 1.5,
      "rounds " + Spread(ratios) + "; in CPU time of all threads " + Fixed(Median(cpuRatios)) +
          "x");
}

// 7: full size memory.
void GoalFullSize(const Options& o) {
  const Spawned s = Run({o.batch, "tight.VeskS", "--seed", "1", "-q"});
  Row("7", "2M/10M Tightening 1000, veskgen-batch -q: peak RSS",
      Fixed(s.peakKb / 1024.0, "%.0f") + " MB", "<= 600 MB", s.peakKb <= 600 * 1024,
      Fixed(s.ms / 1000) + " s wall");
}

// d: reading a large .sch back costs about what making it did.
void GoalDescribe(const Options& o) {
  std::vector<double> ratios, makes, describes, orderStrengths, schedules;
  for (int r = 0; r < o.rounds; ++r) {
    ::sync();
    makes.push_back(Run({o.batch, "--set", "NumberOfNodes=2000000", "--set", "Resources=4",
                         "--seed", "1", "-q", "-o", "big.sch"})
                        .ms);
    ::sync();
    describes.push_back(Run({o.batch, "--describe", "big.sch"}).ms);
    // The same measures in this process: the order strength is their last pass.
    const NetworkFile file = ReadNetwork("big.sch");
    MeasureOptions options;
    Clock::time_point orderStrength{};
    options.progress = [&](double, const char* pass) {
      if (orderStrength == Clock::time_point{} && std::strcmp(pass, "order strength") == 0)
        orderStrength = Clock::now();
    };
    MeasureNetwork(file.graph, options);
    orderStrengths.push_back(orderStrength == Clock::time_point{} ? 0 : MsSince(orderStrength));
    schedules.push_back(Ms([&] { EarliestStartOf(file.graph); }));
    fs::remove("big.sch");
    ratios.push_back((describes.back() - orderStrengths.back()) / makes.back());
  }
  Row("d", "2M .sch with 4 resources: --describe without os / the run", Fixed(Median(ratios)) + "x",
      "<= 2x", Median(ratios) <= 2,
      "rounds " + Spread(ratios) + "; run " + Fixed(Median(makes) / 1000) + " s, --describe " +
          Fixed(Median(describes) / 1000) + " s, of it os " + Fixed(Median(orderStrengths) / 1000) +
          " s and the earliest starts " + Fixed(Median(schedules) / 1000) + " s");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--batch") == 0) o.batch = fs::absolute(argv[i + 1]);
    if (std::strcmp(argv[i], "--desktop") == 0) o.desktop = fs::absolute(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) o.rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--goals") == 0) o.goals = argv[i + 1];
  }
  if (o.batch.empty()) {
    std::fprintf(
        stderr,
        "usage: bench_goals --batch PATH [--desktop PATH] [--rounds R] [--goals 123456789abd]\n");
    return 2;
  }
  std::string folder = fs::temp_directory_path() / "veskgen-goals-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return 1;
  fs::current_path(folder);
  WriteSettings("n100.VeskS", 100, 500);
  WriteSettings("n10.VeskS", 10, 20);
  WriteSettings("big.VeskS", 2'000'000, 10'000'000);
  WriteSettings("tight.VeskS", 2'000'000, 10'000'000, 1'000);

  std::printf("| goal | %-58s | %12s | %10s | met | spread over %d rounds, notes\n", "measure",
              "figure", "target", o.rounds);
  std::printf("|------|%s|%s|%s|-----|---\n", std::string(60, '-').c_str(),
              std::string(14, '-').c_str(), std::string(12, '-').c_str());
  const auto wanted = [&](char goal) { return o.goals.find(goal) != std::string::npos; };
  double helpMs = 0;
  if (wanted('1') || wanted('3')) GoalSmallProcess(o, helpMs);
  if (wanted('2')) GoalSet(o);
  if (wanted('3')) GoalSweep(o, helpMs);
  if (wanted('4')) GoalDesktop(o);
  if (wanted('5') || wanted('6')) {
    auto model = std::make_unique<ModelState>(MaxNodes);
    if (wanted('5')) GoalConcurrentFiles(o, *model);
    if (wanted('6')) GoalWholeRun(o, *model);
  }
  if (wanted('7')) GoalFullSize(o);
  if (wanted('8')) GoalMeasuredSet(o);
  if (wanted('9')) GoalSmallNetworksSet(o);
  if (wanted('a')) GoalArchivedSet(o);
  if (wanted('b')) GoalCompressedArchive(o);
  if (wanted('d')) GoalDescribe(o);
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
