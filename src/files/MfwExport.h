// The MFW form of the settings block and the "A0" structure matrix: one "A0[i,j]=w" item per
// relation, at most ten to a line. The size limit (2,000 nodes) is the callers' to enforce.
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct ModelState;
class LineBuilder;
class LineSink;

inline constexpr int32_t kMfwNodeLimit = 2'000;

// The five settings lines of the MFW form (without the markers). line is scratch.
void EmitMfwSettingsLines(LineSink& sink, const ModelState& state, LineBuilder& line);
// The matrix lines: at least one per node, an empty one for a node without relations.
void EmitA0Matrix(LineSink& sink, const ModelState& state, LineBuilder& line);

}  // namespace veskgen
