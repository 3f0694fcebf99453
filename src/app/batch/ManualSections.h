// The texts of the batch tool that belong to no single option: what it is, how outputs are
// named, its files, exit status, signals and examples. Each section has a text for --help
// and one for the man page (markup, see TextMarkup.h), either of which may be empty.
#pragma once

#include <span>
#include <string_view>

namespace veskgen::batch {

struct TextSection {
  std::string_view title;   // the man page's (--help writes it with a capital and a colon)
  std::string_view help;    // --help's text; empty: not in --help
  std::string_view manual;  // the man page's text; empty: not in the man page
};

// The one line of NAME, and the DESCRIPTION.
inline constexpr std::string_view kToolPurpose =
    "generate random MPM project networks and instance sets";
const TextSection& DescriptionSection();
// The sections after the options and set keys, in order.
std::span<const TextSection> ClosingSections();

}  // namespace veskgen::batch
