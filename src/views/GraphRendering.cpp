#include "views/GraphRendering.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/Rounding.h"
#include "model/NetworkStatistics.h"
#include "model/NodeNames.h"
#include "views/GraphGeometry.h"
#include "views/Panels.h"
#include "views/RelationColours.h"

namespace veskgen {
namespace {

constexpr Rgb kMoneyGreen{192, 220, 192};

int32_t NodeCount(const ModelState& s) {
  return std::min(s.N(), s.store.Capacity());
}

bool IsCritical(const PotentialEntry& p) {
  return p.Early == p.Late;
}

// Text of a level or row label, or "###" when it is wider than the limit.
std::string_view LabelText(Canvas& canvas, int32_t value, int64_t limit, char (&buffer)[16]) {
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (canvas.TextWidth(text) > limit) return "###";
  return text;
}

// How one class of relations is drawn in one mode.
struct RelationPass {
  int32_t relationClass;
  int32_t mode;
  Rgb classColour;
  bool arrows;
  int32_t banditLimit;  // a weight below it marks a bandit
};

RelationPass BeginRelationPass(Canvas& canvas, const ModelState& s, int32_t relationClass,
                               int32_t mode) {
  const Rgb classColour = ClassColour(relationClass);
  if (mode == 0) canvas.SetPenColour(s.maxEarly() > 0 ? classColour : kBlack);
  return {relationClass, mode, classColour, s.N() <= kArrowNodeLimit || mode > 0,
          -s.NetworkSettings().RangeOfWeight};
}

// The relation in slot j of node i, when it is of the pass's class (or of none).
void DrawRelation(Canvas& canvas, const ModelState& s, const GraphView& view,
                  const RelationPass& pass, int32_t i, int32_t j) {
  const int32_t target = std::abs(s.store.Successors[i].Slot[j]);
  const int32_t w = s.store.Weights[i].Weight[j];
  const int32_t c = ClassifyRelation(s, i, target, w);
  if (c != pass.relationClass && c != Undefined) return;
  if (target < 1 || target > s.store.Capacity()) return;  // no position to draw to
  if (pass.mode < 0) canvas.SetPenColour(kSilver);
  if (pass.mode > 0) canvas.SetPenColour(pass.classColour);
  const bool bandit = pass.mode >= 0 && w < pass.banditLimit;
  Rgb remembered{};
  if (bandit) {
    remembered = canvas.PenColour();
    canvas.SetPenColour(BanditColour);
  }
  const LayoutEntry& tail = s.store.Layout[i];
  const LayoutEntry& head = s.store.Layout[target];
  const Point from = NodeCentre(view, tail.Level, tail.Row);
  const Point to = NodeCentre(view, head.Level, head.Row);
  if (pass.arrows) {
    DrawArrow(canvas, view, from.x, from.y, to.x, to.y);
  } else {
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
  }
  if (bandit) canvas.SetPenColour(remembered);
}

struct SlotRef {
  int32_t tail;
  int32_t slot;
};

// The relations that leave or enter node selected, in node and slot order: what every class
// pass of the overlay visits. Gathered once so that a large network is scanned once, not once
// per class.
std::vector<SlotRef> RelationsTouching(const ModelState& s, int32_t selected) {
  std::vector<SlotRef> refs;
  const int32_t n = NodeCount(s);
  const std::span<const SuccessorEntry> successors = s.store.Successors;
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& entry = successors[i];
    const int32_t count = std::clamp(entry.Count, 0, MaxSuccessors);
    for (int32_t j = 0; j < count; ++j)
      if (i == selected || std::abs(entry.Slot[j]) == selected) refs.push_back({i, j});
  }
  return refs;
}

// The integer interval of unzoomed positions p (level x SX, or row x SY) whose circle,
// from RoundHalfEven((p - R) Z) + offset to RoundHalfEven((p + R) Z) + offset, is not
// skipped against a window extent: left < extent and right > 0. Both edges grow with p, so
// testing against the interval is exactly the per-node test, without rounding per node.
struct UnitRange {
  int64_t lo, hi;
};

UnitRange VisibleUnits(int32_t offset, int32_t extent, int32_t r, double z) {
  const auto first = [&](int64_t p) {
    return RoundHalfEven(static_cast<double>(p - r) * z) + offset;
  };
  const auto last = [&](int64_t p) {
    return RoundHalfEven(static_cast<double>(p + r) * z) + offset;
  };
  int64_t hi = static_cast<int64_t>(std::floor((extent - static_cast<double>(offset)) / z)) + r;
  while (first(hi) >= extent) --hi;
  while (first(hi + 1) < extent) ++hi;
  int64_t lo = static_cast<int64_t>(std::ceil(-static_cast<double>(offset) / z)) - r;
  while (last(lo) <= 0) ++lo;
  while (last(lo - 1) > 0) --lo;
  return {lo, hi};
}

struct LabelRange {
  int32_t first, last;
};

// The labels k in lowest..highest whose position k x step + offset lies within margin of
// 0..extent; every label that can touch the window is among them.
LabelRange LabelsNear(int32_t offset, int32_t extent, int64_t margin, double step, int32_t lowest,
                      int32_t highest) {
  const double from = std::floor((-static_cast<double>(offset) - margin) / step) - 1;
  const double to = std::ceil((static_cast<double>(extent) - offset + margin) / step) + 1;
  return {static_cast<int32_t>(std::max<double>(lowest, from)),
          static_cast<int32_t>(std::min<double>(highest, to))};
}

void DrawIncompleteNetworkNote(Canvas& canvas) {
  canvas.SetFontSize(8);
  canvas.SetFontColour(kBlack);
  canvas.SetBrushStyle(BrushStyle::Clear);
  const int32_t h = canvas.TextHeight("M");
  int32_t y = 16;
  for (const std::string_view text : kIncompleteNetworkLines) {
    canvas.TextOut(16, y, text);
    y += h;
  }
  canvas.SetBrushStyle(BrushStyle::Solid);
}

}  // namespace

