// The graph view's picture: relations by class (arrows up to 1,000 nodes, lines up to 5,000,
// above that only those of a selected node), node circles with their names, level labels.
// Everything goes onto the off-screen bitmap; the front end then copies the rectangle
// (0, 0, clientWidth, clientHeight) of the bitmap to the window in one step.
#pragma once

#include <cstdint>

#include "model/ModelState.h"
#include "views/Canvas.h"
#include "views/GraphView.h"
#include "views/ViewFlags.h"

namespace veskgen {

inline constexpr int32_t kArrowNodeLimit = 1000;  // arrows up to this many nodes
inline constexpr int32_t kLineNodeLimit = 5000;   // lines up to this many, above: none

// mode 0: the normal picture; -1: clear and draw everything dimmed in silver; n > 0: draw
// node n and its relations in colour over the current picture, without clearing. A network
// cut short by an aborted generation is not drawn: the cleared picture says why.
void DrawGraph(Canvas& bitmap, const ModelState& s, const GraphView& view, const ViewFlags& flags,
               int32_t mode);
// Relations of one class (and those of no class); mode as for DrawGraph.
void DrawRelationsOfClass(Canvas& canvas, const ModelState& s, const GraphView& view,
                          int32_t relationClass, int32_t mode);
// kind 8: only the critical nodes (and the selected one); selected: as DrawGraph's mode.
void DrawNodes(Canvas& canvas, const ModelState& s, const GraphView& view, int32_t kind,
               int32_t selected);
// Level numbers along the top and row numbers down the left side.
void DrawLevelLabels(Canvas& canvas, const ModelState& s, const GraphView& view);

}  // namespace veskgen
