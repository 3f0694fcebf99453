/*
 * Finds a topological order of the minimum-lag arcs and, from it, the progressive and regressive
 * levels and the indicators CNC and I2 to I6. MinimumLagOrder tries the cheapest order first: the
 * ids themselves, then the checked generation ids, then Kahn's algorithm, which also detects a
 * cycle. MeasureLevels walks that order forward for progressive levels, then backward for
 * regressive levels, arc lengths and float. An empty order in TopologicalOrder means the ids are
 * the order, so both passes reach nodes through NodeAt. Both poll for an abort every kPollNodes
 * nodes and return false once aborted.
 */
#include "analysis/Levels.h"

#include <algorithm>
#include <cmath>

#include "analysis/MeasuredGraph.h"

namespace veskgen {

namespace {

// How many positions ahead heads are prefetched; MeasureLevels asks for a node's head row twice
// this far ahead, so that the row is cached when its level entries are asked for.
constexpr int32_t kPrefetchAhead = 8;

// True when every minimum-lag head lies above its tail. Negative heads are ignored, and a positive
// head equal to its own tail fails the check.
template <typename Graph>
bool IdsAreOrder(const Graph& graph) {
  const int32_t n = graph.Nodes();
  for (int32_t u = 1; u <= n; ++u) {
    for (const int32_t v : graph.Heads(u))
      if (v > 0 && v <= u) return false;
  }
  return true;
}

// The generation order of a store's network, when its ids are a permutation in which every
// ordinary relation runs forward. Fewer relations run against it than against an order found
// afresh, which the positive-cycle sweeps pay for.
template <typename Graph>
bool GenerationOrder(const Graph& graph, TopologicalOrder& out) {
  const int32_t* ids = graph.GenerationIds();
  if (ids == nullptr) return false;
  const int32_t n = graph.Nodes();
  out.order.assign(static_cast<size_t>(n), 0);
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t id = ids[v];
    // An id out of range, or a slot already filled, means the ids are no permutation. Entries
    // start at 0 and nodes count from 1, so a nonzero slot marks a duplicate.
    if (id < 1 || id > n || out.order[id - 1] != 0) return false;
    out.order[id - 1] = v;
  }
  for (int32_t u = 1; u <= n; ++u) {
    for (const int32_t v : graph.Heads(u))
      if (v > 0 && ids[v] <= ids[u]) return false;
  }
  out.position.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) out.position[v] = ids[v] - 1;
  return true;
}

}  // namespace

template <typename Graph>
bool MinimumLagOrder(const Graph& graph, MeasureControl& control, TopologicalOrder& out) {
  out = {};
  // The order stays empty, standing for the ids. An abort is still reported, so that the caller
  // stops between passes.
  if (IdsAreOrder(graph)) return !control.Aborted();
  if (GenerationOrder(graph, out)) return !control.Aborted();
  // GenerationOrder may have filled order before it failed.
  out = {};
  const int32_t n = graph.Nodes();
  // Kahn's order; a duplicate pair raises and lowers its head's count twice alike.
  std::vector<int32_t> waiting(static_cast<size_t>(n) + 1, 0);
  for (int32_t u = 1; u <= n; ++u) {
    for (const int32_t v : graph.Heads(u))
      if (v > 0) ++waiting[v];
  }
  out.order.reserve(static_cast<size_t>(n));
  // Nodes without a minimum-lag predecessor seed the queue, which is out.order itself; next runs
  // over it while it grows.
  for (int32_t u = 1; u <= n; ++u)
    if (waiting[u] == 0) out.order.push_back(u);
  for (size_t next = 0; next < out.order.size(); ++next) {
    // Only nodes already queued can be prefetched.
    if (next + kPrefetchAhead < out.order.size())
      graph.PrefetchHeads(out.order[next + kPrefetchAhead]);
    if (next % kPollNodes == 0 && control.Aborted()) return false;
    for (const int32_t v : graph.Heads(out.order[next]))
      if (v > 0 && --waiting[v] == 0) out.order.push_back(v);
  }
  // A node on a minimum-lag cycle never reaches a count of 0, so a short order proves a cycle.
  // That is a result, not an abort, so this returns true with an empty order and acyclic false.
  if (static_cast<int32_t>(out.order.size()) < n) {
    out.acyclic = false;
    out.order = {};
    return true;
  }
  waiting = {};
  out.position.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t p = 0; p < n; ++p) out.position[out.order[p]] = p;
  return true;
}

