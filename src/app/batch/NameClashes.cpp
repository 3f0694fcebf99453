#include "app/batch/NameClashes.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include "app/Commands.h"
#include "app/batch/OutputNames.h"

namespace veskgen::batch {

namespace {

// Whether the numbers of a pattern's names are set off from one another and from the digits of
// the text around them, so that different numbers always give different names.
bool NumbersSetOff(std::string_view pattern) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::string_view p : Placeholders()) {
    for (size_t at = pattern.find(p); at != std::string_view::npos; at = pattern.find(p, at + 1)) {
      if (at > 0 && (isDigit(pattern[at - 1]) || pattern[at - 1] == '}')) return false;
      const size_t end = at + p.size();
      if (end < pattern.size() && (isDigit(pattern[end]) || pattern[end] == '{')) return false;
    }
  }
  return true;
}

bool Holds(std::string_view pattern, std::string_view placeholder) {
  return pattern.find(placeholder) != std::string_view::npos;
}

// Whether no two instances of the set give one name by this pattern.
bool PatternSettles(std::string_view pattern, const InstanceSet& set,
                    std::optional<int32_t> seedOption) {
  if (!NumbersSetOff(pattern)) return false;
  if (Holds(pattern, "{i}")) return true;
  const bool cells = Holds(pattern, "{cell}") || set.cells() == 1;
  const bool reps = Holds(pattern, "{rep}") || set.count() == 1;
  if (cells && reps && (Holds(pattern, "{cell}") || Holds(pattern, "{rep}"))) return true;
  // A name without placeholders carries the seed, as "{seed}" does; --seed gives each instance
  // a seed of its own (the set has fewer than 2^32 instances).
  return seedOption && (Holds(pattern, "{seed}") || !HasPlaceholder(pattern));
}

// Whether the names of two patterns differ in their fixed beginnings or ends (the text before
// the first number and after the last one), so that no name of one is a name of the other.
bool PatternsApart(std::string_view a, std::string_view b, int64_t instances) {
  // Where the seed goes into a name without placeholders: before its extension.
  const auto seedAt = [&](std::string_view p) {
    const size_t dot = p.rfind('.');
    const size_t slash = p.rfind('/');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
               ? dot
               : p.size();
  };
  const auto fixedStart = [&](std::string_view p) {
    size_t cut = p.find('{');
    if (cut == std::string_view::npos) cut = instances > 1 ? seedAt(p) : p.size();
    std::string start = LexicalName(p.substr(0, cut));
    if (cut > 0 && p[cut - 1] == '/' && start != "/") start += '/';
    return start;
  };
  const auto fixedEnd = [&](std::string_view p) {
    const size_t close = p.rfind('}');
    if (close != std::string_view::npos) return p.substr(close + 1);
    return instances > 1 ? p.substr(seedAt(p)) : p;
  };
  const auto differ = [](std::string_view x, std::string_view y, bool atStart) {
    const size_t n = std::min(x.size(), y.size());
    return atStart ? x.substr(0, n) != y.substr(0, n)
                   : x.substr(x.size() - n) != y.substr(y.size() - n);
  };
  return differ(fixedEnd(a), fixedEnd(b), false) || differ(fixedStart(a), fixedStart(b), true);
}

// A pattern as a small automaton over the characters of its names: each placeholder stands for
// any number it could give ({seed} with a sign), and a name without placeholders gets "-{seed}"
// before its extension.
struct PatternPart {
  enum Kind { Text, Number, SignedNumber } kind;
  char c = 0;
};
std::vector<PatternPart> PatternParts(std::string_view pattern, int64_t instances) {
  std::vector<PatternPart> parts;
  const std::string name = LexicalName(pattern);
  for (size_t k = 0; k < name.size();) {
    bool matched = false;
    for (std::string_view p : Placeholders()) {
      if (std::string_view(name).substr(k).starts_with(p)) {
        parts.push_back({p == "{seed}" ? PatternPart::SignedNumber : PatternPart::Number});
        k += p.size();
        matched = true;
        break;
      }
    }
    if (!matched) parts.push_back({PatternPart::Text, name[k++]});
  }
  if (instances > 1 && !HasPlaceholder(name)) {
    const size_t nameStart = name.size() - FileNamePart(name).size();
    const size_t dot = name.rfind('.');
    const size_t at = dot != std::string::npos && dot >= nameStart ? dot : name.size();
    parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(at),
                 {{PatternPart::Text, '-'}, {PatternPart::SignedNumber}});
  }
  return parts;
}

