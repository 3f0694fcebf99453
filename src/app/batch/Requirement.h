// Requirements that pick the instances of a set by their figures: "NAME OP VALUE" with OP one
// of <, <=, >, >=, =, != (blanks around OP optional), NAME a figure column (Figures.h) and
// VALUE a decimal number, or true/false for the true/false columns (which take = and !=
// only). A figure that is not known (nc beside a sampled os, resource_factor_made without
// resources) fails every requirement on it, != included.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/batch/Figures.h"

namespace veskgen::batch {

enum class CompareOp { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct Requirement {
  Figure figure = Figure::Nodes;
  CompareOp op = CompareOp::Equal;
  double value = 0;
  std::string text;  // as given, for messages
};

// Returns the error text, or an empty text.
std::string ParseRequirement(std::string_view text, Requirement& requirement);

bool Satisfies(const Requirement& requirement, const InstanceFigures& figures);
// The first requirement the figures fail, or null when they pass every one.
const Requirement* FirstFailed(std::span<const Requirement> requirements,
                               const InstanceFigures& figures);

}  // namespace veskgen::batch
