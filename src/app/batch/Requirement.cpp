/*
 * Turns "NAME OP VALUE" texts into Requirements and checks an instance's figures against a list of
 * them. Parsing looks for the first of <, >, = or ! and reads the operator there: the name is what
 * comes before it and the value what comes after, each trimmed of blanks and tabs. Failures come
 * back as message texts, not exceptions. FirstFailed checks the requirements in their given order
 * and stops at the first one that Satisfies rejects.
 */
#include "app/batch/Requirement.h"

#include <charconv>
#include <cmath>

namespace veskgen::batch {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string ValidNames() {
  std::string names;
  for (const FigureColumn& column : FigureColumns()) {
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

// A decimal number, with an optional sign, a fraction and an exponent; no hexadecimal, no
// infinity or NaN, no blanks inside.
bool ParseNumber(std::string_view text, double& value) {
  // from_chars takes no leading '+', so it is dropped here; the character check rejects inner
  // blanks and letters other than e or E, which keeps out texts such as "inf" and "nan" that
  // from_chars would otherwise accept.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789.-eE+") != std::string_view::npos)
    return false;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be used, so "1.5x" fails; a value out of the double range gives an error
  // code and also fails.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

std::string ParseRequirement(std::string_view text, Requirement& requirement) {
  const std::string given(text);
  const std::string usage =
      "--require needs NAME OP VALUE with OP one of <, <=, >, >=, =, !=, "
      "for example 'positive_cycle = false', not \"" +
      given + "\"";
  // For "nodes >= 5", at is 6 (the '>'), the operator is two characters long, the name is "nodes"
  // and the value text is "5". A '!' with no '=' after it is refused.
  const size_t at = text.find_first_of("<>=!");
  if (at == std::string_view::npos) return usage;
  CompareOp op;
  size_t length = 1;
  const char first = text[at];
  const bool withEquals = at + 1 < text.size() && text[at + 1] == '=';
  if (first == '<') {
    op = withEquals ? CompareOp::LessEqual : CompareOp::Less;
    length = withEquals ? 2 : 1;
  } else if (first == '>') {
    op = withEquals ? CompareOp::GreaterEqual : CompareOp::Greater;
    length = withEquals ? 2 : 1;
  } else if (first == '!') {
    if (!withEquals) return usage;
    op = CompareOp::NotEqual;
    length = 2;
  } else {
    op = CompareOp::Equal;
  }
  const std::string_view name = Trimmed(text.substr(0, at));
  const std::string_view valueText = Trimmed(text.substr(at + length));
  if (name.empty() || valueText.empty()) return usage;
  Figure figure;
  if (!FigureOfName(name, figure)) {
    return "--require: unknown name \"" + std::string(name) + "\"; the names are " + ValidNames();
  }
  double value = 0;
  // A true/false figure is stored as 1 or 0, so Satisfies can test it with the same == and != it
  // uses for numbers.
  if (ColumnOf(figure).kind == FigureKind::Boolean) {
    if (op != CompareOp::Equal && op != CompareOp::NotEqual)
      return "--require: " + std::string(name) + " is true or false and takes = or != only";
    if (valueText != "true" && valueText != "false")
      return "--require: " + std::string(name) + " takes true or false, not \"" +
             std::string(valueText) + "\"";
    value = valueText == "true" ? 1 : 0;
  } else if (!ParseNumber(valueText, value)) {
    return "--require: " + std::string(name) + " needs a decimal number, not \"" +
           std::string(valueText) + "\"";
  }
  requirement = {figure, op, value, given};
  return {};
}

bool Satisfies(const Requirement& requirement, const InstanceFigures& figures) {
  // An unknown figure returns false before the operator is looked at, so even != fails.
  if (!figures.Known(requirement.figure)) return false;
  const double figure = figures[requirement.figure];
  const double value = requirement.value;
  switch (requirement.op) {
    case CompareOp::Less:
      return figure < value;
    case CompareOp::LessEqual:
      return figure <= value;
    case CompareOp::Greater:
      return figure > value;
    case CompareOp::GreaterEqual:
      return figure >= value;
    case CompareOp::Equal:
      return figure == value;
    case CompareOp::NotEqual:
      return figure != value;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

const Requirement* FirstFailed(std::span<const Requirement> requirements,
                               const InstanceFigures& figures) {
  // The result points into the caller's span and is valid only as long as that storage is.
  for (const Requirement& requirement : requirements) {
    if (!Satisfies(requirement, figures)) return &requirement;
  }
  return nullptr;
}

}  // namespace veskgen::batch
