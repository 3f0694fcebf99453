// Cycle structures by design: after a run whose early potentials are a schedule, groups of
// nodes joined by forward paths of minimum-lag relations (weight >= 0) are each closed into one
// strongly connected component by new maximum-type relations running back from later nodes of
// the group to earlier ones. The new lag is set from the earliest-start schedule, so that schedule
// still satisfies it: the instance stays time-feasible, and its earliest starts and project end do
// not change. Drawn from a random stream of its own keyed by the seed, so the network, its
// weights and everything drawn before are the same with or without it.
//
// The rules:
// - A closing relation v -> u, with v reached from u, makes every node x with u ->* x ->* v
//   part of one component, so a component is a group of nodes together with every node on a
//   path between them. Groups are drawn until the nodes in cycle components (the run's own
//   cycles included) reach RoundHalfEven(share x N); each aims at a size drawn uniformly in
//   2 .. 2 x size - 2 (mean size), and a first pass keeps only groups that reach half their aim.
// - A group starts at a random free node and grows one minimum-lag relation at a time to a free
//   node next to it, each step checked to leave it a component of its own within its aim. A step
//   beyond an end of one of its closing relations moves that relation; only when no such step
//   fits does a step from another of its nodes add one. Steps that widen the group's stretch of
//   the generation order least are tried first.
// - A group never closes at a node without predecessors nor from one without successors or
//   with 16 relations, so the sources and sinks of the network stay what they were.
// - The lag: with gap = Early(v) - Early(u) and float = Late(v) - Early(v) of the run,
//   v -> u gets weight -max(1, gap + RoundHalfEven((1 - tightness) x float)): tightness 1
//   leaves v no room beyond its earliest start after u, 0 the whole float of v. Never 0, so
//   the minimum-lag graph stays free of cycles (a gap of 0 gets a lag of 1).
// - Every group's component is checked on the whole network once all are closed; a group that
//   joined something else (through maximum-type relations of the run that the checks of its
//   steps do not follow) is taken back and its nodes drawn again, in up to four rounds.
// - The relations are appended to their tails' slots and counted as relations and bandits
//   (they run back against the generation order); the tallies follow the generator's rule.
//   The run's potentials, report, statistics and histogram are then computed again on the
//   network with its new relations. With SingleCriticalPath off the run's early potentials
//   place the nodes without predecessors late, so the lags are set from a calculation with it
//   on (the earliest-start schedule) before the run's own calculation is repeated.
// Nothing is drawn or changed when share is 0, nor when the run left no schedule (potentials
// absent: a positive loop suspected, or aborted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veskgen {

struct ModelState;

struct CycleSettings {
  double share = 0;        // of the nodes in cycle components, 0..1
  int32_t size = 5;        // mean nodes of a component, 2..
  double tightness = 0.5;  // 0..1

  bool on() const { return share > 0; }
};

// A new maximum-type relation tail -> head, running back against the generation order.
struct CycleClosing {
  int32_t head;
  int32_t tail;
  int32_t weight;  // -1 or below
};

struct CycleGroup {
  size_t memberBegin;  // its component, ascending: members[memberBegin, + memberCount)
  size_t memberCount;
  size_t closingBegin;  // its new relations: closings[closingBegin, + closingCount)
  size_t closingCount;
};

struct CycleStructuresMade {
  bool drawn = false;       // false: off, or no schedule to draw on
  int64_t goal = 0;         // nodes meant to lie in cycle components
  int64_t nodesBefore = 0;  // nodes in the run's own cycle components
  int64_t nodesPlaced = 0;  // nodes in the new components
  int64_t takenBack = 0;    // groups closed and taken back because they joined something else
  std::vector<CycleGroup> groups;
  std::vector<int32_t> members;
  std::vector<CycleClosing> closings;
};

// Draws and adds the cycle structures to the network on show, then recomputes what describes
// it. Throws std::invalid_argument for settings out of their ranges (share or tightness
// outside 0..1, size below 2).
CycleStructuresMade AddCycleStructures(ModelState& state, const CycleSettings& settings,
                                       uint32_t seed);

}  // namespace veskgen
