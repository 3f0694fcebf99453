/*
 * Paints the settings diagram and the diagram of generated weights on a Canvas.
 * DrawFrequencyDiagram draws the frame, the text, a red cross at (P1, P2) for shapeable kinds and
 * a polyline over the Frequency table. Pointer input goes through SetParameters and
 * ShapeCurrentKind before a redraw. The actual-weights diagram loads the histogram into the record
 * with SetModel and SetFrequency, draws, then restores the saved frequencies and header.
 */
#include "views/FrequencyDiagram.h"

#include <algorithm>
#include <string>

#include "model/NetworkStatistics.h"
#include "base/Rounding.h"

namespace veskgen {

namespace {
constexpr Rgb kMediumGrey{160, 160, 164};
}

std::string_view DiagramKindName(DistributionKind kind) {
  switch (kind) {
    case DistributionKind::Constant:
      return "Constant";
    case DistributionKind::Normal:
      return "Normal";
    case DistributionKind::Fuzzy:
      return "Fuzzy";
    case DistributionKind::Beta:
      return "Beta";
    case DistributionKind::Actual:
      // Actual leaves the switch, as does any value outside the enum, and gets this name.
      break;
  }
  return "Weights but Bandits";
}

void DrawFrequencyDiagram(Canvas& canvas, WeightDistribution& d, bool active) {
  const int32_t left = d.Left, top = d.Top, right = d.Right, bottom = d.Bottom;
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(active ? kWhite : kSilver);
  canvas.SetPenColour(kSilver);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenMode(PenMode::Copy);
  // With right and bottom edges excluded, the box covers left - 1 through right + 1.
  canvas.Rectangle(left - 1, top - 1, right + 2, bottom + 2);
  canvas.MoveTo(left - 1, top - 1);
  canvas.LineTo(left - 1, bottom + 1);
  canvas.LineTo(right + 1, bottom + 1);
  // Inactive stops after erasing, restoring the black pen the active path also ends with.
  if (!active) {
    canvas.SetPenColour(kBlack);
    return;
  }

  const DistributionKind kind = d.Kind;
  // For Actual the title reads above the name, giving "Frequency Diagram of" / "Weights but
  // Bandits".
  const std::string title = kind == DistributionKind::Actual
                                ? std::string("Frequency Diagram of")
                                : "P1=" + std::to_string(d.P1) + "; P2=" + std::to_string(d.P2);
  const int32_t tw = canvas.TextWidth(title);
  const int32_t th = canvas.TextHeight(title);
  const int32_t cx = (left + right) / 2;
  const int32_t cy = (top + bottom) / 2;
  canvas.SetFontColour(kMediumGrey);
  canvas.SetFontSize(8);
  if (kind != DistributionKind::Constant) canvas.TextOut(cx - tw / 2, cy - th / 2, title);
  const std::string_view name = DiagramKindName(kind);
  const int32_t nw = canvas.TextWidth(name);
  // Constant draws no title, so its name takes the title's place, measured with the title's
  // height.
  canvas.TextOut(cx - nw / 2, kind == DistributionKind::Constant ? cy - th / 2 : cy + th / 2, name);

  if (kind == DistributionKind::Normal || kind == DistributionKind::Fuzzy ||
      kind == DistributionKind::Beta) {
    // P1 and P2 are offsets from the frame's left and top edges.
    const int32_t px = left + d.P1, py = top + d.P2;
    canvas.SetPenColour(kRed);
    canvas.MoveTo(px - 1, py);
    canvas.LineTo(px + 2, py);
    canvas.MoveTo(px, py - 1);
    canvas.LineTo(px, py + 2);
  }

  canvas.SetPenColour(kGrey);
  // The loop reads Frequency[0..classes], so the clamp keeps it within the 101 entries.
  const int32_t classes = std::clamp(d.DiagramClasses, 1, 100);
  // The maximum covers all 101 entries, not only those drawn.
  d.FrequencyMax = *std::max_element(d.Frequency.begin(), d.Frequency.end());
  const double sx = static_cast<double>(right - left) / classes;
  double sy = 0;
  // Actual bins read as percentages, so 100 reaches the top; other kinds scale their largest entry
  // to the top, and an all-zero table leaves sy 0, a flat line.
  if (kind == DistributionKind::Actual)
    sy = (bottom - top) / 100.0;
  else if (d.FrequencyMax > 0)
    sy = static_cast<double>(bottom - top) / d.FrequencyMax;
  canvas.MoveTo(left, bottom);
  // With right - left = 100 and 50 classes, sx = 2 and point i lies at left + 2i.
  for (int32_t i = 0; i <= classes; ++i)
    canvas.LineTo(left + static_cast<int32_t>(RoundHalfEven(i * sx)),
                  bottom - static_cast<int32_t>(RoundHalfEven(d.Frequency[i] * sy)));
  canvas.LineTo(right, bottom);
  canvas.SetPenColour(kBlack);
}

void SetParametersFromPointer(WeightDistribution& d, Canvas& canvas, int32_t x, int32_t y) {
  // Constant has no parameters to shape.
  if (d.Kind == DistributionKind::Constant) return;
  SetParameters(d, x, y, false);
  ShapeCurrentKind(d);
  DrawFrequencyDiagram(canvas, d, true);
}

PanelRect DrawActualWeightsDiagram(Canvas& canvas, WeightDistribution& d,
                                   const WeightHistogram& histogram, const PanelRect& statistics,
                                   const PanelRect& legend, bool networkExists) {
  const DistributionHeader saved = Snapshot(d);
  // Kept because SetModel and SetFrequency overwrite the record's table.
  const std::array<int32_t, 101> savedFrequency = d.Frequency;

  const int32_t a = statistics.top;
  const int32_t bottom = statistics.bottom;
  // Legend right 100, statistics left 110 and right 300 give b = 310.
  const int32_t b = statistics.right + (statistics.left - legend.right);
  const PanelRect outer{b, a, b + (bottom - a), bottom};
  // The drawing area sits two pixels inside the outer square; P1 and P2 are kept.
  SetModel(d, static_cast<int32_t>(DistributionKind::Actual), histogram.scale, b + 2, a + 2,
           outer.right - 2, bottom - 2, d.P1, d.P2);
  for (int32_t i = 0; i <= 100; ++i) SetFrequency(d, i, histogram.bins[i]);
  DrawFrequencyDiagram(canvas, d, networkExists);

  for (int32_t i = 0; i <= 100; ++i) SetFrequency(d, i, savedFrequency[i]);
  SetModel(d, saved);
  return outer;
}

}  // namespace veskgen
