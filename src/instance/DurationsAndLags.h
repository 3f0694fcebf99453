// Durations and minimum lags in ranges of their own, drawn after the run in place of the
// weights' (which share one range with the durations): durations uniform in a range, a share of
// finish-to-start lags (the predecessor's duration), a share of zero lags and positive lags in a
// range of their own, shaped by the set's weight distribution. Drawn from a random stream of
// their own keyed by the seed, so the network's structure and everything drawn before are the
// same with or without them; nothing changes while every key is off.
//
// The rules, in this order:
// - durations (durationMax > 0): node j gets a duration uniform in durationMin..durationMax;
// - each ordinary relation j -> v (a + slot) in slot order: with probability finishStartShare
//   its lag becomes Duration(j); otherwise, with probability zeroLagShare, 0; otherwise, when
//   lagMax > 0, lagMin + the set's distribution drawn over 0..lagMax - lagMin (Constant:
//   uniform); otherwise it keeps the run's weight;
// - the maximum-type relations keep the earliest-start schedule of the minimum lags: one whose
//   lag that schedule breaks is loosened until it holds, so the instance stays time-feasible
//   (no positive cycle) by construction. Then the run's potentials are computed again.
// Draw order, fixed: node j (current id) has a stream of its own, splitmix64 from a mix of the
// seed and j: its duration first (when drawn), then per ordinary relation a unit draw for the
// finish-to-start share, and where that missed a unit draw for the zero share and one for the
// lag. Cost: O(nodes + relations), two passes and a topological sort of the minimum lags.
#pragma once

#include <cstdint>

namespace veskgen {

struct ModelState;

struct LagSettings {
  int32_t durationMin = 1;  // 0 <= durationMin <= durationMax
  int32_t durationMax = 0;  // 0: the run's durations
  double finishStartShare = 0;
  double zeroLagShare = 0;  // of the ordinary relations not finish-to-start
  int32_t lagMin = 1;       // 0 <= lagMin <= lagMax
  int32_t lagMax = 0;       // 0: the run's weights where no other rule applies

  bool on() const {
    return durationMax > 0 || finishStartShare > 0 || zeroLagShare > 0 || lagMax > 0;
  }
};

struct LagsMade {
  bool drawn = false;       // false: off, or no network to draw on
  int64_t finishStart = 0;  // ordinary relations given the predecessor's duration
  int64_t zero = 0;         // given 0
  int64_t drawnLags = 0;    // given a lag in lagMin..lagMax
  int64_t loosened = 0;     // maximum-type relations loosened to keep the schedule
};

// On the network on show; computes its time potentials again (not its report or statistics:
// ComputeRunFigures). Throws std::invalid_argument for settings out of their ranges.
LagsMade DrawDurationsAndLags(ModelState& state, const LagSettings& settings, uint32_t seed);

}  // namespace veskgen