// A place in a pattern's automaton: before part `at`; within a number, after its sign or within
// its digits.
struct PatternState {
  size_t at;
  enum Within { Before, AfterSign, InDigits } within;
  auto operator<=>(const PatternState&) const = default;
};
// What one character step may read: a given character, or any digit.
struct PatternStep {
  bool anyDigit;
  char c;
  PatternState next;
};
std::vector<PatternStep> StepsFrom(const std::vector<PatternPart>& parts, PatternState state) {
  std::vector<PatternStep> steps;
  const auto add = [&](PatternState from) {
    if (from.at >= parts.size()) return;
    const PatternPart& part = parts[from.at];
    if (part.kind == PatternPart::Text) {
      steps.push_back({false, part.c, {from.at + 1, PatternState::Before}});
      return;
    }
    if (part.kind == PatternPart::SignedNumber && from.within == PatternState::Before)
      steps.push_back({false, '-', {from.at, PatternState::AfterSign}});
    steps.push_back({true, 0, {from.at, PatternState::InDigits}});
  };
  add(state);
  // Digits read so far may end the number here.
  if (state.within == PatternState::InDigits) add({state.at + 1, PatternState::Before});
  return steps;
}
bool AtEnd(const std::vector<PatternPart>& parts, PatternState state) {
  return (state.at == parts.size() && state.within == PatternState::Before) ||
         (state.at + 1 == parts.size() && state.within == PatternState::InDigits);
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Under --require, whether two instances may keep the same seed, which a name carrying the
// seed would then give both. Candidate c of an instance is its first seed + c x step (in 32
// bits): with --seed the first seeds are S .. S + n - 1 and the step n, so the candidates of the
// set are S + 0 .. n x T - 1; with a kept RandomSeed R the candidates of a cell are
// R + 0 .. count x T - 1, and cells must not share any.
std::string CandidateSeedsMeet(
    const InstanceSet& set, std::span<const std::string> patterns,
    std::optional<int32_t> seedOption,
    const std::function<std::optional<int32_t>(const InstancePlace&)>& seedOf, int32_t candidates) {
  const int64_t n = set.instances();
  const auto carrier = std::find_if(patterns.begin(), patterns.end(),
                                    [&](const std::string& p) { return NamesCarrySeed(p, n); });
  if (carrier == patterns.end()) return {};
  constexpr int64_t kSeeds = int64_t{1} << 32;
  const std::string refusal = "-o \"" + *carrier + "\": two instances may keep the same seed";
  const std::string remedy = "; put {i}, or {cell} and {rep}, into the name";
  if (seedOption) {
    if (n * candidates > kSeeds)
      return refusal + " (" + std::to_string(n) + " instances of " + std::to_string(candidates) +
             " candidates each draw from 2^32 seeds)" + remedy;
    return {};
  }
  const int64_t span = int64_t{set.count()} * candidates;
  std::vector<std::pair<int64_t, int64_t>> starts;  // the cell's first seed, in 32 bits; cell
  for (int64_t cell = 1; cell <= set.cells(); ++cell) {
    const std::optional<int32_t> seed = seedOf(set.Place((cell - 1) * set.count() + 1));
    if (seed) starts.emplace_back(static_cast<uint32_t>(*seed), cell);
  }
  if (starts.empty()) return {};
  std::sort(starts.begin(), starts.end());
  for (size_t k = 0; k < starts.size(); ++k) {
    const auto& [seed, cell] = starts[k];
    const auto& [nextSeed, nextCell] = starts[(k + 1) % starts.size()];
    const int64_t gap = k + 1 < starts.size() ? nextSeed - seed : nextSeed + kSeeds - seed;
    if (gap < span)
      return refusal +
             (starts.size() == 1 || cell == nextCell
                  ? " (" + std::to_string(span) + " candidates of one cell draw from 2^32 seeds)"
                  : " (cells " + std::to_string(std::min(cell, nextCell)) + " and " +
                        std::to_string(std::max(cell, nextCell)) +
                        " draw their candidates from the same seeds)") +
             remedy + ", or give --seed";
  }
  return {};
}

}  // namespace