void DrawGraph(Canvas& bitmap, const ModelState& s, const GraphView& view, const ViewFlags& flags,
               int32_t mode) {
  if (s.N() <= 0) return;
  if (mode <= 0) {
    bitmap.SetPenStyle(PenStyle::Solid);
    bitmap.SetPenWidth(1);
    bitmap.SetPenMode(PenMode::Copy);
    bitmap.SetPenColour(kWhite);
    bitmap.SetBrushStyle(BrushStyle::Solid);
    bitmap.SetBrushColour(kWhite);
    bitmap.Rectangle(0, 0, view.clientWidth, view.clientHeight);
  }
  bitmap.SetPenMode(PenMode::Copy);
  bitmap.SetPenStyle(PenStyle::Solid);
  bitmap.SetPenWidth(PenWidthByZoom[view.zoomIndex]);
  bitmap.SetPenColour(kGrey);
  bitmap.SetBrushStyle(BrushStyle::Solid);
  bitmap.SetBrushColour(kWhite);
  if (s.result.TrialCount > 0 && s.flags.generationAborted) {
    // Its layout was never made: every node would sit on one spot.
    if (mode <= 0) DrawIncompleteNetworkNote(bitmap);
  } else if (s.result.TrialCount > 0) {
    std::vector<SlotRef> touching;
    if (mode > 0) touching = RelationsTouching(s, mode);
    const auto drawClass = [&](int32_t relationClass) {
      if (mode <= 0) return DrawRelationsOfClass(bitmap, s, view, relationClass, mode);
      const RelationPass pass = BeginRelationPass(bitmap, s, relationClass, mode);
      for (const SlotRef& ref : touching) DrawRelation(bitmap, s, view, pass, ref.tail, ref.slot);
    };
    if (s.maxEarly() > 0) {
      const GraphFilter filter = view.filterState;
      if (filter >= GraphFilter::ShowAll) drawClass(Effectless);
      if (filter >= GraphFilter::ShowAllButEffectless) drawClass(CanBeDeterminant);
      if (filter >= GraphFilter::ShowDeterminant) {
        drawClass(DeterminantLate);
        drawClass(DeterminantEarly);
        drawClass(DeterminantEarlyAndLate);
      }
      drawClass(Critical);
      DrawNodes(bitmap, s, view, 0, mode);
      if (mode == 0 && filter == GraphFilter::ShowCritical) {
        // The critical path once more, over the silver non-critical nodes.
        DrawRelationsOfClass(bitmap, s, view, Critical, 0);
        DrawNodes(bitmap, s, view, Critical, 0);
      }
    } else {
      drawClass(Undefined);
      DrawNodes(bitmap, s, view, 0, mode);
    }
    if (flags.levelsOn) DrawLevelLabels(bitmap, s, view);
  }
  bitmap.SetPenColour(kBlack);
}

void DrawRelationsOfClass(Canvas& canvas, const ModelState& s, const GraphView& view,
                          int32_t relationClass, int32_t mode) {
  if (s.N() > kLineNodeLimit && mode <= 0) return;
  const RelationPass pass = BeginRelationPass(canvas, s, relationClass, mode);
  const int32_t n = NodeCount(s);
  const std::span<const SuccessorEntry> successors = s.store.Successors;
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& entry = successors[i];
    const int32_t count = std::clamp(entry.Count, 0, MaxSuccessors);
    for (int32_t j = 0; j < count; ++j) {
      // In the overlay only the selected node's relations show; testing that first is far
      // cheaper than classifying and skips the same relations.
      if (mode > 0 && i != mode && std::abs(entry.Slot[j]) != mode) continue;
      DrawRelation(canvas, s, view, pass, i, j);
    }
  }
}

