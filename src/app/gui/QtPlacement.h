// A top-level window's place on the desktop as the arrangement registers keep it (outer
// frame, state, placement mode), read from and applied to a Qt window.
#pragma once

#include <cstdint>

#include "app/DesktopArrangement.h"

class QWidget;

namespace veskgen {

WindowPlacement PlacementOf(const QWidget& window, int32_t placementMode);
// Applies the step's own part of its placement to window; the placement mode, which Qt does
// not know, goes to placementMode.
void ApplyPlacementStep(QWidget& window, int32_t& placementMode, const PlacementStep& step);

}  // namespace veskgen
