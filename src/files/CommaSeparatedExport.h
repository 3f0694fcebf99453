// The ".Vesk" and ".VeskX" files: four header lines, then an activity table and a relation
// table, comma-separated, without the report frame. Both writers also run in Count mode.
// Either one reseeds the RandomSource from RandomSeed, so the next new weight set draws
// from that seed. A failed write leaves no file behind.
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct ModelState;
class LineSink;

// Write to SettingsFileName when the network is complete; returns whether a file was written.
bool ExportPlain(ModelState& state);
bool ExportExtended(ModelState& state);
// Store the byte size into CountTotals (0 for a network that is not complete).
void CountPlain(ModelState& state);
void CountExtended(ModelState& state);

// The same files and sizes without the reseed: they only read the state, so several may run at
// once. The writers take their path and return whether a file was written.
bool WritePlainFile(const ModelState& state, const std::string& path);
bool WriteExtendedFile(const ModelState& state, const std::string& path);
int64_t PlainSize(const ModelState& state);
int64_t ExtendedSize(const ModelState& state);

// The whole file into a sink, for callers that bring their own (benchmarks, tests).
void EmitPlain(LineSink& sink, const ModelState& state);
void EmitExtended(LineSink& sink, const ModelState& state);

}  // namespace veskgen
