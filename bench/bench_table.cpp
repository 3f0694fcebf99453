// Relation table redraws on a full-size network (2,000,000 nodes, 5 relations a node) on a
// canvas that draws nothing: a full redraw, a scroll by 1,000 rows in both views, the build of
// the predecessor index, and the full-scan searches behind Ctrl+Shift+End and J.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/TableCommands.h"
#include "model/ModelState.h"
#include "support/Networks.h"
#include "support/NullCanvas.h"
#include "views/TableNavigation.h"
#include "views/TableView.h"

namespace veskgen {
namespace {

// These two values must match the shape passed to ForwardNetwork in Shared().
constexpr int32_t kNodes = 2'000'000;
constexpr int32_t kRelationsPerNode = 5;

// State that every benchmark in this file shares. The canvas is 1600 by 1200 with 7-pixel
// characters and 13-pixel text, which sets how many rows and columns fit.
struct Bench {
  std::unique_ptr<ModelState> s;
  bench::NullCanvas canvas{1600, 1200, 7, 13};
  TableView t;
  ViewFlags views;
  MainPointer pointer;
  TableAnchors anchors;
};

// The function-local static is built on the first call only, so the 2,000,000-node network and its
// first redraw are paid for once per process.
Bench& Shared() {
  static const std::unique_ptr<Bench> bench = [] {
    auto b = std::make_unique<Bench>();
    b->s = bench::ForwardNetwork(
        kNodes, {.perNode = kRelationsPerNode, .durations = true, .maximumWeights = 250});
    ModelState& s = *b->s;
    NetworkStore& store = s.store;
    // Relation 1,000,000 gets marked as the last relation. Node 1,000,000 is below n, so it has 5
    // successors and slot 0 exists. std::abs drops the minus sign that marks a maximum-type
    // relation.
    s.result.LastRelationFrom = 1'000'000;
    s.result.LastRelationTo = std::abs(store.Successors[1'000'000].Slot[0]);
    s.flags.potentialsStarted = true;
    s.statistics.statisticsValid = true;
    // A large window: all 16 columns and all 50 rows.
    b->anchors = {8, 8, 25, 100, 100, 60, 1600, 1200};
    // This first full redraw fills the view's row and column counts and maxFirstRow, which Scroll
    // and the other benchmarks read.
    RedrawTableView(b->canvas, s, b->t, b->anchors, TableParts::All);
    return b;
  }();
  return *bench;
}

// Scroll starts at the top of the chosen view and redraws fully first, so that visibleRows and
// maxFirstRow belong to that view before the timed loop.
void Scroll(benchmark::State& state, bool predecessorView) {
  Bench& b = Shared();
  b.t.predecessorView = predecessorView;
  b.t.firstRow = 0;
  RedrawTableView(b.canvas, *b.s, b.t, b.anchors, TableParts::All);
  TableCommandContext c{*b.s, b.t, b.views, b.pointer};
  for (auto _ : state) {
    // Jumping back to the top at the last page keeps every iteration a full scroll step instead of
    // a no-op at the end of the table.
    if (b.t.firstRow >= b.t.maxFirstRow) b.t.firstRow = 0;
    const auto result = TableKeyDown(c, MainKey::Down, {true, true}, MainFocus::None);
    // Only the parts named by the key's result are redrawn, as the application does after a key
    // press.
    RedrawTableView(b.canvas, *b.s, b.t, b.anchors, result.redraw);
  }
  state.counters["rows"] = b.t.visibleRows;
  state.counters["cols"] = b.t.visibleCols;
  // builds shows how often the predecessor index was rebuilt while scrolling in that view.
  state.counters["builds"] = static_cast<double>(b.t.predecessorIndex.Builds());
  // The successor view is put back because later benchmarks share this Bench.
  b.t.predecessorView = false;
}

void BM_FullRedraw(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) RedrawTableView(b.canvas, *b.s, b.t, b.anchors, TableParts::All);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_ScrollRedraw(benchmark::State& state) {
  Scroll(state, false);
}
BENCHMARK(BM_ScrollRedraw)->Unit(benchmark::kMillisecond);

void BM_ScrollRedrawPredecessorView(benchmark::State& state) {
  Scroll(state, true);
}
BENCHMARK(BM_ScrollRedrawPredecessorView)->Unit(benchmark::kMillisecond);

void BM_PredecessorIndexBuild(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) {
    // Invalidating before each Refresh makes every iteration a full build rather than a reuse of
    // the built index.
    b.t.predecessorIndex.Invalidate();
    b.t.predecessorIndex.Refresh(*b.s, 1, 1);
  }
}
BENCHMARK(BM_PredecessorIndexBuild)->Unit(benchmark::kMillisecond);

void BM_StepToBanditNode(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(StepToBanditNode(*b.s, b.t, true));
}
BENCHMARK(BM_StepToBanditNode)->Unit(benchmark::kMillisecond);

void BM_StepToCriticalFork(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(StepToCriticalFork(*b.s, b.t, true));
}
BENCHMARK(BM_StepToCriticalFork)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskgen

BENCHMARK_MAIN();
