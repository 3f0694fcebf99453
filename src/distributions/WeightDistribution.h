// The user-shaped distribution of weights: kind and two parameters become a 101-entry
// frequency table and a quantile table; DrawUnit maps a uniform draw to a fraction of the range.
// SetModel and SetParameters leave the tables alone; callers follow them with a shape operation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veskgen {

enum class DistributionKind : int32_t { Constant = 0, Normal = 1, Fuzzy = 2, Beta = 3, Actual = 4 };

// The names of the kinds a user can shape, in kind order, as settings files write them and the
// settings diagram is captioned.
inline constexpr std::array<std::string_view, 4> kShapedKindNames = {"Constant", "Normal", "Fuzzy",
                                                                     "Beta"};
// A kind's name; "Actual" for the weights observed in a network.
std::string_view KindName(DistributionKind kind);
// The shaped kind of a name, compared exactly; false for any other text ("Actual" included).
bool ShapedKindOfName(std::string_view name, DistributionKind& kind);

// The eight header words, in file order.
struct DistributionHeader {
  int32_t Kind = 0;
  int32_t DiagramClasses = 100;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 100;
  int32_t Bottom = 100;
  int32_t P1 = 50;
  int32_t P2 = 50;
};

inline constexpr int32_t kQuantileLimit = 10'202;

struct WeightDistribution {
  DistributionKind Kind = DistributionKind::Constant;
  int32_t DiagramClasses = 100;
  int32_t Left = 0, Top = 0, Right = 100, Bottom = 100;  // the diagram's frame
  int32_t P1 = 50, P2 = 50;
  std::array<int32_t, 101> Frequency{};
  int32_t FrequencyMax = 0;
  std::array<double, kQuantileLimit + 1> Quantile{};
  int32_t QuantileCount = 0;
};

// The state at program start: Constant, P1 = P2 = 50, frame (0, 0, 100, 100), tables shaped.
void InitWeightDistribution(WeightDistribution& d);

void SetModel(WeightDistribution& d, int32_t kind, int32_t classes, int32_t left, int32_t top,
              int32_t right, int32_t bottom, int32_t p1, int32_t p2);
// Puts back a header taken with Snapshot (through the same checks).
void SetModel(WeightDistribution& d, const DistributionHeader& header);
DistributionHeader Snapshot(const WeightDistribution& d);
// Kinds outside 0..4 leave Kind unchanged.
void SelectKind(WeightDistribution& d, int32_t kind);
// Inside the frame and of a kind that the pointer can shape (Normal, Fuzzy, Beta).
bool HitTest(const WeightDistribution& d, int32_t x, int32_t y);
// absolute: values outside 0..100 (callers pass -1) leave that parameter alone.
// pointer: only on a hit; offsets from the frame's corner outside 0..100 are ignored.
void SetParameters(WeightDistribution& d, int32_t x, int32_t y, bool absolute);

void ClearFrequencies(WeightDistribution& d);
void ClearQuantiles(WeightDistribution& d);
// Ignored for i outside 0..100 or v below 0.
void SetFrequency(WeightDistribution& d, int32_t i, int32_t v);
// Frequency[i] for 0..100, 0 elsewhere.
int32_t FrequencyAt(const WeightDistribution& d, int32_t i);

void ShapeConstant(WeightDistribution& d);
void ShapeNormal(WeightDistribution& d);
void ShapeFuzzy(WeightDistribution& d);
void ShapeBeta(WeightDistribution& d);
// Runs the shape of the current kind; Actual keeps its observed frequencies and only
// rebuilds the quantiles.
void ShapeCurrentKind(WeightDistribution& d);
void BuildQuantiles(WeightDistribution& d);

// The fraction of the range (0..1) at the uniform draw u; 0 without a table or for u
// outside [0, 1).
double DrawUnit(const WeightDistribution& d, double u);

}  // namespace veskgen