template <typename Graph>
bool MeasureLevels(const Graph& graph, const TopologicalOrder& order, MeasureControl& control,
                   LevelFigures& out) {
  out = {};
  const int32_t n = graph.Nodes();
  if (n <= 0) return true;
  // True when order.order is the identity and must not be indexed.
  const bool ids = order.order.empty();
  // Without an order there are no levels; only distinct arcs are counted, e.g. 5 arcs on 4 nodes
  // give a cnc of 1.25.
  if (!order.acyclic) {
    for (int32_t u = 1; u <= n; ++u) {
      if (u % kPollNodes == 0 && control.Aborted()) return false;
      ForEachOrdinaryArc(graph.Heads(u), [&](int32_t) { ++out.arcs; });
    }
    out.cnc = static_cast<double>(out.arcs) / n;
    return true;
  }
  // Progressive and regressive level side by side: one cache line per head looked up. The
  // heads of a node a few places ahead are asked for early, so that the lookups overlap.
  struct Level {
    int32_t progressive = 1;
    int32_t regressive = 0;
  };
  std::vector<Level> level(static_cast<size_t>(n) + 1);
  const bool prefetch = n >= kPrefetchFromNodes;
  const auto ask = [&](int32_t p) {
    if (!prefetch) return;
    if (!ids && p + 2 * kPrefetchAhead < n && p + 2 * kPrefetchAhead >= 0)
      graph.PrefetchHeads(order.order[p + 2 * kPrefetchAhead]);
    if (p + kPrefetchAhead < n && p + kPrefetchAhead >= 0) {
      for (const int32_t v : graph.Heads(order.NodeAt(p + kPrefetchAhead)))
        if (v > 0) __builtin_prefetch(&level[v]);
    }
  };
  int32_t m = 1;
  for (int32_t p = 0; p < n; ++p) {
    ask(p);
    if (p % kPollNodes == 0 && control.Aborted()) return false;
    const int32_t u = order.NodeAt(p);
    // Positions run forward, so u's progressive level is final when u is reached, and m ends as
    // the highest level.
    const int32_t next = level[u].progressive + 1;
    m = std::max(m, next - 1);
    for (const int32_t v : graph.Heads(u))
      if (v > 0 && level[v].progressive < next) level[v].progressive = next;
  }
  control.Progress("levels", 50);
  // Regressive levels and arc lengths, backward along the order.
  std::vector<int64_t> width(static_cast<size_t>(m) + 2, 0);
  std::vector<int64_t> ofLength(static_cast<size_t>(m) + 1, 0);  // n'(l)
  int64_t floatSum = 0;
  for (int32_t p = n - 1; p >= 0; --p) {
    if (prefetch && !ids && p >= 2 * kPrefetchAhead)
      graph.PrefetchHeads(order.order[p - 2 * kPrefetchAhead]);
    if (prefetch && p >= kPrefetchAhead) {
      for (const int32_t v : graph.Heads(order.NodeAt(p - kPrefetchAhead)))
        if (v > 0) __builtin_prefetch(&level[v]);
    }
    if (p % kPollNodes == 0 && control.Aborted()) return false;
    const int32_t u = order.NodeAt(p);
    const int32_t pu = level[u].progressive;
    // A node with no minimum-lag successor gets regressive level m. Otherwise it gets one below
    // its lowest successor, which is final because successors lie later in the order.
    int32_t lowest = m + 1;
    ForEachOrdinaryArc(graph.Heads(u), [&](int32_t v) {
      lowest = std::min(lowest, level[v].regressive);
      // The length of an arc is the difference of progressive levels, from 1 to m-1, so ofLength's
      // m+1 entries hold it.
      ++ofLength[level[v].progressive - pu];
      ++out.arcs;
    });
    level[u].regressive = lowest - 1;
    // The float of a node is regressive minus progressive level, never negative.
    floatSum += lowest - 1 - pu;
    ++width[pu];
  }
  level = {};
  const double nodes = n, levels = m, arcs = static_cast<double>(out.arcs);
  const double w1 = static_cast<double>(width[1]);
  out.levels = m;
  out.cnc = arcs / nodes;
  out.i2Sp = n == 1 ? 1.0 : (levels - 1) / (nodes - 1);
  // i3Ad and i6Tf divide by m-1, n-m and mean-1, so they stay 0 when all nodes share one level or
  // each node has a level of its own.
  if (m > 1 && m < n) {
    const double mean = nodes / levels;  // W'
    double spread = 0;
    for (int32_t a = 1; a <= m; ++a) spread += std::abs(static_cast<double>(width[a]) - mean);
    out.i3Ad = spread / (2 * (levels - 1) * (mean - 1));
    out.i6Tf = static_cast<double>(floatSum) / ((levels - 1) * (nodes - levels));
  }
  const double shortArcs = static_cast<double>(ofLength[1]) - nodes + w1;
  // D, the pairs of nodes on neighbouring levels, and the special cases in integers, so that
  // no rounding decides them.
  int64_t d = 0;
  for (int32_t a = 1; a < m; ++a) d += width[a] * width[a + 1];
  // Every node off level 1 needs at least one incoming arc. For example, a chain of three nodes
  // has widths 1,1,1, D = 2 and 2 arcs, so i4Sa and i5La are 1, and i2Sp is (3-1)/(3-1) = 1.
  const int64_t minimumArcs = n - width[1];
  out.i4Sa = d == minimumArcs ? 1.0 : shortArcs / (static_cast<double>(d) - nodes + w1);
  if (out.arcs == minimumArcs) {
    out.i5La = 1.0;
  } else {
    double longArcs = 0;
    // For m <= 2 this loop does not run, so levels-2 is never a divisor there. An arc weighs less
    // the longer it is, and 0 at length m-1.
    for (int32_t l = 2; l <= m - 1; ++l)
      longArcs += static_cast<double>(ofLength[l]) * (levels - l - 1) / (levels - 2);
    out.i5La = (longArcs + shortArcs) / (arcs - nodes + w1);
  }
  return true;
}

// Both adapters are instantiated here because the templates are defined in this file.
template bool MinimumLagOrder(const StoreGraph&, MeasureControl&, TopologicalOrder&);
template bool MinimumLagOrder(const FileGraph&, MeasureControl&, TopologicalOrder&);
template bool MeasureLevels(const StoreGraph&, const TopologicalOrder&, MeasureControl&,
                            LevelFigures&);
template bool MeasureLevels(const FileGraph&, const TopologicalOrder&, MeasureControl&,
                            LevelFigures&);

}  // namespace veskgen
