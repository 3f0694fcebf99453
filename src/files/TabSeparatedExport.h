// The data sections of the ".VeskTXT" (node, duration, named successors with weights) and
// ".MPPTXT" (MS Project task table) reports, and the conversion of a start-to-start weight
// into an MS Project link type and lag. Each section is one pass; no table is built.
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct GeneratorSettings;
class NetworkStore;
struct ModelState;
struct ProjectDictionary;
class LineBuilder;
class LineSink;

enum class LinkType { FF, FS, SF, SS };

struct ProjectLink {
  LinkType type;
  int64_t lag;
};

// Asks the cache for the durations of the successors of node i, which the link conversion
// reads at random places of the table; writers call it a few nodes ahead.
void PrefetchSuccessorDurations(const NetworkStore& store, int32_t i, int32_t n);

ProjectLink ToProjectLink(const GeneratorSettings& settings, int32_t weight, int32_t dFrom,
                          int32_t dTo);

// Each emits its heading line and one line per node; line is scratch.
void EmitVeskSection(LineSink& sink, const ModelState& state, LineBuilder& line);
void EmitMppSection(LineSink& sink, const ModelState& state, const ProjectDictionary& dictionary,
                    LineBuilder& line);

}  // namespace veskgen
