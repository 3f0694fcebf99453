/*
 * Redraws the network's node durations and relation weights in place, each node from a splitmix64
 * stream of its own keyed by the seed and the node id. DrawDurationsAndLags validates the settings
 * with Check and draws a duration and lags node by node. MinimumLagSchedule then finds earliest
 * starts from the relations of weight >= 0. Each negative-weight relation that schedule breaks is
 * loosened, and the time potentials are computed again.
 */
#include "instance/DurationsAndLags.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "base/Rounding.h"
#include "base/SplitMix64.h"
#include "model/ModelState.h"
#include "model/TimePotentials.h"

namespace veskgen {

namespace {

uint64_t StreamKey(uint32_t seed) {
  return SplitMix64(static_cast<uint64_t>(seed) << 32 | 0x4C414753u).Next();
}

SplitMix64 NodeStream(uint64_t key, int32_t j) {
  return SplitMix64(key + static_cast<uint64_t>(j) * 0xD1B54A32D192ED03ull);
}

double Unit(SplitMix64& stream) {
  // Keeps the top 53 bits and scales them by 2^-53, so the value is uniform in [0, 1) and never
  // reaches 1.
  return static_cast<double>(stream.Next() >> 11) * 0x1.0p-53;
}

void Check(const LagSettings& s) {
  // A max of 0 turns the range off, so min is not compared with it: the defaults min 1, max 0
  // pass.
  if (s.durationMin < 0 || (s.durationMax > 0 && s.durationMin > s.durationMax))
    throw std::invalid_argument("duration range not 0 <= min <= max");
  if (s.lagMin < 0 || (s.lagMax > 0 && s.lagMin > s.lagMax))
    throw std::invalid_argument("lag range not 0 <= min <= max");
  if (!(s.finishStartShare >= 0 && s.finishStartShare <= 1) ||
      !(s.zeroLagShare >= 0 && s.zeroLagShare <= 1))
    throw std::invalid_argument("lag share outside 0..1");
}

int32_t DrawLag(const ModelState& s, const LagSettings& settings, SplitMix64& stream) {
  const int64_t span = static_cast<int64_t>(settings.lagMax) - settings.lagMin;
  const double unit = Unit(stream);
  if (s.distribution.Kind == DistributionKind::Constant)
    return settings.lagMin + static_cast<int32_t>(std::min<int64_t>(
                                 span, static_cast<int64_t>(unit * static_cast<double>(span + 1))));
  return settings.lagMin + static_cast<int32_t>(RoundHalfEven(DrawUnit(s.distribution, unit) *
                                                              static_cast<double>(span)));
}

// The earliest starts on the relations of weight >= 0 alone (Kahn's order); false when they
// close a cycle, which no run makes.
bool MinimumLagSchedule(const NetworkStore& store, int32_t n, std::vector<int64_t>& start) {
  std::vector<int32_t> indegree(static_cast<size_t>(n) + 1, 0);
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k)
      if (store.Weights[u].Weight[k] >= 0) ++indegree[std::abs(e.Slot[k])];
  }
  std::vector<int32_t> ready;
  ready.reserve(static_cast<size_t>(n));
  for (int32_t u = 1; u <= n; ++u)
    if (indegree[u] == 0) ready.push_back(u);
  start.assign(static_cast<size_t>(n) + 1, 0);
  for (size_t next = 0; next < ready.size(); ++next) {
    const int32_t u = ready[next];
    const SuccessorEntry& e = store.Successors[u];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t w = store.Weights[u].Weight[k];
      if (w < 0) continue;
      const int32_t v = std::abs(e.Slot[k]);
      // Gives the longest path over the kept relations; a node enters ready only after all its
      // kept predecessors, so its start is final before it is expanded.
      start[v] = std::max(start[v], start[u] + w);
      if (--indegree[v] == 0) ready.push_back(v);
    }
  }
  // Fewer popped nodes than n means the kept relations close a cycle.
  return static_cast<int32_t>(ready.size()) == n;
}

}  // namespace

LagsMade DrawDurationsAndLags(ModelState& s, const LagSettings& settings, uint32_t seed) {
  Check(settings);
  LagsMade made;
  const int32_t n = std::min(s.N(), s.store.Capacity());
  // The settings are still checked on these paths, and the result returns with drawn false.
  if (!settings.on() || s.result.TrialCount <= 0 || n <= 0 || s.flags.abortRequested) return made;
  made.drawn = true;
  NetworkStore& store = s.store;
  const uint64_t key = StreamKey(seed);
  // Counts the possible durations in 64 bits so a wide range cannot overflow; min 2, max 5 gives
  // 4.
  const uint64_t durations =
      static_cast<uint64_t>(static_cast<int64_t>(settings.durationMax) - settings.durationMin) + 1;
  const bool drawLags =
      settings.finishStartShare > 0 || settings.zeroLagShare > 0 || settings.lagMax > 0;
  for (int32_t j = 1; j <= n; ++j) {
    SplitMix64 stream = NodeStream(key, j);
    WeightEntry& weights = store.Weights[j];
    if (settings.durationMax > 0)
      weights.Duration = settings.durationMin + static_cast<int32_t>(stream.Below(durations));
    if (!drawLags) continue;
    const SuccessorEntry& successors = store.Successors[j];
    for (int32_t k = 0; k < successors.Count; ++k) {
      // Negative slots are not redrawn and keep the run's weight.
      if (successors.Slot[k] < 0) continue;
      if (Unit(stream) < settings.finishStartShare) {
        weights.Weight[k] = weights.Duration;
        ++made.finishStart;
      } else if (Unit(stream) < settings.zeroLagShare) {
        weights.Weight[k] = 0;
        ++made.zero;
      } else if (settings.lagMax > 0) {
        weights.Weight[k] = DrawLag(s, settings, stream);
        ++made.drawnLags;
      }
    }
  }

  std::vector<int64_t> start;
  // When the kept relations form a cycle, no relation is loosened.
  if (MinimumLagSchedule(store, n, start)) {
    for (int32_t u = 1; u <= n; ++u) {
      const SuccessorEntry& e = store.Successors[u];
      for (int32_t k = 0; k < e.Count; ++k) {
        int32_t& w = store.Weights[u].Weight[k];
        if (w >= 0) continue;
        const int64_t need = start[u] - start[std::abs(e.Slot[k])];
        // Relation u -> v of weight w asks start[v] >= start[u] + w, that is start[u] - start[v]
        // <= -w; starts 10 and 4 with w = -3 need 6 > 3, so w becomes -6.
        if (-static_cast<int64_t>(w) >= need) continue;
        // The magnitude is capped at the int32 maximum so the negation fits.
        w = static_cast<int32_t>(-std::min<int64_t>(need, std::numeric_limits<int32_t>::max()));
        ++made.loosened;
      }
    }
  }
  ComputeTimePotentials(s);
  return made;
}

}  // namespace veskgen
