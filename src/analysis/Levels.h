// The minimum-lag graph's topological order and its levels, with the indicators that follow
// from them (CNC, I2 to I6). The graph is the network's nodes and one arc per distinct pair
// joined by a minimum time lag (a relation of weight >= 0, a maximum-type one of weight 0
// included); negative lags are left out. A generated network's ordinary relations run
// forward, so its order is mostly found in one pass; a network may hold a cycle of minimum
// lags (a file, or a maximum-type relation of weight 0 back along ordinary ones), for which
// levels do not exist.
// Cost: two or three passes over the relations; 4 bytes a node for the order when the ids are
// not one already, 8 bytes a node for the levels while they are counted.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/MeasureControl.h"

namespace veskgen {

struct TopologicalOrder {
  bool acyclic = true;
  // position (0-based) -> node; empty when the ids 1..n are the order themselves
  std::vector<int32_t> order;
  // node -> position, entry 0 unused; empty when order is
  std::vector<int32_t> position;

  int32_t NodeAt(int32_t p) const { return order.empty() ? p + 1 : order[p]; }
  int32_t PositionOf(int32_t v) const { return position.empty() ? v - 1 : position[v]; }
};

// False when aborted.
template <typename Graph>
bool MinimumLagOrder(const Graph& graph, MeasureControl& control, TopologicalOrder& out);

struct LevelFigures {
  int64_t arcs = 0;  // distinct minimum-lag pairs
  int32_t levels = 0;
  double cnc = 0;
  double i2Sp = 0;
  double i3Ad = 0;
  double i4Sa = 0;
  double i5La = 0;
  double i6Tf = 0;
};

// On a cyclic order only arcs and cnc are filled. False when aborted.
template <typename Graph>
bool MeasureLevels(const Graph& graph, const TopologicalOrder& order, MeasureControl& control,
                   LevelFigures& out);

}  // namespace veskgen
