// The user-shaped distribution of weights: kind and two parameters become a 101-entry
// frequency table and a quantile table; DrawUnit maps a uniform draw to a fraction of the range.
#pragma once

#include <array>
#include <cstdint>

namespace veskgen {

enum class DistributionKind : int32_t { Constant = 0, Normal = 1, Fuzzy = 2, Beta = 3, Actual = 4 };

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

}  // namespace veskgen
