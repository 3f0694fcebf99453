#include "model/NetworkStatistics.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "base/Rounding.h"
#include "model/HelperThread.h"
#include "model/ModelState.h"
#include "model/RunReport.h"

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
  return std::llabs(static_cast<int64_t>(w)) > s.NetworkSettings().RangeOfWeight;
}

namespace {

constexpr int32_t kPrefetchDistance = 8;

// Marks per node as bits, so the random marking of heads stays in the small caches.
struct NodeBits {
  uint32_t* words;
  bool Test(int32_t v) const { return (words[v >> 5] >> (v & 31)) & 1u; }
  void Set(int32_t v) { words[v >> 5] |= 1u << (v & 31); }
  // Sets the bit and tells whether it was set before.
  bool TestAndSet(int32_t v) {
    const uint32_t bit = 1u << (v & 31);
    const bool was = (words[v >> 5] & bit) != 0;
    words[v >> 5] |= bit;
    return was;
  }
};

struct PotentialFigures {
  int32_t criticalNodes = 0;
  int32_t criticalRelations = 0;
  int32_t effectless = 0;
  int64_t maxSlack = 0;
  int64_t slackSum = 0;
  bool multiple = false;
};

struct DegreeFigures {
  int32_t upper = 0;
  int32_t sinks = 0;
};

// One pass over every relation for the degree figures and, with potentials, the potential
// figures. positiveIn marks heads of a relation of weight >= 0; criticalIn heads of a critical
// relation. Both are cleared for nodes 0..n.
template <bool withPotentials>
DegreeFigures RelationPass(const ModelState& s, NodeBits positiveIn, NodeBits criticalIn,
                           PotentialFigures& f) {
  const NetworkStore& store = s.store;
  const int32_t n = s.N();
  const PotentialEntry* pot = store.Potentials.data();
  const int64_t maxEarly = s.maxEarly();
  const bool single = s.settings.SingleCriticalPath;
  DegreeFigures d;
  int32_t criticalStarts = 0;
  int32_t criticalEnds = 0;
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& succ = store.Successors[u];
    const WeightEntry& wt = store.Weights[u];
    if constexpr (withPotentials) {
      // The heads' potentials are read at random; ask for them a few nodes ahead.
      if (u + kPrefetchDistance <= n) {
        const SuccessorEntry& ahead = store.Successors[u + kPrefetchDistance];
        for (int32_t k = 0; k < ahead.Count; ++k) __builtin_prefetch(&pot[std::abs(ahead.Slot[k])]);
      }
    }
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
    bool positiveOut = false;
    int32_t criticalOut = 0;
    for (int32_t k = 0; k < succ.Count; ++k) {
      const int32_t v = std::abs(succ.Slot[k]);
      const int32_t w = wt.Weight[k];
      if (w >= 0) {
        positiveOut = true;
        positiveIn.Set(v);
      }
      d.upper += u < v;
      if constexpr (withPotentials) {
        const int64_t earlyV = pot[v].Early;
        f.effectless += earlyV > lateU + w;
        if (!criticalU || earlyV != pot[v].Late || earlyV != earlyU + w) continue;
        ++f.criticalRelations;
        f.multiple |= ++criticalOut > 1;
        f.multiple |= criticalIn.TestAndSet(v);
        if (store.PredecessorCount[u] <= 0 && (earlyU == 0 || !single))
          f.multiple |= ++criticalStarts > 1;
        // v is critical, so its Late is its Early.
        if (store.SuccessorCount[v] <= 0 &&
            (earlyV + store.Weights[v].Duration == maxEarly || !single))
          f.multiple |= ++criticalEnds > 1;
      }
    }
    d.sinks += !positiveOut;
  }
  return d;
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

  st.maxPredecessors = 0;
  st.maxSuccessors = 0;
  st.maxLinks = 0;
  for (int32_t u = 1; u <= n; ++u) {
    const int32_t p = store.PredecessorCount[u];
    const int32_t q = store.SuccessorCount[u];
    st.maxPredecessors = std::max(st.maxPredecessors, p);
    st.maxSuccessors = std::max(st.maxSuccessors, q);
    st.maxLinks = std::max(st.maxLinks, p + q);
  }

  // Bits 0..n of each mark set take n / 32 + 1 words, far fewer than the n + 1 of a list.
  const int32_t words = n / 32 + 1;
  uint32_t* scratch = reinterpret_cast<uint32_t*>(s.store.Work[0].data());
  std::fill(scratch, scratch + 2 * words, 0u);
  NodeBits positiveIn{scratch};
  NodeBits criticalIn{scratch + words};

  const bool withPotentials = s.maxEarly() > 0;
  PotentialFigures f;
  const DegreeFigures d = withPotentials ? RelationPass<true>(s, positiveIn, criticalIn, f)
                                         : RelationPass<false>(s, positiveIn, criticalIn, f);
  st.upperTriangleEdges = d.upper;

  int32_t sources = 0;
  for (int32_t u = 1; u <= n; ++u) sources += !positiveIn.Test(u);
  st.positiveSources = sources;
  st.positiveSinks = d.sinks;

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
  const NetworkStore& store = s.store;
  const int32_t n = s.N();
  const int64_t range = s.settings.RangeOfWeight;
  // Only magnitudes up to the range are tallied; a small range clears and reads a short tally.
  const int32_t tallied = static_cast<int32_t>(std::clamp<int64_t>(range, -1, kTallied));
  std::array<int32_t, kTallied + 1> tally;
  std::fill_n(tally.begin(), tallied + 1, 0);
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

  for (int32_t magnitude = 0; magnitude <= tallied; ++magnitude) {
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

void ComputeRunFigures(ModelState& s) {
  // The report's text may fail to allocate; the failure is the caller's, as without a helper.
  std::exception_ptr failure;
  {
    const std::jthread helper = StartHelper(HelperThreadPays(s.E()), [&s, &failure] {
      try {
        BuildRunReport(s);
      } catch (...) {
        failure = std::current_exception();
      }
      ComputeWeightHistogram(s);
    });
    ComputeStatistics(s);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace veskgen
