// The six report lines of a run and the counts behind them. Lines 1 to 4 describe the network
// on show and how its run went; lines 5 and 6 belong to the file size estimates.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace veskgen {

struct RunReport {
  std::array<std::string, 7> lines;  // 1..6; entry 0 unused
  void Clear() {
    for (auto& line : lines) line.clear();
  }
};

struct RunSummary {
  int32_t seed = 0;
  int32_t trunk = 0;
  int32_t cutUp = 0;
  int32_t nodes = 0;
  int32_t edges = 0;
  int32_t negativeEdges = 0;
  int32_t zeroEdges = 0;
  int32_t sources = 0;
  int32_t sinks = 0;
  // .Vesk, .VeskX, .VeskTXT, .MPPTXT, .MFW, .sch; 0 = not estimated or refused
  std::array<int64_t, 6> SizeEstimates{};
  int32_t bandits = 0;
  bool noPositiveLoop = true;
  // A backward relation makes a loop possible, but the calculation that would have told was
  // aborted before its forward pass ended: noPositiveLoop is false without a suspicion.
  bool positiveLoopUnchecked = false;
};

// The verdict that opens report line 2: "No pos.loop", "Pos.loop suspected", or after an
// aborted calculation that found nothing either way, "Pos.loop not checked".
std::string PositiveLoopText(const RunSummary& summary);

// Byte totals of the last Count pass of each export kind.
struct CountTotals {
  int64_t Vesk = 0;
  int64_t VeskX = 0;
  int64_t VeskTXT = 0;
  int64_t MPPTXT = 0;
  int64_t MFW = 0;
  int64_t VeskS = 0;
  int64_t Sch = 0;
};

struct ModelState;

// Fills s.summary (size estimates set to 0) and report lines 1 to 4; builds no line while no
// network exists. Run once per run, after the time potentials.
void BuildRunReport(ModelState& s);

}  // namespace veskgen
