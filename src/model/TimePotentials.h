// Early and late time potentials of every node, relaxed in sweeps over the generation order;
// a first pass still changing after BanditCount + 1 sweeps is taken for a positive loop.
// maxEarly and projectEnd live in entry 0 of Potentials (Late and Early); potentials are
// present exactly when maxEarly > 0. Sweeps visit only nodes whose inputs changed since
// their last visit, which gives the same values and sweep counts as visiting every node.
// The first pass ends as soon as a positive loop is proven, with the outcome the sweeps would
// reach (potentialPasses = trialBound + 1); Early then holds the sweeps actually made.
#pragma once

#include <cstdint>

#include "model/ZeroedMemory.h"

namespace veskgen {

struct ModelState;

// A relation as the sweeps read it: its head as a sweep position, and its weight.
struct SweepArc {
  int32_t head;
  int32_t weight;
};

// A relation that points back in sweep order: its head's position below its tail's.
struct SweepPair {
  int32_t head;
  int32_t tail;
};

// The working tables of the calculation: the network copied in sweep order, the values of the
// pass in progress and the marks of the sweeps. Reserved once for the store's capacity and
// used again by every calculation, so that a calculation allocates nothing; only what
// networks have used is ever committed. The loop proof of the first pass uses two working
// lists of the store, which the generation has committed already.
struct SweepMemory {
  explicit SweepMemory(int32_t capacity);

  ZeroedArray<int32_t> first;         // by position, 0..capacity + 1
  ZeroedArray<SweepArc> arcs;         // up to 16 a node
  ZeroedArray<SweepPair> backPairs;   // up to 16 a node
  ZeroedArray<int32_t> predFirst;     // by position, 0..capacity + 1
  ZeroedArray<int32_t> predecessors;  // up to 16 a node
  ZeroedArray<int64_t> value;         // by position
  ZeroedArray<uint64_t> risen;        // a bit a position
  ZeroedArray<uint64_t> pending;      // a bit a position
};

struct PotentialSummary {
  int32_t projectEndNode = 0;
  int32_t potentialPasses = 0;
  int32_t passCounter = 0;  // read by the progress display while a pass runs
  int32_t trialBound = 0;
};

// Pumps messages before every sweep, and on large networks also inside a sweep and while the
// copy below is made; an abort requested there ends the calculation at once, and an abort
// pending from before the start ends it before its first sweep (aborted at pass 0). Works on a
// compact copy of the network in sweep order in the SweepMemory of the state (12 bytes per relation
// and 20 per node); Potentials receives each pass's values when the pass ends.
void ComputeTimePotentials(ModelState& s);

}  // namespace veskgen
