// Statistics, weight histogram and run report on a full-size network (5 relations a node),
// built directly in the store with forward relations and settled potentials.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/RunReport.h"
#include "support/Networks.h"

namespace veskgen {
namespace {

// The network is built once per argument, before the timed loop, so only ComputeStatistics is
// measured; state.range(0) is the node count given by Arg, 200,000 or 2,000,000.
void BM_ComputeStatistics(benchmark::State& state) {
  const auto network = bench::ForwardNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    ComputeStatistics(s);
    // DoNotOptimize on the field the call fills keeps the compiler from dropping a call whose
    // output is never read.
    benchmark::DoNotOptimize(s.statistics);
  }
  // Items are relations. With the default 5 a node, 2,000,000 nodes give NumberOfEdges of
  // 10,000,000, so the rate reads as relations per second.
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

void BM_ComputeWeightHistogram(benchmark::State& state) {
  const auto network = bench::ForwardNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    ComputeWeightHistogram(s);
    benchmark::DoNotOptimize(s.histogram);
  }
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

void BM_BuildRunReport(benchmark::State& state) {
  const auto network = bench::ForwardNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    BuildRunReport(s);
    benchmark::DoNotOptimize(s.report);
  }
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

// Each stage runs at two sizes ten times apart, reported in milliseconds; the same two sizes are
// used for all three stages.
BENCHMARK(BM_ComputeStatistics)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeightHistogram)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRunReport)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

// BENCHMARK_MAIN supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
