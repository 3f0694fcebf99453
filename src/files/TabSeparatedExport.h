// The data sections of the ".VeskTXT" (node, duration, named successors with weights) and
// ".MPPTXT" (MS Project task table) reports, and the conversion of a start-to-start weight
// into an MS Project link type and lag. Each section is one pass; no table is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/GeneratorSettings.h"
#include "model/NetworkStore.h"

namespace veskgen {

struct ModelState;
struct ProjectDictionary;
class LineBuilder;
class LineSink;

enum class LinkType { FF, FS, SF, SS };

struct ProjectLink {
  LinkType type;
  int64_t lag;
};

// The durations the link conversion reads at random: nodes 1..n copied into one compact
// table (a fraction of the store's rows, so far fewer cache misses); a node beyond n is read
// from the store.
class SuccessorDurations {
 public:
  SuccessorDurations(const NetworkStore& store, int32_t n);
  int32_t operator[](int32_t id) const {
    return id <= n_ ? durations_[static_cast<size_t>(id)] : store_.Weights[id].Duration;
  }
  // Asks the cache for the durations of node i's successors; writers call it a few nodes ahead.
  void Prefetch(int32_t i) const;

 private:
  const NetworkStore& store_;
  int32_t n_;
  std::vector<int32_t> durations_;
};

// targetDuration() gives dTo; it is called only for the links that depend on it, so a writer
// reads the target's duration, a read at random, only then.
template <typename TargetDuration>
ProjectLink ToProjectLinkWith(const GeneratorSettings& settings, int32_t weight, int32_t dFrom,
                              TargetDuration&& targetDuration) {
  ProjectLink link{LinkType::SS, weight};
  if (settings.GTMSchemeFeatures) return link;
  if (weight < -settings.RangeOfWeight) {
    link = {LinkType::SF, int64_t{weight} + dFrom};
  } else if (weight >= 0) {
    if (weight >= dFrom) {
      link = {LinkType::FS, int64_t{weight} - dFrom};
    } else if (const int32_t dTo = targetDuration();
               int64_t{weight} + dTo >= dFrom && dTo < dFrom) {
      link = {LinkType::FF, int64_t{weight} + dTo - dFrom};
    }
  }
  return link;
}

inline ProjectLink ToProjectLink(const GeneratorSettings& settings, int32_t weight, int32_t dFrom,
                                 int32_t dTo) {
  return ToProjectLinkWith(settings, weight, dFrom, [dTo] { return dTo; });
}

// Each emits its heading line and one line per node; line is scratch.
void EmitVeskSection(LineSink& sink, const ModelState& state, LineBuilder& line);
void EmitMppSection(LineSink& sink, const ModelState& state, const ProjectDictionary& dictionary,
                    LineBuilder& line);

}  // namespace veskgen
