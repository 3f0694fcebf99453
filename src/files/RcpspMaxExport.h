// The ".sch" file that RCPSP/max solvers read (the layout of the ProGen/max sets): activity 0
// is a dummy start before every node, activity N+1 a dummy end after every node, and node j is
// activity j. Every relation becomes a successor with its weight as the time lag; a node's
// duration is its lag to the end. No resources. Integers separated by one blank, LF line ends.
// Written and counted through one line layout, so an estimate equals the file.
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct ModelState;
class LineSink;

// Write to SettingsFileName when the network is complete; returns whether a file was written.
// A failed write leaves no file behind.
bool ExportRcpspMax(const ModelState& state);
// Stores the byte size into CountTotals (0 for a network that is not complete).
void CountRcpspMax(ModelState& state);
// The same for any path and as a size, reading the state only, so that several may run at once.
bool WriteRcpspMaxFile(const ModelState& state, const std::string& path);
int64_t RcpspMaxSize(const ModelState& state);

// The whole file into a sink; switches the sink to LF line ends.
void EmitRcpspMax(LineSink& sink, const ModelState& state);

}  // namespace veskgen
