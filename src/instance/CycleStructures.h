// Cycle structures by design: after a run whose early potentials are a schedule, groups of
// nodes joined by forward paths of minimum-lag relations (weight >= 0) are each closed into one
// strongly connected component by new maximum-type relations running back from later nodes of
// the group to its first. The new lag is set from the earliest-start schedule, so that schedule
// still satisfies it: the instance stays time-feasible, and its earliest starts and project end do
// not change. Drawn from a random stream of its own keyed by the seed, so the network, its
// weights and everything drawn before are the same with or without it.
//
// The rules:
// - One depth-first search over every relation lays the network out in a topological order of
//   its strongly connected components, each component's nodes side by side (a block), so that
//   every relation outside a block runs forward in the order.
// - A group is a head u and the nodes u reaches by ordinary relations of weight >= 0 through
//   nodes of the group, taken in the order up to the group's aim from the positions near u. A
//   node reached from the group that cannot join it (a sink, a node reached only by another
//   relation, a node of a block) keeps out everything it reaches, so every path between two
//   members runs through members alone: closing the group makes it a component of exactly its
//   members. Its closing relations run from its leaves (members with no relation to another
//   member) back to u; it ends before a leaf with 16 relations. It then becomes a block: the
//   positions from u to its last member take, in their order, the nodes that reach it, the group,
//   and the rest, which keeps the order topological for the groups after it.
// - Groups are drawn until the nodes in cycle components (the run's own cycles included) reach
//   RoundHalfEven(share x N); the last may pass that by less than half its aim. Each is sought
//   from a random free node with predecessors and successors, then from the nodes the search
//   reached it from (up to four), and the largest is taken. It aims at a size drawn uniformly
//   in 2 .. 2 x size - 2 (mean size) plus what earlier groups fell short of, up to 2 x size - 2;
//   a first pass over the free nodes keeps only groups that reach half their drawn aim, a
//   second any of 2 or more. The groups of a pass read at most 32 reached nodes per node.
// - The lag: with gap = Early(v) - Early(u) and float = Late(v) - Early(v) of the run,
//   v -> u gets weight -max(1, gap + RoundHalfEven((1 - tightness) x float)): tightness 1
//   leaves v no room beyond its earliest start after u, 0 the whole float of v. Never 0, so
//   the minimum-lag graph stays free of cycles (a gap of 0 gets a lag of 1).
// - The relations are appended to their tails' slots and counted as relations and bandits
//   (they run back against the generation order); the tallies follow the generator's rule.
//   The run's potentials, report, statistics and histogram are then computed again on the
//   network with its new relations. With SingleCriticalPath off the run's early potentials
//   place the nodes without predecessors late, so the lags are set from a calculation with it
//   on (the earliest-start schedule) before the run's own calculation is repeated.
// - Maximum lags within components (maxLags M > 0): after the groups, further maximum-type
//   relations are drawn inside the new components until the network holds RoundHalfEven(M x N)
//   of them (the run's own and the closing ones counted), or 32 draws per relation missing at
//   the start are used up. Each takes a new component with the probability of its share of their
//   nodes, two distinct members of it, the one of the earlier early potential (the lower id on a
//   tie) as head u and the other as tail v; v keeps a free slot and no relation to u yet. Its lag
//   is set as a closing one's, so the schedule still holds. From a stream of its own, drawn after
//   the groups, so the groups are the same with or without it.
// Nothing is drawn or changed when share is 0, nor when the run left no schedule (potentials
// absent: a positive loop suspected, or aborted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace veskgen {

struct ModelState;

struct CycleSettings {
  double share = 0;        // of the nodes in cycle components, 0..1
  int32_t size = 5;        // mean nodes of a component, 2..
  double tightness = 0.5;  // 0..1
  double maxLags = 0;      // maximum-type relations per node to reach within components, 0..16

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
  std::vector<CycleGroup> groups;
  std::vector<int32_t> members;
  std::vector<CycleClosing> closings;
  std::vector<CycleClosing> maxLags;  // those drawn within the components after the groups
};

// Draws cycle structures network after network, keeping its working memory between them.
class CycleDrawer {
 public:
  CycleDrawer();
  ~CycleDrawer();
  CycleDrawer(const CycleDrawer&) = delete;
  CycleDrawer& operator=(const CycleDrawer&) = delete;

  // Draws and adds the cycle structures to the network on show; unless they are off, its
  // report, statistics and histogram are then computed (also when nothing was drawn, so that a
  // run may leave them to this). Throws std::invalid_argument for settings out of their ranges
  // (share or tightness outside 0..1, size below 2).
  CycleStructuresMade Add(ModelState& state, const CycleSettings& settings, uint32_t seed);

  struct Memory;

 private:
  std::unique_ptr<Memory> memory_;
};

// One network's: a drawer of its own.
CycleStructuresMade AddCycleStructures(ModelState& state, const CycleSettings& settings,
                                       uint32_t seed);

}  // namespace veskgen
