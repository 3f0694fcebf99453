/*
 * Runs the measuring passes over either adapter in a fixed order and fills one NetworkMeasures.
 * The minimum-lag order comes first, since levels, cycle components, the positive-cycle test and
 * the order strength all walk it. Levels then run beside the cycle passes, and only an acyclic
 * minimum-lag graph goes on to the order strength. One MeasureControl, built on the caller's
 * thread, carries abort and progress through every pass, and each pass gets its share of the
 * progress range. An abort returns the figures filled so far, with complete false.
 */
#include "analysis/NetworkMeasures.h"

#include <malloc.h>

#include <atomic>
#include <thread>

#include "analysis/CycleComponents.h"
#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"
#include "analysis/MeasuredGraph.h"
#include "analysis/OrderStrength.h"
#include "analysis/PositiveCycle.h"
#include "model/HelperThread.h"

namespace veskgen {

namespace {

// Below this many nodes, freed memory is not handed back before the order strength.
constexpr int32_t kTrimFromNodes = 1 << 16;

void ReleaseFreedMemory() {
#ifdef __GLIBC__
  // malloc_trim exists in glibc only; elsewhere nothing is released here.
  malloc_trim(0);
#endif
}

template <typename Graph>
NetworkMeasures Measure(const Graph& graph, const MeasureOptions& options) {
  NetworkMeasures m;
  const int32_t n = graph.Nodes();
  m.nodes = n;
  // Counts every slot, negative lags and repeated pairs included, unlike arcs.
  for (int32_t u = 1; u <= n; ++u) m.relations += static_cast<int64_t>(graph.Heads(u).size());
  if (n <= 0) {
    m.complete = true;
    return m;
  }
  MeasureControl control(options);
  const bool exactOs = options.exactOrderStrength || n <= options.exactOrderStrengthNodes;

  TopologicalOrder order;
  control.Stage(0, 5);
  if (!MinimumLagOrder(graph, control, order)) return m;
  m.minimumLagAcyclic = order.acyclic;

  // The levels on a second core beside the cycle measures: both only read the network.
  LevelFigures levels;
  bool levelsDone = false;
  bool cyclesDone = false;
  {
    std::atomic<bool> levelsFinished{false};
    std::jthread helper = StartHelper(HelperThreadPays(m.relations), [&] {
      levelsDone = MeasureLevels(graph, order, control, levels);
      levelsFinished = true;
    });
    CycleComponents components;
    control.Stage(5, 20);
    cyclesDone = FindCycleComponents(graph, order, control, components);
    if (cyclesDone) {
      m.cycleComponents = components.count;
      m.largestCycleComponent = components.largest;
      m.nodesInCycles = static_cast<double>(components.nodesInCycles) / n;
      control.Stage(20, 35);
      cyclesDone = FindPositiveCycle(graph, order, components, control, m.positiveCycle);
    }
    // The helper does not ask the caller's abort callback, so the caller keeps polling until the
    // helper ends.
    control.WaitFor(levelsFinished);
  }
  // Either pass aborted: complete stays false.
  if (!levelsDone || !cyclesDone) return m;
  m.arcs = levels.arcs;
  m.levels = levels.levels;
  m.cnc = levels.cnc;
  m.i2Sp = levels.i2Sp;
  m.i3Ad = levels.i3Ad;
  m.i4Sa = levels.i4Sa;
  m.i5La = levels.i5La;
  m.i6Tf = levels.i6Tf;

  if (order.acyclic) {
    // The passes before have freed their tables, but the C library keeps most of such memory
    // for reuse; give it back before the order strength takes its own, so that the peak is
    // that of one pass.
    if (n >= kTrimFromNodes) ReleaseFreedMemory();
    OrderStrength os;
    control.Stage(35, 100);
    if (!MeasureOrderStrength(graph, order, exactOs, options.orderStrengthSample, options.seed,
                              control, os))
      return m;
    m.os = os.os;
    m.osHalfwidth = os.halfwidth;
    m.ncKnown = os.exact;
    // NC needs the redundant arcs, and only the exact count gives them.
    if (os.exact) m.nc = static_cast<double>(m.arcs - os.redundantArcs) / n;
  }
  // A cyclic minimum-lag graph is complete as well, with os, nc and I2 to I6 left at 0.
  m.complete = true;
  return m;
}

}  // namespace

NetworkMeasures MeasureNetwork(const NetworkStore& store, int32_t nodes,
                               const MeasureOptions& options) {
  // The StoreGraph temporary lives until Measure returns.
  return Measure(StoreGraph(store, nodes), options);
}

NetworkMeasures MeasureNetwork(const RelationGraph& graph, const MeasureOptions& options) {
  return Measure(FileGraph(graph), options);
}

}  // namespace veskgen
