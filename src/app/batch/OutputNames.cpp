/*
 * Checks, expands and normalises the -o patterns of a set's outputs. PlaceholderError refuses any
 * brace outside the four placeholders, so ExpandOutputName can then put in each instance's number,
 * seed, cell and replicate without failing. A pattern with none of them gets "-" and the seed
 * before its extension, but only in a set of more than one instance; NamesCarrySeed tells callers
 * when names depend on the seed this way. LexicalName gives the form in which names are compared.
 */
#include "app/batch/OutputNames.h"

#include <algorithm>
#include <utility>

#include "app/Commands.h"

namespace veskgen::batch {

namespace {

constexpr std::string_view kPlaceholders[] = {"{i}", "{seed}", "{cell}", "{rep}"};

}  // namespace

bool HasPlaceholder(std::string_view pattern) {
  for (std::string_view p : kPlaceholders) {
    if (pattern.find(p) != std::string_view::npos) return true;
  }
  return false;
}

bool NamesCarrySeed(std::string_view pattern, int64_t instances) {
  return pattern.find("{seed}") != std::string_view::npos ||
         (instances > 1 && !HasPlaceholder(pattern));
}

std::span<const std::string_view> Placeholders() {
  return kPlaceholders;
}

std::string ExpandOutputName(std::string_view pattern, const NameFields& fields) {
  const std::string seedText = std::to_string(fields.seed);
  const std::pair<std::string_view, std::string> placeholders[] = {
      {"{i}", std::to_string(fields.place.instance)},
      {"{seed}", seedText},
      {"{cell}", std::to_string(fields.place.cell)},
      {"{rep}", std::to_string(fields.place.replicate)},
  };
  std::string name;
  bool replaced = false;
  for (size_t k = 0; k < pattern.size();) {
    // Every instance expands its names: the text up to the next brace goes in whole.
    const size_t brace = std::min(pattern.find('{', k), pattern.size());
    // Text up to the next brace, or to the end, is copied unchanged.
    name += pattern.substr(k, brace - k);
    k = brace;
    if (k == pattern.size()) break;
    bool matched = false;
    for (const auto& [placeholder, text] : placeholders) {
      if (pattern.substr(k).starts_with(placeholder)) {
        name += text;
        k += placeholder.size();
        matched = replaced = true;
        break;
      }
    }
    // A brace that starts no placeholder is copied as one character, and the scan goes on after
    // it.
    if (!matched) name += pattern[k++];
  }
  // The seed is put in only when no placeholder matched and the set has several instances:
  // "out/net.xml" with seed 7 gives "out/net-7.xml", while in "out.d/net" the dot lies before the
  // file name part, so the result is "out.d/net-7".
  if (replaced || fields.instances <= 1) return name;
  const size_t nameStart = name.size() - FileNamePart(name).size();
  const size_t dot = name.rfind('.');
  const size_t at = dot != std::string::npos && dot >= nameStart ? dot : name.size();
  name.insert(at, "-" + seedText);
  return name;
}

std::string PlaceholderError(std::string_view pattern) {
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] != '{' && pattern[k] != '}') continue;
    bool known = false;
    for (std::string_view p : kPlaceholders) {
      if (pattern.substr(k).starts_with(p)) {
        known = true;
        // Leaves k on the placeholder's last character; the loop's ++k then moves past it, so its
        // "}" is not checked again.
        k += p.size() - 1;
        break;
      }
    }
    if (known) continue;
    // An unknown "{" is reported up to the next "}" ("{x}" in "a{x}.xml"); a stray "}" or an
    // unclosed "{" is reported as that one character.
    const size_t close = pattern[k] == '{' ? pattern.find('}', k) : std::string_view::npos;
    const std::string_view what =
        close != std::string_view::npos ? pattern.substr(k, close - k + 1) : pattern.substr(k, 1);
    return "-o \"" + std::string(pattern) + "\": unknown placeholder \"" + std::string(what) +
           "\"; the placeholders are {i}, {seed}, {cell} and {rep}";
  }
  return {};
}

std::string LexicalName(std::string_view name) {
  std::string out;
  if (name.starts_with('/')) out = "/";
  size_t k = 0;
  // "<=" lets the part after the last slash, or the whole name, be taken; k then passes the end.
  // For "a//./b/" this gives "a/b", and for "/./x" it gives "/x"; ".." parts are kept.
  while (k <= name.size()) {
    size_t slash = name.find('/', k);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view part = name.substr(k, slash - k);
    if (!part.empty() && part != ".") {
      if (!out.empty() && out.back() != '/') out += '/';
      out += part;
    }
    k = slash + 1;
  }
  return out;
}

}  // namespace veskgen::batch
