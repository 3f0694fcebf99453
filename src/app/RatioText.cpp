#include "app/RatioText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace veskgen {

namespace {

// Room for any double in fixed form with 6 decimals: up to 309 digits before the point.
constexpr size_t kRatioRoom = 330;

}  // namespace

std::string RatioText(double value) {
  char text[kRatioRoom];
  if (!std::isfinite(value)) value = 0;
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  std::string_view written(text, static_cast<size_t>(end - text));
  // A value that rounds to zero from below would read "-0.000000".
  if (written == "-0.000000") written.remove_prefix(1);
  return std::string(written);
}

}  // namespace veskgen
