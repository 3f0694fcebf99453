// The colour key and the statistics panel drawn above the relation table. Both are redrawn in
// full with the table's frame; without a network their areas are erased to the background.
// Their rectangles are kept because the diagram of the generated weights is placed from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/ModelState.h"
#include "views/Canvas.h"

namespace veskgen {

struct PanelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(PanelRect, PanelRect) = default;
};

struct PanelRects {
  PanelRect LegendRect;
  PanelRect StatisticsRect;
  Point statisticsOrigin;  // set by DrawLegend, read by DrawStatisticsPanel
};

// Sets LegendRect and the statistics origin, then draws the key or erases its area.
void DrawLegend(Canvas& canvas, PanelRects& panels, int32_t x, int32_t y, bool visible);
// Why a network cut short by an aborted generation shows no figures and no picture, line by
// line (the statistics panel and the graph view say it alike).
inline constexpr std::string_view kIncompleteNetworkLines[] = {
    "The generation was aborted:", "the network is incomplete.",
    "Use  [Generate]  to rebuild network."};

// Sets StatisticsRect, then draws the figures when visible and valid, else erases the area;
// after an aborted generation (visible, figures not valid) it draws why there are none.
void DrawStatisticsPanel(Canvas& canvas, PanelRects& panels, const ModelState& s, bool visible);

// "c ( q div 100.q mod 100% )" with q = c / total x 10000 rounded half to even; q = 0 when
// total is not positive.
std::string ShareText(int64_t count, int64_t total);
// A value in hundredths as its integer part, "." and two digits (305 gives "3.05").
std::string HundredthsText(int64_t value100);

}  // namespace veskgen
