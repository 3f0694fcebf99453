// The arrow geometry of the graph view: directions in degrees with y pointing up (the screen's
// y mirrored), rotation of a point around a centre, and the arrow from one node circle to
// another with its small arrowhead. Every rounding goes to the even neighbour.
#pragma once

#include <cstdint>

#include "views/Canvas.h"
#include "views/GraphView.h"

namespace veskgen {

// Direction from (x1, y1) to (x2, y2) in degrees, 0 <= angle < 360; 0 when the points coincide.
double DirectionAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The point p turned by angle degrees (counter-clockwise on the screen) around (cx, cy).
Point RotateAround(int32_t cx, int32_t cy, double angle, Point p);
// A line from the tail's circle to the head's circle, then the arrowhead outline at the head.
// The circles have the view's zoomed node radius.
void DrawArrow(Canvas& canvas, const GraphView& view, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2);

}  // namespace veskgen
