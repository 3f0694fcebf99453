// The measures of a network on generated networks (kept seed 1, E = 5N, other settings at
// their defaults, No Mix as the second argument), beside the run that makes them: generation,
// weights and potentials. Each figure is one stage alone; peakMB is the process's peak so far,
// so run one full-size filter at a time to read the memory of a run with its measures, e.g.
//   bench_measures --benchmark_filter='MeasureNetwork/2000000/100'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <thread>

#include "analysis/CycleComponents.h"
#include "analysis/Levels.h"
#include "analysis/MeasuredGraph.h"
#include "analysis/NetworkMeasures.h"
#include "analysis/OrderStrength.h"
#include "analysis/PositiveCycle.h"
#include "distributions/WeightDistribution.h"
#include "model/Generator.h"
#include "model/HelperThread.h"
#include "model/ModelState.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"
#include "support/RunFloors.h"

using namespace veskgen;

namespace {

ModelState& State() {
  static auto s = std::make_unique<ModelState>(MaxNodes);
  return *s;
}

void MakeRun(int32_t nodes, int32_t noMix) {
  ModelState& s = State();
  ResetToDefaults(s);
  InitWeightDistribution(s.distribution);
  s.settings.NumberOfNodes = nodes;
  s.settings.NumberOfEdges = nodes * 5;
  s.settings.NoMix = noMix;
  s.settings.KeepRandomSeed = true;
  s.settings.RandomSeed = 1;
  s.settings.NumberOfEdges = GenerateNetwork(s);
  AssignWeights(s, true);
  ComputeTimePotentials(s);
}

// The network of (nodes, noMix), made once for every benchmark that asks for it in a row.
const ModelState& Network(int32_t nodes, int32_t noMix) {
  static int32_t madeNodes = 0, madeNoMix = -1;
  if (nodes != madeNodes || noMix != madeNoMix) {
    MakeRun(nodes, noMix);
    madeNodes = nodes;
    madeNoMix = noMix;
  }
  return State();
}

void Memory(benchmark::State& state) {
  state.counters["peakMB"] = static_cast<double>(bench::PeakKb()) / 1024;
}

void BM_Run(benchmark::State& state) {
  for (auto _ : state) MakeRun(static_cast<int32_t>(state.range(0)), 100);
  Memory(state);
}

// Levels, cycle components and the positive-cycle verdict: everything but the order strength,
// as MeasureNetwork runs them (the levels on the second core beside the cycle measures).
void BM_MeasuresBesideOrderStrength(benchmark::State& state) {
  const ModelState& s =
      Network(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const StoreGraph graph(s.store, s.N());
  MeasureOptions options;
  for (auto _ : state) {
    MeasureControl control(options);
    TopologicalOrder order;
    LevelFigures levels;
    CycleComponents components;
    bool positive = false;
    double levelsMs = 0, componentsMs = 0, positiveMs = 0;
    state.counters["orderMs"] = bench::Ms([&] { MinimumLagOrder(graph, control, order); });
    {
      std::jthread helper = StartHelper(HelperThreadPays(s.E()), [&] {
        levelsMs = bench::Ms([&] { MeasureLevels(graph, order, control, levels); });
      });
      componentsMs = bench::Ms([&] { FindCycleComponents(graph, order, control, components); });
      const int64_t inCycles = components.nodesInCycles;
      positiveMs =
          bench::Ms([&] { FindPositiveCycle(graph, order, components, control, positive); });
      state.counters["cycleNodes"] = static_cast<double>(inCycles);
    }
    state.counters["levelsMs"] = levelsMs;
    state.counters["componentsMs"] = componentsMs;
    state.counters["positiveMs"] = positiveMs;
    state.counters["positive"] = positive;
  }
  Memory(state);
}

void OrderStrengthOf(benchmark::State& state, bool exact) {
  const ModelState& s =
      Network(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  const StoreGraph graph(s.store, s.N());
  MeasureOptions options;
  MeasureControl control(options);
  TopologicalOrder order;
  MinimumLagOrder(graph, control, order);
  for (auto _ : state) {
    OrderStrength os;
    MeasureOrderStrength(graph, order, exact, kOrderStrengthSample, 1, control, os);
    state.counters["os"] = os.os;
    state.counters["halfwidth"] = os.halfwidth;
  }
  Memory(state);
}

void BM_SampledOrderStrength(benchmark::State& state) {
  OrderStrengthOf(state, false);
}
void BM_ExactOrderStrength(benchmark::State& state) {
  OrderStrengthOf(state, true);
}

void BM_MeasureNetwork(benchmark::State& state) {
  const ModelState& s =
      Network(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(MeasureNetwork(s.store, s.N(), {}));
  Memory(state);
}

}  // namespace

BENCHMARK(BM_Run)->Arg(2'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasuresBesideOrderStrength)
    ->Args({2'000'000, 100})
    ->Args({2'000'000, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampledOrderStrength)
    ->Args({2'000'000, 100})
    ->Args({200'000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactOrderStrength)
    ->Args({10'000, 100})
    ->Args({100'000, 100})
    ->Args({1'000'000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureNetwork)
    ->Args({100'000, 100})
    ->Args({2'000'000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
