// The ".sch" file that RCPSP/max solvers read (the layout of the ProGen/max sets): activity 0
// is a dummy start before every node, activity N+1 a dummy end after every node, and node j is
// activity j. Every successor is listed once, with the largest lag of its relations (the one
// that binds, SolverInstance); a node's duration is its lag to the end. Integers separated by one
// blank, LF line ends. Without resources (none given, or K = 0) the header is "N 0 0 0", a duration
// line "j 1 d" and the capacity line empty. With K resources the header is "N K 0 0", a duration
// line "j 1 d r_1 ... r_K" (0 for the dummies and for a resource not used) and the last line the K
// capacities; every other byte is the same.
// Written and counted through one line layout, so an estimate equals the file.
#pragma once

#include <cstdint>
#include <string>

namespace veskgen {

struct ModelState;
struct ResourceAssignment;
class LineSink;

// Write to SettingsFileName when the network is complete; returns whether a file was written.
// A failed write leaves no file behind.
bool ExportRcpspMax(const ModelState& state);
// Stores the byte size into CountTotals (0 for a network that is not complete).
void CountRcpspMax(ModelState& state);
// The same for any path and as a size, reading the state only, so that several may run at once.
// resources, when given, must be assigned on this network (AssignResources).
bool WriteRcpspMaxFile(const ModelState& state, const std::string& path,
                       const ResourceAssignment* resources = nullptr);
int64_t RcpspMaxSize(const ModelState& state, const ResourceAssignment* resources = nullptr);

// The whole file into a sink; switches the sink to LF line ends.
void EmitRcpspMax(LineSink& sink, const ModelState& state,
                  const ResourceAssignment* resources = nullptr);

}  // namespace veskgen
