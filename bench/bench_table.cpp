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
#include "views/TableNavigation.h"
#include "views/TableView.h"

namespace veskgen {
namespace {

constexpr int32_t kNodes = 2'000'000;
constexpr int32_t kRelationsPerNode = 5;

class NullCanvas : public Canvas {
 public:
  void SetPenColour(Rgb c) override { pen_ = c; }
  void SetPenWidth(int32_t) override {}
  void SetPenStyle(PenStyle) override {}
  void SetPenMode(PenMode) override {}
  void SetBrushColour(Rgb c) override { brush_ = c; }
  void SetBrushStyle(BrushStyle) override {}
  void SetFontColour(Rgb c) override { font_ = c; }
  void SetFontSize(int32_t) override {}
  Rgb PenColour() const override { return pen_; }
  Rgb BrushColour() const override { return brush_; }
  Rgb FontColour() const override { return font_; }
  BrushStyle CurrentBrushStyle() const override { return BrushStyle::Solid; }
  int32_t TextWidth(std::string_view t) override { return static_cast<int32_t>(t.size()) * 7; }
  int32_t TextHeight(std::string_view) override { return 13; }
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++ops; }
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override { ++ops; }
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override {}
  void TextOut(int32_t, int32_t, std::string_view t) override { ops += t.size(); }
  int32_t Width() const override { return 1600; }
  int32_t Height() const override { return 1200; }
  int64_t ops = 0;

 private:
  Rgb pen_, brush_, font_;
};

struct Bench {
  std::unique_ptr<ModelState> s;
  NullCanvas canvas;
  TableView t;
  ViewFlags views;
  MainPointer pointer;
  TableAnchors anchors;
};

Bench& Shared() {
  static const std::unique_ptr<Bench> bench = [] {
    auto b = std::make_unique<Bench>();
    b->s = std::make_unique<ModelState>(kNodes);
    ModelState& s = *b->s;
    s.settings.NumberOfNodes = kNodes;
    s.settings.NumberOfEdges = kNodes * kRelationsPerNode;
    s.settings.RangeOfWeight = 100;
    s.random.Seed = 1;
    NetworkStore& store = s.store;
    for (int32_t u = 1; u < kNodes; ++u) {
      SuccessorEntry& succ = store.Successors[u];
      store.Weights[u].Duration = s.random.NextInt(101);
      for (int32_t k = 0; k < kRelationsPerNode; ++k) {
        const int32_t v = u + 1 + s.random.NextInt(std::min(kNodes - u, 1'000));
        const bool maximum = s.random.NextInt(100) == 0;
        succ.Slot[succ.Count] = maximum ? -v : v;
        store.Weights[u].Weight[succ.Count] =
            maximum ? -s.random.NextInt(250) : s.random.NextInt(101);
        ++succ.Count;
        ++store.SuccessorCount[u];
        ++store.PredecessorCount[v];
      }
    }
    for (int32_t u = 1; u <= kNodes; ++u) {
      const SuccessorEntry& succ = store.Successors[u];
      for (int32_t k = 0; k < succ.Count; ++k) {
        const int32_t v = std::abs(succ.Slot[k]);
        store.Potentials[v].Early = std::max(
            store.Potentials[v].Early, store.Potentials[u].Early + store.Weights[u].Weight[k]);
      }
    }
    int64_t maxEarly = 0;
    for (int32_t u = 1; u <= kNodes; ++u) maxEarly = std::max(maxEarly, store.Potentials[u].Early);
    for (int32_t u = kNodes; u >= 1; --u) {
      int64_t late = maxEarly;
      const SuccessorEntry& succ = store.Successors[u];
      for (int32_t k = 0; k < succ.Count; ++k)
        late = std::min(late,
                        store.Potentials[std::abs(succ.Slot[k])].Late - store.Weights[u].Weight[k]);
      store.Potentials[u].Late = late;
    }
    s.SetMaxEarly(maxEarly);
    s.SetProjectEnd(maxEarly);
    s.result.TrialCount = kNodes * kRelationsPerNode;
    s.result.RelationCount = kNodes * kRelationsPerNode;
    s.result.NameWidth = 5;
    s.result.LastRelationFrom = 1'000'000;
    s.result.LastRelationTo = std::abs(store.Successors[1'000'000].Slot[0]);
    s.flags.generationStarted = s.flags.generationFinished = s.flags.potentialsStarted = true;
    s.statistics.statisticsValid = true;
    // A large window: all 16 columns and all 50 rows.
    b->anchors = {8, 8, 25, 100, 100, 60, 1600, 1200};
    RedrawTableView(b->canvas, s, b->t, b->anchors, TableParts::All);
    return b;
  }();
  return *bench;
}

void Scroll(benchmark::State& state, bool predecessorView) {
  Bench& b = Shared();
  b.t.predecessorView = predecessorView;
  b.t.firstRow = 0;
  RedrawTableView(b.canvas, *b.s, b.t, b.anchors, TableParts::All);
  TableCommandContext c{*b.s, b.t, b.views, b.pointer};
  for (auto _ : state) {
    if (b.t.firstRow >= b.t.maxFirstRow) b.t.firstRow = 0;
    const auto result = TableKeyDown(c, MainKey::Down, {true, true}, MainFocus::None);
    RedrawTableView(b.canvas, *b.s, b.t, b.anchors, result.redraw);
  }
  state.counters["rows"] = b.t.visibleRows;
  state.counters["cols"] = b.t.visibleCols;
  state.counters["builds"] = static_cast<double>(b.t.predecessorIndex.Builds());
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
