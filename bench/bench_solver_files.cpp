// The solver files side by side, written to a scratch folder and counted: .sch, .json and .dzn
// of one network of 2,000,000 nodes and 10,000,000 relations, without resources and with 4
// (half of them used by each activity). bytes_per_second compares them per byte.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "files/JsonInstanceExport.h"
#include "files/MiniZincDataExport.h"
#include "files/RcpspMaxExport.h"
#include "instance/Resources.h"
#include "support/Networks.h"

namespace veskgen {
namespace {

// The one size used by every benchmark here.
constexpr int32_t kNodes = 2'000'000;

// Built on the first call and shared by every benchmark, so its construction falls outside the
// timed loops.
const ModelState& Network() {
  static const auto s = [] {
    auto network = bench::ForwardNetwork(kNodes, {.perNode = 5, .durations = true});
    network->flags.potentialsFinished = true;
    return network;
  }();
  return *s;
}

// Only an argument of 4 has an assignment, built on the first such call and kept. Any other
// argument, 0 included, gives nullptr, which means no resources.
const ResourceAssignment* Resources(int64_t k) {
  static const ResourceAssignment four = AssignResources(Network(), {4, 0.5, 1, 10, 0.5}, 1);
  return k == 4 ? &four : nullptr;
}

enum Kind { kSch, kJson, kDzn };

// The byte count that each format's counting function reports for the shared network. The return
// after the switch is reached only for a value outside the enum.
int64_t Size(Kind kind, const ResourceAssignment* resources) {
  const ModelState& s = Network();
  switch (kind) {
    case kSch:
      return RcpspMaxSize(s, resources);
    case kJson:
      return JsonInstanceSize(s, {resources, {}});
    case kDzn:
      return MiniZincDataSize(s, {resources, {}});
  }
  return 0;
}

void Write(benchmark::State& state, Kind kind) {
  // An argument of 0 gives nullptr, so the files are written without resources.
  const ResourceAssignment* resources = Resources(state.range(0));
  std::string folder = std::filesystem::temp_directory_path() / "veskgen-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  // Every iteration overwrites this one path, so the folder never holds more than one file.
  const std::string path = folder + "/net";
  const ModelState& s = Network();
  for (auto _ : state) {
    switch (kind) {
      case kSch:
        WriteRcpspMaxFile(s, path, resources);
        break;
      case kJson:
        WriteJsonInstanceFile(s, path, {resources, {}});
        break;
      case kDzn:
        WriteMiniZincDataFile(s, path, {resources, {}});
        break;
    }
  }
  // Bytes processed are the iterations times the size of the last file written. Example: 3 writes
  // of a 500 MB file count as 1.5 GB.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove_all(folder);
}

// Nothing is written: each iteration only counts the bytes the file would take.
void Count(benchmark::State& state, Kind kind) {
  const ResourceAssignment* resources = Resources(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = Size(kind, resources));
  // bytes holds the size from the last iteration, taken as the size of every iteration.
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_WriteSch(benchmark::State& state) {
  Write(state, kSch);
}
void BM_WriteJson(benchmark::State& state) {
  Write(state, kJson);
}
void BM_WriteDzn(benchmark::State& state) {
  Write(state, kDzn);
}
void BM_CountSch(benchmark::State& state) {
  Count(state, kSch);
}
void BM_CountJson(benchmark::State& state) {
  Count(state, kJson);
}
void BM_CountDzn(benchmark::State& state) {
  Count(state, kDzn);
}

// The argument: the number of resources.
BENCHMARK(BM_WriteSch)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJson)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDzn)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountSch)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountJson)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountDzn)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

BENCHMARK_MAIN();
