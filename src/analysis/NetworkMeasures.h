// The published structural measures of one network (levels, CNC, OS, NC, I2 to I6) on its
// minimum-lag graph, its cycle components on the full graph, and an exact verdict on positive
// cycles. Reads the store or a RelationGraph and never writes either; the order strength's
// sample has a random stream of its own, so measuring never changes a network's draws.
#pragma once

#include <cstdint>
#include <functional>

#include "analysis/RelationGraph.h"
#include "model/NetworkStore.h"

namespace veskgen {

struct MeasureOptions {
  bool exactOrderStrength = false;  // exact OS and NC at any size
  uint32_t seed = 0;                // seeds the OS sample's own stream (the network's seed)
  // Polled between and inside the passes; true ends the measuring (complete stays false).
  std::function<bool()> abortRequested;
  // Share of the work done, 0..100, with the name of the pass running.
  std::function<void(double percent, const char* pass)> progress;
};

struct NetworkMeasures {
  bool complete = false;  // false when aborted
  int32_t nodes = 0;
  int64_t relations = 0;  // every relation, ordinary or maximum-type
  int32_t levels = 0;
  double cnc = 0;
  double os = 0;
  double osHalfwidth = 0;  // 0 when os is exact
  bool ncKnown = false;    // only where os is exact
  double nc = 0;
  double i2Sp = 0;
  double i3Ad = 0;
  double i4Sa = 0;
  double i5La = 0;
  double i6Tf = 0;
  int32_t cycleComponents = 0;
  int32_t largestCycleComponent = 0;
  double nodesInCycles = 0;
  bool positiveCycle = false;
};

// The network of the store, nodes 1..nodes (current ids), with its weights.
NetworkMeasures MeasureNetwork(const NetworkStore& store, int32_t nodes,
                               const MeasureOptions& options);
NetworkMeasures MeasureNetwork(const RelationGraph& graph, const MeasureOptions& options);

}  // namespace veskgen
