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

// Up to this many nodes the order strength is exact (with nc); above it, sampled.
inline constexpr int32_t kExactOrderStrengthNodes = 100'000;
// Pairs of distinct nodes in the order strength's sample: a 95 % half-width of 0.0106.
inline constexpr int32_t kOrderStrengthSample = 16'384;
// From this many nodes a large cycle component is looked for by sweeps before the search: below
// it the network fits the caches, where the search alone is cheaper.
inline constexpr int32_t kSweptComponentNodes = 65'536;

struct MeasureOptions {
  bool exactOrderStrength = false;  // exact OS and NC at any size
  uint32_t seed = 0;                // seeds the OS sample's own stream (the network's seed)
  // Polled between and inside the passes; true ends the measuring (complete stays false).
  std::function<bool()> abortRequested;
  // Share of the work done, 0..100, with the name of the pass running.
  std::function<void(double percent, const char* pass)> progress;
  // Tests lower these to compare the sampled and the exact order strength, and to take the
  // sweeps for a large cycle component, on small networks.
  int32_t exactOrderStrengthNodes = kExactOrderStrengthNodes;
  int32_t orderStrengthSample = kOrderStrengthSample;
  int32_t sweptComponentNodes = kSweptComponentNodes;
};

struct NetworkMeasures {
  bool complete = false;  // false when aborted
  int32_t nodes = 0;
  int64_t relations = 0;  // every relation, ordinary or maximum-type
  int64_t arcs = 0;       // of the minimum-lag graph (weights >= 0): distinct pairs
  // False when minimum lags close a cycle: levels, os,
  // nc and i2Sp to i6Tf do not exist then and stay 0; cnc and the cycle measures are given.
  bool minimumLagAcyclic = true;
  int32_t levels = 0;
  double cnc = 0;
  // Comparable pairs / (n(n-1)/2), 0 for a single node; above the exact limit the share of
  // comparable pairs in the sample, within osHalfwidth of the exact value with 95 % confidence.
  double os = 0;
  double osHalfwidth = 0;  // 0 when os is exact
  bool ncKnown = false;    // only where os is exact
  double nc = 0;           // arcs of the transitive reduction / n
  double i2Sp = 0;
  double i3Ad = 0;
  double i4Sa = 0;
  double i5La = 0;
  double i6Tf = 0;
  // On the full graph: strongly connected components of more than one node, the nodes of the
  // largest of them (0 when there is none) and the share of nodes in them.
  int32_t cycleComponents = 0;
  int32_t largestCycleComponent = 0;
  double nodesInCycles = 0;
  // Exact: some cycle's weights add up to more than 0 (a relation from a node to itself with a
  // weight above 0 counts), so no start times satisfy every relation.
  bool positiveCycle = false;
};

// The network of the store, nodes 1..nodes (current ids), with its weights. Reads the store and
// nothing else of the model (OriginalId serves as the order to sweep in once checked); allocates
// its own working memory, freed before it returns: at 2,000,000 nodes and 10,000,000 relations
// about 60 MB at its peak, 70 MB when No Mix renumbered the nodes. Uses the second core where
// model/HelperThread.h says it pays; the callbacks run on the caller's thread only.
NetworkMeasures MeasureNetwork(const NetworkStore& store, int32_t nodes,
                               const MeasureOptions& options);
// Heads must name nodes 1..graph.nodes.
NetworkMeasures MeasureNetwork(const RelationGraph& graph, const MeasureOptions& options);

}  // namespace veskgen
