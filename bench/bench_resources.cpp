// Resources on a network of 2,000,000 nodes: their assignment (draws and the peak sweep), the
// .sch with them in Count mode, and the reading back of that .sch.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "instance/Resources.h"
#include "files/NetworkFileReader.h"
#include "files/RcpspMaxExport.h"
#include "support/Networks.h"

namespace veskgen {
namespace {

// The one size used by every benchmark here.
constexpr int32_t kNodes = 2'000'000;

// Built on the first call and shared by all four benchmarks, so its construction falls outside
// every timed loop.
const ModelState& Network() {
  static const auto s = [] {
    auto network = bench::ForwardNetwork(kNodes, {.perNode = 5, .durations = true});
    network->flags.potentialsFinished = true;
    return network;
  }();
  return *s;
}

void Assign(benchmark::State& state, int32_t k, double factor) {
  const ModelState& s = Network();
  for (auto _ : state) {
    // Each iteration makes a whole new assignment. Passing the capacity data to DoNotOptimize
    // keeps the call in use.
    const ResourceAssignment a = AssignResources(s, {k, factor, 1, 10, 0.5}, 1);
    benchmark::DoNotOptimize(a.capacity.data());
  }
}

void BM_Assign2M_K4(benchmark::State& state) {
  Assign(state, 4, 0.5);
}
void BM_Assign2M_K100_RF01(benchmark::State& state) {
  Assign(state, 100, 0.1);
}

void BM_CountSch2M_K4(benchmark::State& state) {
  const ModelState& s = Network();
  // Assigned once outside the loop, so only the size count is timed.
  const ResourceAssignment a = AssignResources(s, {4, 0.5, 1, 10, 0.5}, 1);
  for (auto _ : state) benchmark::DoNotOptimize(RcpspMaxSize(s, &a));
}

void BM_ReadSch2M_K4(benchmark::State& state) {
  const ModelState& s = Network();
  const ResourceAssignment a = AssignResources(s, {4, 0.5, 1, 10, 0.5}, 1);
  // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so folder names the created
  // folder afterwards.
  std::string folder = std::filesystem::temp_directory_path() / "veskgen-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string path = folder + "/net.sch";
  // Written once before the loop, so only the reading back is timed.
  WriteRcpspMaxFile(s, path, &a);
  for (auto _ : state) benchmark::DoNotOptimize(ReadNetwork(path).graph.relations());
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_Assign2M_K4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Assign2M_K100_RF01)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountSch2M_K4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSch2M_K4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

BENCHMARK_MAIN();
