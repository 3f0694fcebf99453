/*
 * Gives the model functions simpler bodies: SetModel and Snapshot make the same checks as in
 * WeightDistribution.cpp, SetParameters treats every call as absolute, and each shape operation
 * only sets Kind, so neither the frequency nor the quantile table is filled.
 */
#include "distributions/PendingOps.h"
namespace veskgen {
void SetModel(WeightDistribution& d, int32_t kind, int32_t classes, int32_t left, int32_t top,
              int32_t right, int32_t bottom, int32_t p1, int32_t p2) {
  d.Kind = (kind >= 0 && kind <= 4) ? static_cast<DistributionKind>(kind) : DistributionKind::Constant;
  d.DiagramClasses = (classes >= 2 && classes <= 99) ? classes : 100;
  d.Left = left; d.Top = top;
  d.Right = left + 1 < right ? right : left + 100;
  d.Bottom = top + 1 < bottom ? bottom : top + 100;
  d.P1 = p1; d.P2 = p2;
}
DistributionHeader Snapshot(const WeightDistribution& d) {
  return {static_cast<int32_t>(d.Kind), d.DiagramClasses, d.Left, d.Top, d.Right, d.Bottom, d.P1, d.P2};
}
// The flag is ignored: x and y are always read as percentages, never as pointer positions, so 150
// leaves P1 as it is.
void SetParameters(WeightDistribution& d, int32_t x, int32_t y, bool) {
  if (x >= 0 && x <= 100) d.P1 = x;
  if (y >= 0 && y <= 100) d.P2 = y;
}
void ShapeConstant(WeightDistribution& d) { d.Kind = DistributionKind::Constant; }
void ShapeNormal(WeightDistribution& d) { d.Kind = DistributionKind::Normal; }
void ShapeFuzzy(WeightDistribution& d) { d.Kind = DistributionKind::Fuzzy; }
void ShapeBeta(WeightDistribution& d) { d.Kind = DistributionKind::Beta; }
// Leaves the distribution untouched, whatever its kind.
void ShapeCurrentKind(WeightDistribution&) {}
}
