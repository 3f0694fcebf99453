/*
 * Draws two boxes side by side: the relation colour key with navigation help, and the network
 * statistics to its right. DrawLegend measures its longest line to size both boxes and stores the
 * statistics origin in PanelRects, so it must run before DrawStatisticsPanel. Each box is either
 * erased to silver or framed in white and filled line by line through PanelText, which trims lines
 * to the box. Counts become text through Decimal, and shares and means through HundredthsText.
 */
#include "views/Panels.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "base/Rounding.h"
#include "views/RelationColours.h"

namespace veskgen {

namespace {

// 24 characters hold any int64 in decimal (at most 20 with the sign); the string ends where
// to_chars stopped.
std::string Decimal(int64_t value) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The pen is silver too, so no border remains; afterwards the white brush and black pen that the
// other drawing expects are restored.
void Erase(Canvas& canvas, const PanelRect& r) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kSilver);
  canvas.SetPenColour(kSilver);
  canvas.Rectangle(r.left, r.top, r.right, r.bottom);
  canvas.SetBrushColour(kWhite);
  canvas.SetPenColour(kBlack);
}

// A line longer than its panel loses the characters that would reach the right border, so
// that nothing is drawn outside the area the panel's next drawing erases.
void PanelText(Canvas& canvas, const PanelRect& r, int32_t x, int32_t y, std::string_view text) {
  // Characters are dropped from the end one at a time until the text fits; a text with no room at
  // all is drawn empty.
  const int32_t room = r.right - 1 - x;
  while (!text.empty() && canvas.TextWidth(text) > room) text.remove_suffix(1);
  canvas.TextOut(x, y, text);
}

}  // namespace

// Sign and magnitude are handled apart, so the two digits are never negative. Examples: −305 gives
// "-3.05" and 7 gives "0.07".
std::string HundredthsText(int64_t value100) {
  const int64_t magnitude = value100 < 0 ? -value100 : value100;
  std::string text = value100 < 0 ? "-" : "";
  text += Decimal(magnitude / 100);
  text += '.';
  const int64_t hundredths = magnitude % 100;
  if (hundredths < 10) text += '0';
  text += Decimal(hundredths);
  return text;
}

// Example: count 1 of total 3 gives q = 3333.3, rounded to 3333, so the text is "1 ( 33.33% )".
std::string ShareText(int64_t count, int64_t total) {
  const int64_t q =
      total > 0 ? RoundHalfEven(static_cast<double>(count) / static_cast<double>(total) * 10000.0)
                : 0;
  return Decimal(count) + " ( " + HundredthsText(q) + "% )";
}

void DrawLegend(Canvas& canvas, PanelRects& panels, int32_t x, int32_t y, bool visible) {
  const int32_t h = canvas.TextHeight("M");
  const int32_t w =
      canvas.TextWidth("Click on Relation or on Early or on Late time potential to navigate.");
  // The statistics box starts x + w + 4h, about 2h right of the key box's right edge at x + w + 2h
  // + 1.
  panels.statisticsOrigin = {x + w + 4 * h, y};
  // Both rectangle and origin are set even when the key is hidden, so the erase covers the right
  // area and the statistics panel still finds its origin. The box is 19 text lines tall.
  panels.LegendRect = {x, y, x + w + 2 * h + 1, y + 19 * h + 1};
  const PanelRect& r = panels.LegendRect;
  if (!visible) {
    Erase(canvas, r);
    return;
  }
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kWhite);
  canvas.SetPenColour(kBlack);
  canvas.Rectangle(r.left, r.top, r.right, r.bottom);

  const int32_t tx = x + h, ty = y + h;
  struct Line {
    Rgb colour;
    std::string_view text;
  };
  static constexpr Line kKeys[] = {
      {kBlack, "RELATION COLOUR KEYS:"},
      {kMediumGrey, "Effectless (not determinant between the time potentials)"},
      {kAqua, "Can be determinant within the range of Total Float"},
      {kNavy, "Determinant between Early time potentals"},
      {kGreen, "Determinant between Late time potentials"},
      {kTeal, "Determinant between Early and Late time potentials too"},
      {kRed, "Critical (determinant between critical time potentials)"},
  };
  int32_t line = 0;
  for (const Line& key : kKeys) {
    canvas.SetFontColour(key.colour);
    PanelText(canvas, r, tx, ty + line++ * h, key.text);
  }
  // The bandit line is drawn in white on the bandit colour. Its text starts and ends with a space,
  // so it begins one space width to the left, which keeps its words in line with the keys above.
  canvas.SetBrushColour(BanditColour);
  canvas.SetFontColour(kWhite);
  PanelText(canvas, r, tx - canvas.TextWidth(" "), ty + 7 * h,
            " Bandit: Relation in the unmixed (\"orderly\") Lower Triangle ");

  canvas.SetBrushColour(kWhite);
  canvas.SetFontColour(kBlack);
  // Each section starts one and a half lines after the previous section's last line.
  const int32_t ty2 = ty + 7 * h + h + h / 2;
  PanelText(canvas, r, tx, ty2, "TABLE NAVIGATION:");
  PanelText(canvas, r, tx, ty2 + h, "Use navigation keys or mouse wheel to Scroll.");
  PanelText(canvas, r, tx, ty2 + 2 * h,
            "Use Shift(x10), Ctrl(x100) or Ctrl+Shift(x1000) for fast Scroll.");
  PanelText(canvas, r, tx, ty2 + 3 * h,
            "Click on Table Heading to shift Predecessors/Successors View.");
  const int32_t ty3 = ty2 + 3 * h + h + h / 2;
  PanelText(canvas, r, tx, ty3, "NETWORK NAVIGATION:");
  PanelText(canvas, r, tx, ty3 + h,
            "Click on Relation or on Early or on Late time potential to navigate.");
  PanelText(canvas, r, tx, ty3 + 2 * h,
            "Use Home and End keys in combination with Shift and Ctrl keys");
  PanelText(canvas, r, tx, ty3 + 3 * h, "to navigate among Sources, Sinks or Bandits.");
  canvas.SetBrushColour(kWhite);
  canvas.SetPenColour(kBlack);
}

