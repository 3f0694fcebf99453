// TEMPORARY until the distribution model lands on main.
#pragma once
#include "distributions/WeightDistribution.h"
namespace veskgen {
// Kinds outside 0..4 become Constant; a frame side shorter than 2 becomes 100 long.
void SetModel(WeightDistribution& d, int32_t kind, int32_t classes, int32_t left, int32_t top,
              int32_t right, int32_t bottom, int32_t p1, int32_t p2);
DistributionHeader Snapshot(const WeightDistribution& d);
// absolute is accepted, but x and y are always read as percentages.
void SetParameters(WeightDistribution& d, int32_t x, int32_t y, bool absolute);
// Each shape sets Kind only; no table is built.
void ShapeConstant(WeightDistribution& d);
void ShapeNormal(WeightDistribution& d);
void ShapeFuzzy(WeightDistribution& d);
void ShapeBeta(WeightDistribution& d);
void ShapeCurrentKind(WeightDistribution& d);
}
