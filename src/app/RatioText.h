// How a ratio of the measures is written wherever it is shown: 6 decimals and "." as the
// decimal mark whatever the locale, so the desktop window, the manifest, the summary and
// --describe agree to the digit.
#pragma once

#include <string>

namespace veskgen {

// Never "-0.000000"; a value that is not finite is written as 0.
std::string RatioText(double value);

}  // namespace veskgen