bool OutputPatternsCanMeet(std::string_view a, std::string_view b, int64_t instances) {
  const std::vector<PatternPart> x = PatternParts(a, instances);
  const std::vector<PatternPart> y = PatternParts(b, instances);
  using Pair = std::pair<PatternState, PatternState>;
  std::set<Pair> seen;
  std::vector<Pair> open = {{{0, PatternState::Before}, {0, PatternState::Before}}};
  seen.insert(open.front());
  while (!open.empty()) {
    const auto [p, q] = open.back();
    open.pop_back();
    if (AtEnd(x, p) && AtEnd(y, q)) return true;
    for (const PatternStep& s : StepsFrom(x, p)) {
      for (const PatternStep& t : StepsFrom(y, q)) {
        const bool same = s.anyDigit   ? (t.anyDigit || IsDigit(t.c))
                          : t.anyDigit ? IsDigit(s.c)
                                       : s.c == t.c;
        if (same && seen.insert({s.next, t.next}).second) open.push_back({s.next, t.next});
      }
    }
  }
  return false;
}

std::string NameClashError(
    const InstanceSet& set, std::span<const std::string> patterns,
    std::optional<int32_t> seedOption,
    const std::function<std::optional<int32_t>(const InstancePlace&)>& seedOf, int32_t candidates) {
  const int64_t n = set.instances();
  if (n < 2) return {};
  // A seed known only once the network is made (a clock seed, or the candidate kept) cannot
  // be looked for among the names: a name that carries it must be one no other pattern gives.
  bool seedsAhead = candidates <= 1;
  for (int64_t i = 1; i <= n && seedsAhead; i += std::max<int64_t>(1, set.count()))
    seedsAhead = seedOf(set.Place(i)).has_value();
  for (size_t k = 0; k < patterns.size() && !seedsAhead; ++k) {
    if (!NamesCarrySeed(patterns[k], n)) continue;
    for (size_t j = 0; j < patterns.size(); ++j) {
      if (j != k && OutputPatternsCanMeet(patterns[k], patterns[j], n))
        return "-o \"" + patterns[k] + "\" and -o \"" + patterns[j] +
               "\" may name the same file, as the seed is known only once its network is made" +
               (candidates > 1 ? " (the candidate kept under --require)" : "") +
               "; set the names apart by a fixed text (a folder, a prefix, an extension)";
    }
  }
  if (candidates > 1) {
    if (const std::string error = CandidateSeedsMeet(set, patterns, seedOption, seedOf, candidates);
        !error.empty())
      return error;
  }
  bool settled = true;
  for (size_t k = 0; k < patterns.size() && settled; ++k) {
    settled = PatternSettles(patterns[k], set, seedOption);
    for (size_t j = 0; j < k && settled; ++j) settled = PatternsApart(patterns[j], patterns[k], n);
  }
  if (settled) return {};
  std::unordered_map<std::string, int64_t> writer;
  for (int64_t i = 1; i <= n; ++i) {
    const InstancePlace place = set.Place(i);
    const std::optional<int32_t> seed = seedOf(place);
    for (const std::string& pattern : patterns) {
      // A clock seed is taken to differ from every other seed.
      if (!seed && NamesCarrySeed(pattern, n)) continue;
      const std::string name = ExpandOutputName(pattern, {place, seed.value_or(0), n});
      const auto [it, first] = writer.emplace(LexicalName(name), i);
      if (!first && it->second != i) {
        return "instances " + std::to_string(it->second) + " and " + std::to_string(i) +
               " would both write \"" + name + "\"; put {i}, or {cell} and {rep}, into the -o name";
      }
    }
  }
  return {};
}

}  // namespace veskgen::batch
