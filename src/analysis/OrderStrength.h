// Order strength (the share of comparable pairs) of the minimum-lag graph, with the
// non-redundant arcs (the transitive reduction) when it is exact. Reachability is counted in bit
// sets a node wide, in blocks of targets: one pass backward along the topological order per
// block gives, for every node, the targets it reaches; an arc (i, j) is redundant when j is also
// reached from another successor of i. Above a node count the order strength is estimated from
// pairs of distinct nodes drawn uniformly (ComparablePairs), each 1 when comparable, else 0.
// Cost when exact: about relations x nodes / 64 word operations, on two threads where the
// second core pays; the bit sets take at most kOrderStrengthBytes whatever the size.
#pragma once

#include <cstdint>

#include "analysis/Levels.h"
#include "analysis/MeasureControl.h"

namespace veskgen {

inline constexpr int64_t kOrderStrengthBytes = int64_t{40} << 20;

struct OrderStrength {
  double os = 0;
  double halfwidth = 0;  // 0 when exact
  bool exact = false;
  int64_t redundantArcs = 0;  // when exact: arcs outside the transitive reduction
};

// The 95 % Hoeffding half-width of a mean of `sample` independent terms in [0, 1].
double SampleHalfwidth(int32_t sample);

// Exact when asked or when the sample would be as large as the network. order must be acyclic.
// False when aborted.
template <typename Graph>
bool MeasureOrderStrength(const Graph& graph, const TopologicalOrder& order, bool exact,
                          int32_t sample, uint32_t seed, MeasureControl& control,
                          OrderStrength& out);

}  // namespace veskgen
