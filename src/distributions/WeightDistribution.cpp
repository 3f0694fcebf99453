/*
 * Turns a kind, two percent parameters P1 and P2 and a diagram frame into a 101-entry frequency
 * table and from it a quantile table that DrawUnit reads. Each shape clears the frequencies, fills
 * them for its kind, then resets DiagramClasses to 100 and rebuilds the quantiles. SetModel and
 * SetParameters change only fields, so the tables stay stale until a shape operation runs.
 */
#include "distributions/WeightDistribution.h"

#include <algorithm>
#include <cmath>

#include "base/Rounding.h"

namespace veskgen {

namespace {

constexpr int32_t kLastPercent = 100;

bool IsKind(int32_t kind) {
  return kind >= 0 && kind <= 4;
}
bool IsPercent(int32_t v) {
  return v >= 0 && v <= kLastPercent;
}

void FillFlat(WeightDistribution& d, int32_t value) {
  d.Frequency.fill(value);
}

// Every shape ends the same way: the diagram shows all 100 classes of the new table.
void FinishShape(WeightDistribution& d) {
  d.DiagramClasses = 100;
  BuildQuantiles(d);
}

}  // namespace

// The tables are cleared first, and ShapeConstant then fills them from the model just set.
void InitWeightDistribution(WeightDistribution& d) {
  ClearFrequencies(d);
  ClearQuantiles(d);
  SetModel(d, static_cast<int32_t>(DistributionKind::Constant), 100, 0, 0, 100, 100, 50, 50);
  ShapeConstant(d);
}

void SetModel(WeightDistribution& d, int32_t kind, int32_t classes, int32_t left, int32_t top,
              int32_t right, int32_t bottom, int32_t p1, int32_t p2) {
  d.Kind = IsKind(kind) ? static_cast<DistributionKind>(kind) : DistributionKind::Constant;
  // Any count outside 2..99 becomes 100, so 1 and 150 both give 100.
  d.DiagramClasses = (classes >= 2 && classes <= 99) ? classes : 100;
  d.Left = left;
  d.Top = top;
  // A side must be at least 2 long, or it becomes 100: left 10 with right 11 gives right 110.
  d.Right = (left + 1 < right) ? right : left + 100;
  d.Bottom = (top + 1 < bottom) ? bottom : top + 100;
  d.P1 = p1;
  d.P2 = p2;
}

void SetModel(WeightDistribution& d, const DistributionHeader& h) {
  SetModel(d, h.Kind, h.DiagramClasses, h.Left, h.Top, h.Right, h.Bottom, h.P1, h.P2);
}

DistributionHeader Snapshot(const WeightDistribution& d) {
  return DistributionHeader{
      static_cast<int32_t>(d.Kind), d.DiagramClasses, d.Left, d.Top, d.Right, d.Bottom, d.P1, d.P2};
}

void SelectKind(WeightDistribution& d, int32_t kind) {
  if (IsKind(kind)) d.Kind = static_cast<DistributionKind>(kind);
}

bool HitTest(const WeightDistribution& d, int32_t x, int32_t y) {
  return d.Left <= x && x <= d.Right && d.Top <= y && y <= d.Bottom &&
         d.Kind != DistributionKind::Constant && d.Kind != DistributionKind::Actual;
}

void SetParameters(WeightDistribution& d, int32_t x, int32_t y, bool absolute) {
  if (absolute) {
    if (IsPercent(x)) d.P1 = x;
    if (IsPercent(y)) d.P2 = y;
    return;
  }
  // Here x and y are pointer positions; P1 and P2 become their offsets from the frame's left and
  // top.
  if (!HitTest(d, x, y)) return;
  // 64-bit so that a frame near the ends of the int32 range cannot overflow the offset.
  const int64_t p1 = static_cast<int64_t>(x) - d.Left;
  const int64_t p2 = static_cast<int64_t>(y) - d.Top;
  if (p1 >= 0 && p1 <= kLastPercent) d.P1 = static_cast<int32_t>(p1);
  if (p2 >= 0 && p2 <= kLastPercent) d.P2 = static_cast<int32_t>(p2);
}

void ClearFrequencies(WeightDistribution& d) {
  d.Frequency.fill(0);
  d.FrequencyMax = 0;
}

void ClearQuantiles(WeightDistribution& d) {
  d.Quantile.fill(0.0);
  d.QuantileCount = 0;
}

void SetFrequency(WeightDistribution& d, int32_t i, int32_t v) {
  if (!IsPercent(i) || v < 0) return;
  d.Frequency[i] = v;
  // FrequencyMax only grows here; lowering an entry keeps the old maximum until BuildQuantiles
  // recomputes it.
  d.FrequencyMax = std::max(d.FrequencyMax, v);
}

int32_t FrequencyAt(const WeightDistribution& d, int32_t i) {
  return IsPercent(i) ? d.Frequency[i] : 0;
}

void ShapeConstant(WeightDistribution& d) {
  d.Kind = DistributionKind::Constant;
  ClearFrequencies(d);
  FillFlat(d, 100);
  FinishShape(d);
}

void ShapeNormal(WeightDistribution& d) {
  d.Kind = DistributionKind::Normal;
  ClearFrequencies(d);
  // z steps by accumulation, not from i: the table depends on the rounding of that sum.
  double z = (50 - d.P1) * 0.06 - 3.0;
  const double base = 1 + (100 - d.P2) * ((2.718282 - 1) / 50);
  for (int32_t i = 0; i <= kLastPercent; ++i) {
    d.Frequency[i] = static_cast<int32_t>(RoundHalfEven(100 * std::pow(base, -z * z / 2)));
    z = z + 0.06;
  }
  FinishShape(d);
}

void ShapeFuzzy(WeightDistribution& d) {
  d.Kind = DistributionKind::Fuzzy;
  ClearFrequencies(d);
  FillFlat(d, 100);
  if (d.P2 < 100) {
    if (d.P1 > 0) d.Frequency[0] = 0;
    if (d.P1 < 100) d.Frequency[100] = 0;
    // With P1 = P2 = 50: w = 200 and a = r = 25, so entries 1..25 rise by 4 each and entries
    // 75..99 fall from 100 to 4. P1 = 0 gives a = 0 and P1 = 100 gives r = 0, and either loop then
    // runs no step, so neither divides by zero.
    const double w = static_cast<double>(RoundHalfEven(100 / ((100 - d.P2) / 100.0)));
    const int64_t a = RoundHalfEven(d.P1 * 100 / w);
    const int64_t r = RoundHalfEven((100 - d.P1) * 100 / w);
    const int64_t b = 100 - r;
    // The bounds keep parameters outside 0..100 (SetModel does not check them) inside the table.
    for (int64_t i = 1; i <= std::min<int64_t>(a, kLastPercent); ++i) {
      d.Frequency[i] = static_cast<int32_t>(RoundHalfEven(static_cast<double>(i * 100) / a));
    }
    for (int64_t i = std::max<int64_t>(b, 0); i <= 99; ++i) {
      d.Frequency[i] =
          static_cast<int32_t>(100 - RoundHalfEven(static_cast<double>((i - b) * 100) / r));
    }
  }
  FinishShape(d);
}

void ShapeBeta(WeightDistribution& d) {
  d.Kind = DistributionKind::Beta;
  ClearFrequencies(d);
  const double s = (100 - d.P2) / 100.0;
  // a + b is always 8·s. With P1 = P2 = 50, a = b = 2 and the middle entry is 0.0625·10000 = 625;
  // P2 = 100 makes both 0 and the table a flat 10000. The peak need not be 100, because
  // BuildQuantiles scales by the maximum.
  const double a = (d.P1 * 8 / 100.0) * s;
  const double b = (8 - d.P1 * 8 / 100.0) * s;
  for (int32_t i = 0; i <= kLastPercent; ++i) {
    const double x = i / 100.0;
    // std::pow already gives 1 for any base to the exponent 0 and 0 for 0 to a positive one.
    d.Frequency[i] =
        static_cast<int32_t>(RoundHalfEven(std::pow(x, a) * std::pow(1 - x, b) * 100 * 100));
  }
  FinishShape(d);
}

void ShapeCurrentKind(WeightDistribution& d) {
  switch (d.Kind) {
    case DistributionKind::Constant:
      ShapeConstant(d);
      break;
    case DistributionKind::Normal:
      ShapeNormal(d);
      break;
    case DistributionKind::Fuzzy:
      ShapeFuzzy(d);
      break;
    case DistributionKind::Beta:
      ShapeBeta(d);
      break;
    case DistributionKind::Actual:
      // The observed frequencies and DiagramClasses stay as they are.
      BuildQuantiles(d);
      break;
  }
}

void BuildQuantiles(WeightDistribution& d) {
  ClearQuantiles(d);
  // When every frequency is 0 or below, the quantile table stays empty and DrawUnit returns 0.
  d.FrequencyMax = std::max(0, *std::max_element(d.Frequency.begin(), d.Frequency.end()));
  if (d.FrequencyMax == 0) return;

  std::array<int32_t, 101> g{};
  for (int32_t i = 0; i <= kLastPercent; ++i) {
    // Scaled so that the highest entry gets 100 points.
    g[i] = static_cast<int32_t>(RoundHalfEven(d.Frequency[i] * (100.0 / d.FrequencyMax)));
  }
  d.Quantile[0] = 0;
  int32_t last = 0;
  // An entry without points leaves last alone, so its interval goes to the next entry with points.
  for (int32_t i = 1; i <= kLastPercent; ++i) {
    const int32_t points = g[i - 1];
    if (points <= 0) continue;
    for (int32_t k = 1; k <= points; ++k) {
      if (d.QuantileCount >= kQuantileLimit) break;
      ++d.QuantileCount;
      // The points of entry i-1 are spread evenly over the interval from last to i. For Constant,
      // entry n of the table is n/100, so it ends at Quantile[10000] = 100.
      d.Quantile[d.QuantileCount] = last + static_cast<double>(k * (i - last)) / points;
    }
    last = i;
  }
}

double DrawUnit(const WeightDistribution& d, double u) {
  // u < 1 keeps i + 1 within QuantileCount.
  if (d.QuantileCount == 0 || u < 0 || u >= 1) return 0;
  const double y = d.QuantileCount * u;
  const double whole = std::floor(y);
  const int32_t i = static_cast<int32_t>(whole);
  const double f = y - whole;
  const double lo = d.Quantile[i] / 100;
  const double hi = d.Quantile[i + 1] / 100;
  // Interpolated between two neighbouring quantiles, then divided by 100. For Constant, u = 0.5
  // gives y = 5000 and Quantile[5000] = 50, so the result is 0.5.
  return lo + f * (hi - lo);
}

}  // namespace veskgen
