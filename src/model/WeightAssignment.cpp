#include "model/WeightAssignment.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "base/Rounding.h"
#include "model/HelperThread.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// The weight that a draw stepping the random source to state gives.
int32_t WeightOfState(const WeightDistribution& distribution, uint32_t state, int32_t range) {
  if (distribution.Kind == DistributionKind::Constant) return RandomSource::IntOf(state, range + 1);
  return static_cast<int32_t>(
      RoundHalfEven(DrawUnit(distribution, RandomSource::UnitOf(state)) * range));
}

}  // namespace

int32_t DrawWeight(ModelState& s, int32_t range) {
  return WeightOfState(s.distribution, s.random.NextState(), range);
}

int32_t TighteningAllowance(const GeneratorSettings& settings) {
  return static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(settings.RangeOfWeight) * settings.Tightening / 100));
}

namespace {

// w + RangeOfWeight + 1 + x * d in 64 bits, limited so that the stored weight -magnitude
// always fits in 32 bits (x * d alone can pass 2^31 on deep networks with a large x).
int32_t BanditMagnitude(int32_t drawn, int32_t range, int32_t allowance, int32_t levels) {
  const int64_t magnitude = static_cast<int64_t>(drawn) + range + 1 +
                            static_cast<int64_t>(allowance) * std::abs(int64_t{levels});
  return static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
}

struct SlotDraws {
  const WeightDistribution& distribution;
  int32_t range;
  int32_t allowance;  // x
  bool gtm;
  bool renumbered;
};

constexpr int32_t kRecordsAhead = 8;
// The caller's share of the slot draws pumps messages after this many nodes.
constexpr int32_t kNodesPerPump = 1 << 16;

// The weights of the relations of generation-order nodes from..to, the random source standing
// before the draws of node from. Returns the bandits among them. Reads the network and writes
// only the weights of those nodes, so that ranges can be drawn side by side.
int32_t DrawSlotWeights(NetworkStore& store, const SlotDraws& d, RandomSource random, int32_t from,
                        int32_t to) {
  // Every node takes 16 draws, used slot or not: their states come as one block.
  static_assert(RandomSource::kBlock == MaxSuccessors);
  std::array<uint32_t, RandomSource::kBlock> states;
  int32_t bandits = 0;
  for (int32_t p = from; p <= to; ++p) {
    // Renumbered, the records lie at random: ask for them some nodes ahead.
    if (d.renumbered && p + kRecordsAhead <= to) {
      PrefetchRecords<true>(store, store.CurrentId[p + kRecordsAhead]);
    }
    const int32_t q = store.CurrentId[p];
    const SuccessorEntry& successors = store.Successors[q];
    WeightEntry& weights = store.Weights[q];
    random.NextStates(states);
    for (int32_t k = 0; k < successors.Count; ++k) {
      const auto draw = [&](int32_t drawRange) {
        return WeightOfState(d.distribution, states[k], drawRange);
      };
      const int32_t slot = successors.Slot[k];
      if (slot < 0) {
        const int32_t target = -slot;
        int32_t w = draw(d.range);
        if (store.OriginalId[q] > store.OriginalId[target]) {
          const int32_t levels = store.Layout[q].Level - store.Layout[target].Level;
          w = BanditMagnitude(w, d.range, d.allowance, levels);
          ++bandits;
        }
        weights.Weight[k] = -w;
      } else if (d.gtm) {
        const bool pairOfOddNode = (q % 2 == 1) && slot == q + 1;
        weights.Weight[k] = draw(pairOfOddNode ? d.range : d.allowance);
      } else {
        weights.Weight[k] = draw(d.range);
      }
    }
  }
  return bandits;
}

}  // namespace

void AssignWeights(ModelState& s, bool reseed) {
  s.result.BanditCount = 0;
  const int32_t n = s.N();
  if (s.result.TrialCount <= 0 || n <= 1 || s.E() <= 0 || s.flags.abortRequested) {
    return;
  }
  if (reseed) s.random.Seed = static_cast<uint32_t>(s.settings.RandomSeed);

  NetworkStore& store = s.store;
  const int32_t range = s.settings.RangeOfWeight;
  const bool gtm = s.settings.GTMSchemeFeatures;
  const int32_t x = TighteningAllowance(s.settings);

  bool renumbered = false;
  for (int32_t i = 1; i <= n; ++i) {
    store.CurrentId[store.OriginalId[i]] = i;
    renumbered |= store.OriginalId[i] != i;
  }

  for (int32_t p = 1; p <= n; ++p) {
    if (renumbered && p + kRecordsAhead <= n)
      __builtin_prefetch(&store.Weights[store.CurrentId[p + kRecordsAhead]], 1);
    WeightEntry& entry = store.Weights[store.CurrentId[p]];
    entry.Duration = gtm ? 0 : DrawWeight(s, range);
    if ((p & (kNodesPerPump - 1)) == 0) s.PumpMessages();
  }

  // Levels come from the layout at current ids: after a first potential calculation the
  // potentials no longer hold them, and a weight re-draw must see the same levels. Node p's
  // draws start 16 (p - 1) steps on, so the later half can be drawn on a helper thread.
  const SlotDraws draws{s.distribution, range, x, gtm, renumbered};
  const RandomSource start = s.random;
  const int32_t half = HelperThreadPays(s.E()) ? n / 2 : n;
  int32_t laterBandits = 0;
  {
    RandomSource later = start;
    later.Skip(uint64_t{RandomSource::kBlock} * static_cast<uint64_t>(half));
    const std::jthread helper =
        StartHelper(half < n, [&store, &draws, later, half, n, &laterBandits] {
          laterBandits = DrawSlotWeights(store, draws, later, half + 1, n);
        });
    // In pieces, pumping between them: a key pressed meanwhile is seen at once (it aborts the
    // potentials that follow; the weights are drawn in whole).
    int32_t bandits = 0;
    for (int64_t from = 1; from <= half; from += kNodesPerPump) {
      const int32_t to = static_cast<int32_t>(std::min<int64_t>(half, from + kNodesPerPump - 1));
      RandomSource piece = start;
      piece.Skip(uint64_t{RandomSource::kBlock} * static_cast<uint64_t>(from - 1));
      bandits += DrawSlotWeights(store, draws, piece, static_cast<int32_t>(from), to);
      if (to < half) s.PumpMessages();
    }
    s.result.BanditCount = bandits;
  }
  s.result.BanditCount += laterBandits;
  s.random.Skip(uint64_t{RandomSource::kBlock} * static_cast<uint64_t>(n));
}

}  // namespace veskgen