void DrawNodes(Canvas& canvas, const ModelState& s, const GraphView& view, int32_t kind,
               int32_t selected) {
  const double z = view.Z();
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenColour(kBlack);
  canvas.SetFontSize(std::max<int32_t>(4, static_cast<int32_t>(RoundHalfEven(4.0 * z))));

  const int32_t nameWidth =
      std::clamp(s.result.NameWidth > 0 ? s.result.NameWidth : NameWidthFor(s.N()), 3, 5);
  constexpr std::string_view kProbe = "MMMMM";
  const bool names = canvas.TextWidth(kProbe.substr(0, static_cast<size_t>(nameWidth))) <
                     RoundHalfEven(view.R() * z * 2.25);
  const bool dimNonCritical =
      selected == 0 && view.filterState == GraphFilter::ShowCritical && s.projectEnd() > 0;
  const int32_t w = view.clientWidth, h = view.clientHeight;
  const int32_t n = NodeCount(s);
  // In the overlay only the selected node is drawn; nothing else needs visiting.
  const int32_t first = selected > 0 && kind != Critical ? selected : 1;
  const int32_t last = selected > 0 && kind != Critical ? std::min(selected, n) : n;
  const std::span<const LayoutEntry> layout = s.store.Layout;
  const std::span<const PotentialEntry> potentials = s.store.Potentials;

  const UnitRange xs = VisibleUnits(view.offsetX, w, view.R(), z);
  const UnitRange ys = VisibleUnits(view.offsetY, h, view.R(), z);
  const int64_t sx = view.SX(), sy = view.SY();

  for (int32_t v = first; v <= last; ++v) {
    const int64_t x = layout[v].Level * sx;
    const int64_t y = layout[v].Row * sy;
    if (x < xs.lo || x > xs.hi || y < ys.lo || y > ys.hi) continue;  // outside the window
    const bool critical = IsCritical(potentials[v]);
    if (kind == Critical && !critical && v != selected) continue;
    const NodeBox box = NodeCircleBox(view, layout[v].Level, layout[v].Row);
    const bool isSelected = selected != 0 && v == selected;
    if (isSelected) canvas.SetBrushColour(kYellow);
    Rgb pen = kSilver;
    if (selected == 0 || v == selected) {
      if (critical) {
        pen = kRed;
      } else if (!dimNonCritical) {
        pen = kBlack;
      }
    }
    canvas.SetPenColour(pen);
    const bool drawn = selected <= 0 || v == selected;
    if (drawn) canvas.Ellipse(box.left, box.top, box.right, box.bottom);
    if (names) {
      char buffer[16];
      const std::string_view text(buffer, static_cast<size_t>(NodeNameTo(buffer, nameWidth, v)));
      const int32_t tx = box.left + (box.right - box.left - canvas.TextWidth(text)) / 2;
      const int32_t ty = box.top + (box.bottom - box.top - canvas.TextHeight(text)) / 2;
      canvas.SetBrushStyle(BrushStyle::Clear);
      canvas.SetFontColour(pen == kSilver ? kSilver : kBlack);
      if (drawn) canvas.TextOut(tx, ty, text);
      canvas.SetFontColour(kBlack);
      canvas.SetBrushStyle(BrushStyle::Solid);
    }
    canvas.SetBrushColour(kWhite);
  }
}

void DrawLevelLabels(Canvas& canvas, const ModelState& s, const GraphView& view) {
  const int32_t levels = s.store.Layout[0].Level;
  const int32_t rows = s.store.Layout[0].Row;
  if (levels <= 0 || rows <= 0 || view.nodeSizeIndex <= 1) return;
  const double z = view.Z();
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.SetFontColour(kMoneyGreen);
  const int64_t limit = RoundHalfEven(view.SX() * z * 0.8);
  const int32_t w = view.clientWidth, h = view.clientHeight;
  // A label is never larger than this, so labels further than it off the window can be
  // passed over unmeasured: a chain of a million levels has a million labels.
  const int64_t margin =
      2 + std::max({limit, int64_t{canvas.TextWidth("###")}, int64_t{canvas.TextHeight("###")}});
  char buffer[16];
  const LabelRange cs = LabelsNear(view.offsetX, w, margin, view.SX() * z, 0, levels);
  for (int32_t c = cs.first; c <= cs.last; ++c) {
    const std::string_view text = LabelText(canvas, c, limit, buffer);
    const int32_t tw = canvas.TextWidth(text);
    const int32_t th = canvas.TextHeight(text);
    const int64_t x =
        RoundHalfEven(static_cast<double>(int64_t{c} * view.SX()) * z) + view.offsetX - tw / 2;
    if (x + tw > 0 && x < w) canvas.TextOut(static_cast<int32_t>(x), th / 2, text);
  }
  const LabelRange rs = LabelsNear(view.offsetY, h, margin, view.SY() * z, 1, rows);
  for (int32_t r = rs.first; r <= rs.last; ++r) {
    const std::string_view text = LabelText(canvas, r, limit, buffer);
    const int32_t th = canvas.TextHeight(text);
    const int64_t y =
        RoundHalfEven(static_cast<double>(int64_t{r} * view.SY()) * z) + view.offsetY - th / 2;
    if (y + th > 0 && y < h) canvas.TextOut(th / 2, static_cast<int32_t>(y), text);
  }
}

}  // namespace veskgen
