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
#include "views/GraphRendering.h"
#include "views/GraphView.h"

namespace veskgen {
namespace {

class NullCanvas final : public Canvas {
 public:
  void SetPenColour(Rgb c) override { pen_ = c; }
  void SetPenWidth(int32_t) override {}
  void SetPenStyle(PenStyle) override {}
  void SetPenMode(PenMode) override {}
  void SetBrushColour(Rgb) override {}
  void SetBrushStyle(BrushStyle) override {}
  void SetFontColour(Rgb) override {}
  void SetFontSize(int32_t) override {}
  Rgb PenColour() const override { return pen_; }
  Rgb BrushColour() const override { return kWhite; }
  Rgb FontColour() const override { return kBlack; }
  BrushStyle CurrentBrushStyle() const override { return BrushStyle::Solid; }
  int32_t TextWidth(std::string_view t) override { return 6 * static_cast<int32_t>(t.size()); }
  int32_t TextHeight(std::string_view) override { return 12; }
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++primitives; }
  void Ellipse(int32_t, int32_t, int32_t, int32_t) override { ++primitives; }
  void MoveTo(int32_t, int32_t) override { ++primitives; }
  void LineTo(int32_t, int32_t) override { ++primitives; }
  void TextOut(int32_t, int32_t, std::string_view) override { ++primitives; }
  int32_t Width() const override { return 1920; }
  int32_t Height() const override { return 1080; }

  int64_t primitives = 0;

 private:
  Rgb pen_ = kBlack;
};

// rowsPerLevel nodes a level; each node relates to three nodes of the next level, with every
// class represented: the first row is critical, the rest have slack.
std::unique_ptr<ModelState> BuildNetwork(int32_t n, int32_t rowsPerLevel) {
  auto s = std::make_unique<ModelState>(n);
  s->settings.NumberOfNodes = n;
  s->settings.RangeOfWeight = 100;
  s->result.TrialCount = 1;
  s->result.NameWidth = NameWidthFor(n);
  NetworkStore& store = s->store;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t level = (v - 1) / rowsPerLevel;
    const int32_t row = (v - 1) % rowsPerLevel + 1;
    store.Layout[v] = {level, row};
    store.Potentials[v] = {int64_t{level} * 10, int64_t{level} * 10 + (row == 1 ? 0 : row % 7)};
    store.Weights[v].Duration = 10;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t target = v + rowsPerLevel + k - 1;
      if (target < 1 || target > n || target == v) continue;
      SuccessorEntry& e = store.Successors[v];
      store.Weights[v].Weight[e.Count] = k == 2 ? -150 : 10 - k;
      e.Slot[e.Count++] = k == 2 ? -target : target;
    }
  }
  const int32_t levels = (n - 1) / rowsPerLevel;
  store.Layout[0] = {levels, rowsPerLevel};
  s->SetMaxEarly(int64_t{levels} * 10 + 10);
  s->SetProjectEnd(int64_t{levels} * 10 + 10);
  return s;
}

void Redraw(benchmark::State& state, int32_t n, int32_t rowsPerLevel, int32_t mode) {
  const auto s = BuildNetwork(n, rowsPerLevel);
  GraphView view;
  view.clientWidth = 1900;
  view.clientHeight = 1000;
  ViewFlags flags;
  flags.levelsOn = true;
  NullCanvas canvas;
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
  const auto s = BuildNetwork(2'000'000, 1000);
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
