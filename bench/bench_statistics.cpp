// Statistics, weight histogram and run report on a full-size network (5 relations a node),
// built directly in the store with forward relations and settled potentials.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "model/ModelState.h"
#include "model/NetworkStatistics.h"
#include "model/RunReport.h"

namespace veskgen {
namespace {

constexpr int32_t kRelationsPerNode = 5;

std::unique_ptr<ModelState> BuildNetwork(int32_t n) {
  auto s = std::make_unique<ModelState>(n);
  s->settings.NumberOfNodes = n;
  s->settings.NumberOfEdges = n * kRelationsPerNode;
  s->settings.RangeOfWeight = 100;
  s->random.Seed = 1;
  NetworkStore& store = s->store;
  for (int32_t u = 1; u < n; ++u) {
    SuccessorEntry& succ = store.Successors[u];
    for (int32_t k = 0; k < kRelationsPerNode; ++k) {
      const int32_t v = u + 1 + s->random.NextInt(std::min(n - u, 1'000));
      const bool maximum = s->random.NextInt(100) == 0;
      succ.Slot[succ.Count] = maximum ? -v : v;
      store.Weights[u].Weight[succ.Count] =
          maximum ? -s->random.NextInt(101) : s->random.NextInt(101);
      ++succ.Count;
      ++store.SuccessorCount[u];
      ++store.PredecessorCount[v];
    }
  }
  // Forward relations only: one sweep in id order settles the early potentials, one back the late.
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& succ = store.Successors[u];
    for (int32_t k = 0; k < succ.Count; ++k) {
      const int32_t v = std::abs(succ.Slot[k]);
      store.Potentials[v].Early = std::max(store.Potentials[v].Early,
                                           store.Potentials[u].Early + store.Weights[u].Weight[k]);
    }
  }
  int64_t maxEarly = 0;
  for (int32_t u = 1; u <= n; ++u) maxEarly = std::max(maxEarly, store.Potentials[u].Early);
  for (int32_t u = n; u >= 1; --u) {
    int64_t late = maxEarly;
    const SuccessorEntry& succ = store.Successors[u];
    for (int32_t k = 0; k < succ.Count; ++k)
      late = std::min(late,
                      store.Potentials[std::abs(succ.Slot[k])].Late - store.Weights[u].Weight[k]);
    store.Potentials[u].Late = late;
  }
  s->SetMaxEarly(maxEarly);
  s->SetProjectEnd(maxEarly);
  s->result.TrialCount = n * kRelationsPerNode;
  s->result.NameWidth = 5;
  s->flags.generationStarted = s->flags.generationFinished = true;
  return s;
}

void BM_ComputeStatistics(benchmark::State& state) {
  const auto network = BuildNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    ComputeStatistics(s);
    benchmark::DoNotOptimize(s.statistics);
  }
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

void BM_ComputeWeightHistogram(benchmark::State& state) {
  const auto network = BuildNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    ComputeWeightHistogram(s);
    benchmark::DoNotOptimize(s.histogram);
  }
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

void BM_BuildRunReport(benchmark::State& state) {
  const auto network = BuildNetwork(static_cast<int32_t>(state.range(0)));
  ModelState& s = *network;
  for (auto _ : state) {
    BuildRunReport(s);
    benchmark::DoNotOptimize(s.report);
  }
  state.SetItemsProcessed(state.iterations() * s.settings.NumberOfEdges);
}

BENCHMARK(BM_ComputeStatistics)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeWeightHistogram)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRunReport)->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

BENCHMARK_MAIN();