// Needs DrawLegend to run first, since that call sets statisticsOrigin.
void DrawStatisticsPanel(Canvas& canvas, PanelRects& panels, const ModelState& s, bool visible) {
  const auto [x, y] = panels.statisticsOrigin;
  const int32_t h = canvas.TextHeight("M");
  const int32_t w = canvas.TextWidth("Maximum number of links (at a node): 99999999999");
  panels.StatisticsRect = {x, y, x + w + 2 * h + 1, y + 19 * h + 1};
  const PanelRect& r = panels.StatisticsRect;
  const NetworkStatistics& st = s.statistics;
  // An aborted generation leaves a network that nothing counts: the panel says so rather than
  // leave a gap beside the key.
  const bool incomplete = visible && !st.statisticsValid && s.flags.generationAborted;
  // Erases the area when the panel is hidden, or when there are no figures and no aborted
  // generation to explain.
  if (!visible || (!st.statisticsValid && !incomplete)) {
    Erase(canvas, r);
    return;
  }
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColour(kWhite);
  canvas.SetPenColour(kBlack);
  canvas.Rectangle(r.left, r.top, r.right, r.bottom);
  canvas.SetFontColour(kBlack);
  const int32_t tx = x + h;
  PanelText(canvas, r, tx, y + h, "NETWORK STATISTICS:");

  const int32_t y1 = y + h + h + h / 2;
  if (incomplete) {
    int32_t line = 0;
    for (const std::string_view text : kIncompleteNetworkLines)
      PanelText(canvas, r, tx, y1 + line++ * h, text);
    return;
  }
  const int64_t nodes = s.N();
  const int64_t edges = s.E();
  // Recursions counts the potential passes after the first. Levels start at 0, so the level count
  // is Layout[0].Level + 1, and Layout[0].Row is shown as the largest level's size.
  const std::string figures[] = {
      "Number of positive sources: " + Decimal(st.positiveSources),
      "Number of positive sinks: " + Decimal(st.positiveSinks),
      "Number of bandits: " + Decimal(s.summary.bandits) +
          " ( Recursions: " + Decimal(s.potentials.potentialPasses - 1) + " )",
      "Maximum number of predecessors: " + Decimal(st.maxPredecessors),
      "Maximum number of successors: " + Decimal(st.maxSuccessors),
      "Maximum number of links (at a node): " + Decimal(st.maxLinks),
      "Edges in the upper triangle: " + ShareText(st.upperTriangleEdges, edges),
      "Number of levels: " + Decimal(static_cast<int64_t>(s.store.Layout[0].Level) + 1),
      "Maximum number of nodes per level: " + Decimal(s.store.Layout[0].Row),
  };
  int32_t line = 0;
  for (const std::string& text : figures) PanelText(canvas, r, tx, y1 + line++ * h, text);

  // The potential figures are left out unless maxEarly is positive. They start at y1 + 9.5h, half
  // a line below the last of the nine figure lines.
  if (s.maxEarly() > 0) {
    const int32_t y2 = y1 + 8 * h + h + h / 2;
    const std::string potentials[] = {
        "Number of critical nodes: " + ShareText(st.criticalNodes, nodes),
        "Number of critical relations: " + ShareText(st.criticalRelations, edges),
        "Number of effectless relations: " + ShareText(st.effectlessRelations, edges),
        "Maximum slack: " + Decimal(st.maxSlack),
        "Mean slack: " + HundredthsText(st.meanSlack100),
        st.multipleCriticalPaths ? "More than one critical path suspected"
                                 : "One single critical path exists",
    };
    line = 0;
    for (const std::string& text : potentials) PanelText(canvas, r, tx, y2 + line++ * h, text);
  }
  canvas.SetBrushColour(kWhite);
  canvas.SetPenColour(kBlack);
}

}  // namespace veskgen
