#include "model/NetworkStatistics.h"

#include <algorithm>
#include <cstdlib>

#include "model/ModelState.h"
#include "model/Rounding.h"

namespace veskgen {

int32_t ClassifyRelation(const ModelState& s, int32_t u, int32_t v, int32_t w) {
  const int32_t n = s.N();
  if (s.result.TrialCount <= 0 || s.maxEarly() <= 0 || u < 1 || u > n || v < 1 || v > n)
    return Undefined;
  const PotentialEntry& pu = s.store.Potentials[u];
  const PotentialEntry& pv = s.store.Potentials[v];
  const int64_t weight = w;
  int32_t code = 0;
  if (pv.Early > pu.Late + weight) code += Effectless;
  if (pv.Early == pu.Early + weight) code += DeterminantEarly;
  if (pv.Late == pu.Late + weight) code += DeterminantLate;
  if (code == DeterminantEarlyAndLate && pu.Early == pu.Late && pv.Early == pv.Late)
    return Critical;
  return code;
}

bool isBandit(const ModelState& s, int32_t w) {
  return std::llabs(static_cast<int64_t>(w)) > s.settings.RangeOfWeight;
}

namespace {

// Each scratch entry holds a mark for "some relation of weight >= 0" above the count of
// critical relations; a node has at most 16 x 2,000,000 relations, far below the mark.
constexpr int32_t kPositiveMark = 1 << 30;
constexpr int32_t kPrefetchDistance = 8;

struct PotentialFigures {
  int32_t criticalNodes = 0;
  int32_t criticalRelations = 0;
  int32_t effectless = 0;
  int64_t maxSlack = 0;
  int64_t slackSum = 0;
  bool multiple = false;
};

// One pass over every relation for the degree marks and, with potentials, the potential
// figures; in and out are the scratch lists, cleared for nodes 1..n.
template <bool withPotentials>
int32_t RelationPass(const ModelState& s, int32_t* in, int32_t* out, PotentialFigures& f) {
  const NetworkStore& store = s.store;
  const int32_t n = s.N();
  const PotentialEntry* pot = store.Potentials.data();
  const int64_t maxEarly = s.maxEarly();
  const bool single = s.settings.SingleCriticalPath;
  int32_t upper = 0;
  int32_t criticalStarts = 0;
  int32_t criticalEnds = 0;
  for (int32_t u = 1; u <= n; ++u) {
    // The heads' marks and potentials are read at random; ask for them a few nodes ahead.
    if (u + kPrefetchDistance <= n) {
      const SuccessorEntry& ahead = store.Successors[u + kPrefetchDistance];
      for (int32_t k = 0; k < ahead.Count; ++k) {
        const int32_t v = std::abs(ahead.Slot[k]);
        __builtin_prefetch(&in[v], 1);
        if constexpr (withPotentials) __builtin_prefetch(&pot[v]);
      }
    }
    const SuccessorEntry& succ = store.Successors[u];
    const WeightEntry& wt = store.Weights[u];
    int64_t earlyU = 0;
    int64_t lateU = 0;
    bool criticalU = false;
    if constexpr (withPotentials) {
      earlyU = pot[u].Early;
      lateU = pot[u].Late;
      criticalU = earlyU == lateU;
      if (criticalU) {
        ++f.criticalNodes;
      } else {
        const int64_t slack = lateU - earlyU;
        f.slackSum += slack;
        if (slack > f.maxSlack) f.maxSlack = slack;
      }
    }
    for (int32_t k = 0; k < succ.Count; ++k) {
      const int32_t v = std::abs(succ.Slot[k]);
      const int32_t w = wt.Weight[k];
      if (w >= 0) {
        out[u] |= kPositiveMark;
        in[v] |= kPositiveMark;
      }
      upper += u < v;
      if constexpr (withPotentials) {
        const int64_t earlyV = pot[v].Early;
        if (earlyV > lateU + w) ++f.effectless;
        if (!criticalU || earlyV != pot[v].Late || earlyV != earlyU + w) continue;
        ++f.criticalRelations;
        // Counts only grow, so "some count above 1" can be noticed as it happens.
        f.multiple |= (++out[u] & ~kPositiveMark) > 1;
        f.multiple |= (++in[v] & ~kPositiveMark) > 1;
        if (store.PredecessorCount[u] <= 0 && (earlyU == 0 || !single))
          f.multiple |= ++criticalStarts > 1;
        if (store.SuccessorCount[v] <= 0 &&
            (pot[v].Late + store.Weights[v].Duration == maxEarly || !single))
          f.multiple |= ++criticalEnds > 1;
      }
    }
  }
  return upper;
}

}  // namespace

void ComputeStatistics(ModelState& s) {
  NetworkStatistics& st = s.statistics;
  if (s.result.TrialCount < 1) {
    st.statisticsValid = false;
    return;
  }
  const NetworkStore& store = s.store;
  const int32_t n = s.N();
  int32_t* in = s.store.Work[0].data();
  int32_t* out = s.store.Work[1].data();

  st.maxPredecessors = 0;
  st.maxSuccessors = 0;
  st.maxLinks = 0;
  for (int32_t u = 1; u <= n; ++u) {
    in[u] = 0;
    out[u] = 0;
    const int32_t p = store.PredecessorCount[u];
    const int32_t q = store.SuccessorCount[u];
    st.maxPredecessors = std::max(st.maxPredecessors, p);
    st.maxSuccessors = std::max(st.maxSuccessors, q);
    st.maxLinks = std::max(st.maxLinks, p + q);
  }

  const bool withPotentials = s.maxEarly() > 0;
  PotentialFigures f;
  st.upperTriangleEdges =
      withPotentials ? RelationPass<true>(s, in, out, f) : RelationPass<false>(s, in, out, f);

  int32_t sources = 0;
  int32_t sinks = 0;
  for (int32_t u = 1; u <= n; ++u) {
    sources += (in[u] & kPositiveMark) == 0;
    sinks += (out[u] & kPositiveMark) == 0;
  }
  st.positiveSources = sources;
  st.positiveSinks = sinks;

  if (!withPotentials) {
    st.criticalNodes = -1;
    st.criticalRelations = -1;
    st.effectlessRelations = -1;
    st.maxSlack = -1;
    st.meanSlack100 = -1;
    st.multipleCriticalPaths = false;
  } else {
    st.criticalNodes = f.criticalNodes;
    st.criticalRelations = f.criticalRelations;
    st.effectlessRelations = f.effectless;
    st.maxSlack = f.maxSlack;
    st.multipleCriticalPaths = f.multiple;
    st.meanSlack100 = f.criticalNodes < n
                          ? RoundHalfEven(static_cast<double>(f.slackSum) /
                                          static_cast<double>(n - f.criticalNodes) * 100.0)
                          : 0;
  }
  st.statisticsValid = true;
}

void ComputeWeightHistogram(ModelState& s) {
  WeightHistogram& h = s.histogram;
  h.bins.fill(0);
  h.scale = 100;
  if (!s.TableAvailable()) return;

  // One pass tallies the magnitudes; the bins follow from the tally once the largest weight
  // is known. Magnitudes above the settings' highest range (never with valid settings) take a
  // second pass.
  constexpr int32_t kTallied = GeneratorSettings::RangeOfWeightRange.highest;
  std::array<int32_t, kTallied + 1> tally{};
  const NetworkStore& store = s.store;
  const int32_t n = s.N();
  const int64_t range = s.settings.RangeOfWeight;
  int32_t m = 0;
  bool beyondTally = false;
  for (int32_t u = 1; u <= n; ++u) {
    const WeightEntry& wt = store.Weights[u];
    const int32_t count = store.Successors[u].Count;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t w = wt.Weight[k];
      m = std::max(m, w);
      const int64_t magnitude = std::llabs(static_cast<int64_t>(w));
      if (magnitude > range) continue;
      if (magnitude <= kTallied)
        ++tally[magnitude];
      else
        beyondTally = true;
    }
  }
  double factor = 1.0;
  if (m <= 100)
    h.scale = m;
  else
    factor = 100.0 / m;
  const auto binOf = [factor](int64_t magnitude) {
    return factor == 1.0 ? magnitude : RoundHalfEven(magnitude * factor);
  };

  for (int32_t magnitude = 0; magnitude <= kTallied; ++magnitude) {
    if (tally[magnitude] == 0) continue;
    const int64_t bin = binOf(magnitude);
    if (bin <= 100) h.bins[bin] += tally[magnitude];
  }
  if (beyondTally) {
    for (int32_t u = 1; u <= n; ++u) {
      const WeightEntry& wt = store.Weights[u];
      const int32_t count = store.Successors[u].Count;
      for (int32_t k = 0; k < count; ++k) {
        const int64_t magnitude = std::llabs(static_cast<int64_t>(wt.Weight[k]));
        if (magnitude <= kTallied || magnitude > range) continue;
        const int64_t bin = binOf(magnitude);
        if (bin <= 100) ++h.bins[bin];
      }
    }
  }
  const int32_t top = *std::max_element(h.bins.begin(), h.bins.end());
  if (top > 0) {
    const double scaleBy = 100.0 / top;
    for (int32_t& b : h.bins) b = static_cast<int32_t>(RoundHalfEven(b * scaleBy));
  }
}

}  // namespace veskgen
