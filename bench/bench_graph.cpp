// Full redraws of the graph view on a canvas that draws nothing, so that the figures are the
// cost of the core's own passes: 1,000 nodes (arrows), 5,000 nodes (lines), 2,000,000 nodes
// (circles only, off-window nodes skipped), a chain of 2,000,000 levels with level labels,
// a selection of one node at 2,000,000 and a hit test.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "support/Networks.h"
#include "support/NullCanvas.h"
#include "views/GraphRendering.h"
#include "views/GraphView.h"

namespace veskgen {
namespace {

void Redraw(benchmark::State& state, int32_t n, int32_t rowsPerLevel, int32_t mode) {
  const auto s = bench::LevelledNetwork(n, rowsPerLevel);
  GraphView view;
  view.clientWidth = 1900;
  view.clientHeight = 1000;
  ViewFlags flags;
  flags.levelsOn = true;
  bench::NullCanvas canvas(1920, 1080, 6, 12);
  for (auto _ : state) {
    if (mode > 0) DrawGraph(canvas, *s, view, flags, -1);
    DrawGraph(canvas, *s, view, flags, mode);
    benchmark::DoNotOptimize(canvas.primitives);
  }
  state.counters["primitives/redraw"] =
      static_cast<double>(canvas.primitives) / static_cast<double>(state.iterations());
}

void BM_Redraw1000Arrows(benchmark::State& state) {
  Redraw(state, 1000, 40, 0);
}
void BM_Redraw5000Lines(benchmark::State& state) {
  Redraw(state, 5000, 100, 0);
}
void BM_Redraw2MCircles(benchmark::State& state) {
  Redraw(state, 2'000'000, 1000, 0);
}
void BM_Select2M(benchmark::State& state) {
  Redraw(state, 2'000'000, 1000, 1'234'567);
}
// A chain: 2,000,000 levels, each with its label.
void BM_Redraw2MChain(benchmark::State& state) {
  Redraw(state, 2'000'000, 1, 0);
}

void BM_HitTest2M(benchmark::State& state) {
  const auto s = bench::LevelledNetwork(2'000'000, 1000);
  GraphView view;
  for (auto _ : state) benchmark::DoNotOptimize(GraphHitTest(*s, view, 5, 5));
}

BENCHMARK(BM_Redraw1000Arrows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw5000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw2MCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Select2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw2MChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest2M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

BENCHMARK_MAIN();
