// The two small frequency diagrams of the main window, drawn on a Canvas from the
// WeightDistribution record: the settings diagram (shaped with the pointer) and the diagram of
// the weights actually generated, which borrows the record for a moment and puts it back.
#pragma once

#include <cstdint>
#include <string_view>

#include "distributions/WeightDistribution.h"
#include "views/Canvas.h"
#include "views/Panels.h"

namespace veskgen {

struct WeightHistogram;

std::string_view DiagramKindName(DistributionKind kind);

// Draws the record's diagram in its frame; inactive erases it to the window colour. Records the
// largest Frequency entry as FrequencyMax (a table of zeros draws a flat curve).
void DrawFrequencyDiagram(Canvas& canvas, WeightDistribution& d, bool active);

// A press or drag at (x, y): inside the frame of a shapeable kind the offsets become P1 and
// P2 (each only within 0..100), the kind is shaped again and the diagram redrawn.
void SetParametersFromPointer(WeightDistribution& d, Canvas& canvas, int32_t x, int32_t y);

// The diagram of the generated weights (bandits excluded) in a square as tall as the
// statistics panel, right of it by the gap between legend and panel. Erased while no network
// exists. Leaves the record as it was (FrequencyMax may have grown). Returns the outer box.
PanelRect DrawActualWeightsDiagram(Canvas& canvas, WeightDistribution& d,
                                   const WeightHistogram& histogram, const PanelRect& statistics,
                                   const PanelRect& legend, bool networkExists);

}  // namespace veskgen
