/*
 * Arrow geometry in degrees with y mirrored, so angles turn counter-clockwise on screen.
 * RotateAround turns a point into a distance and direction around a centre, adds the turn and
 * converts back. DrawArrow uses both to trim a line to the node circles and to place the
 * arrowhead.
 */
#include "views/GraphGeometry.h"

#include <cmath>
#include <numbers>

#include "base/Rounding.h"

namespace veskgen {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

int32_t Round32(double x) {
  return static_cast<int32_t>(RoundHalfEven(x));
}

}  // namespace

double DirectionAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Vertical and horizontal cases are handled apart, since atan(dy / dx) divides by zero when dx
  // is 0; (0,0) to (0,5), down on screen, gives 270.
  if (x1 == x2) {
    if (y2 > y1) return 270;
    if (y2 < y1) return 90;
    return 0;
  }
  if (y1 == y2) return x1 < x2 ? 0 : 180;
  const double dy = std::abs(static_cast<double>(y2) - y1);
  const double dx = std::abs(static_cast<double>(x2) - x1);
  const double t = std::atan(dy / dx) * kDegrees;
  // (0,0) to (1,1): t = 45 and y2 > y1, so the result is 315.
  if (x1 < x2) return y2 > y1 ? 360 - t : t;
  return y2 > y1 ? 180 + t : 180 - t;
}

Point RotateAround(int32_t cx, int32_t cy, double angle, Point p) {
  const double d = std::hypot(static_cast<double>(p.x) - cx, static_cast<double>(p.y) - cy);
  double e = DirectionAngle(cx, cy, p.x, p.y) + angle;
  while (e < 0) e += 360;
  while (e > 360) e -= 360;
  const double radians = e / kDegrees;
  // The offset is rounded, then the sum is rounded again.
  return {Round32(cx + static_cast<double>(RoundHalfEven(std::cos(radians) * d))),
          Round32(cy - static_cast<double>(RoundHalfEven(d * std::sin(radians))))};
}

void DrawArrow(Canvas& canvas, const GraphView& view, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2) {
  const double z = view.Z();
  const double a = static_cast<double>(RoundHalfEven(DirectionAngle(x1, y1, x2, y2)));
  const int32_t r = Round32(view.R() * z);
  // Points r east of each centre, turned to direction a: the tail edge faces the head and the head
  // edge faces the tail.
  const Point p1 = RotateAround(x1, y1, a, {x1 + r, y1});
  const Point p2 = RotateAround(x2, y2, a, {x2 - r, y2});
  const int32_t back = Round32(2 * z);
  const int32_t side = Round32(1 * z);
  // Two points 2z back and z to each side of p2 form the head outline p2, q1, q2, p2.
  const Point q1 = RotateAround(p2.x, p2.y, a, {p2.x - back, p2.y - side});
  const Point q2 = RotateAround(p2.x, p2.y, a, {p2.x - back, p2.y + side});
  canvas.MoveTo(p1.x, p1.y);
  canvas.LineTo(p2.x, p2.y);
  canvas.LineTo(q1.x, q1.y);
  canvas.LineTo(q2.x, q2.y);
  canvas.LineTo(p2.x, p2.y);
}

}  // namespace veskgen
