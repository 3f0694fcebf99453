/*
 * Assigns renewable resources to the activities of a network and derives their capacities.
 * AssignResources validates the settings and derives a key from the seed. It then fills the sparse
 * resource and demand arrays, either with a fixed number of uses per activity through a partial
 * shuffle or with one coin flip per resource through DrawEachUse. Capacities come from each
 * resource's peak use on an earliest-start schedule, which PeakUse computes with one sweep.
 * Without a schedule, the sum of all demands stands in for the peak.
 */
#include "instance/Resources.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "analysis/EarliestStart.h"
#include "base/Rounding.h"
#include "base/SplitMix64.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// A stream per activity, so that the draws of one do not depend on the others.
SplitMix64 ActivityStream(uint64_t key, int32_t j) {
  // Activity j's stream is the key offset by j times a fixed constant, so j's draws never shift
  // when N or other activities' uses change.
  return SplitMix64(key + static_cast<uint64_t>(j) * 0xD1B54A32D192ED03ull);
}

// The seed mixed with a tag of this use, so that no other stream seeded alike runs in step.
uint64_t StreamKey(uint32_t seed) {
  // The key is the first output of a stream seeded with the seed in the high 32 bits and a fixed
  // tag in the low bits, not the seed itself.
  return SplitMix64(static_cast<uint64_t>(seed) << 32 | 0x52455352u).Next();
}

// A run with a single critical path that settled (potentials present, no positive loop
// suspected, not aborted) leaves the least start times as its early potentials: its first pass
// relaxes from 0 until nothing changes, and nothing moves a node later afterwards. Any other
// run's are computed afresh.
EarliestStart EarliestStartOfRun(const ModelState& state, int32_t n) {
  if (!state.NetworkSettings().SingleCriticalPath || !state.flags.potentialsFinished ||
      state.flags.potentialsAborted || state.maxEarly() <= 0)
    return EarliestStartOf(state.store, n);
  EarliestStart out;
  out.exists = true;
  out.start.resize(static_cast<size_t>(n) + 1, 0);
  for (int32_t j = 1; j <= n; ++j) {
    out.start[j] = state.store.Potentials[j].Early;
    // projectEnd is the latest finish, start plus duration, over activities 1..n; start[0] stays
    // 0.
    out.projectEnd = std::max(out.projectEnd, out.start[j] + state.store.Weights[j].Duration);
  }
  return out;
}

// kEachUse: each resource with probability RF, at least one.
void DrawEachUse(ResourceAssignment& a, const ResourceSettings& settings, uint64_t key,
                 uint64_t demandRange) {
  const int32_t k = a.resources;
  // first[0] is 0 and first[j] ends activity j's uses, the layout that UsesBegin and UsesEnd read
  // when first is non-empty.
  a.first.assign(static_cast<size_t>(a.nodes) + 1, 0);
  a.resource.reserve(static_cast<size_t>(a.nodes) * static_cast<size_t>(k));
  for (int32_t j = 1; j <= a.nodes; ++j) {
    SplitMix64 stream = ActivityStream(key, j);
    const size_t begin = a.resource.size();
    for (int32_t r = 0; r < k; ++r)
      if (static_cast<double>(stream.Next() >> 11) * 0x1.0p-53 < settings.factor)
        a.resource.push_back(static_cast<uint8_t>(r));
    // With none picked, for example RF = 0 and K = 4, one resource is drawn from 0..3, so every
    // activity has at least one use.
    if (a.resource.size() == begin)
      a.resource.push_back(static_cast<uint8_t>(stream.Below(static_cast<uint64_t>(k))));
    // Demands are drawn only after all the picks, one per use in ascending resource order.
    for (size_t i = begin; i < a.resource.size(); ++i)
      a.demand.push_back(static_cast<int32_t>(settings.demandMin +
                                              static_cast<int64_t>(stream.Below(demandRange))));
    a.first[static_cast<size_t>(j)] = static_cast<int64_t>(a.resource.size());
  }
  // For example, 10 nodes, K = 4 and 25 uses give 0.625; the caller has already returned when
  // nodes is 0.
  a.factorMade = static_cast<double>(a.resource.size()) / a.nodes / k;
}

// The negated range tests also reject NaN for factor and strength.
void Check(const ResourceSettings& s) {
  if (s.resources < 0 || s.resources > kMaxResources)
    throw std::invalid_argument("resources outside 0..100");
  if (!(s.factor >= 0 && s.factor <= 1))
    throw std::invalid_argument("resource factor outside 0..1");
  if (!(s.strength >= 0 && s.strength <= 1))
    throw std::invalid_argument("resource strength outside 0..1");
  if (s.demandMin < 0 || s.demandMin > s.demandMax)
    throw std::invalid_argument("demand range not 0 <= min <= max");
}

}  // namespace

int32_t ResourceAssignment::Demand(int32_t j, int32_t k) const {
  // The scan covers only j's own uses, at most K entries.
  if (j < 1 || j > nodes || resource.empty()) return 0;
  for (size_t i = UsesBegin(j); i < UsesEnd(j); ++i)
    if (resource[i] == k) return demand[i];
  return 0;
}

std::vector<int64_t> PeakUse(const ResourceAssignment& a, const std::vector<int64_t>& start,
                             const std::vector<int32_t>& duration) {
  std::vector<int64_t> peak(static_cast<size_t>(a.resources), 0);
  if (a.resource.empty()) return peak;
  // Only activities of positive duration hold anything.
  std::vector<int32_t> byStart;
  byStart.reserve(static_cast<size_t>(a.nodes));
  for (int32_t j = 1; j <= a.nodes; ++j)
    if (duration[j] > 0) byStart.push_back(j);
  std::vector<int32_t> byEnd = byStart;
  const auto end = [&](int32_t j) { return start[j] + duration[j]; };
  std::sort(byStart.begin(), byStart.end(),
            [&](int32_t x, int32_t y) { return start[x] < start[y]; });
  std::sort(byEnd.begin(), byEnd.end(), [&](int32_t x, int32_t y) { return end(x) < end(y); });

  std::vector<int64_t> use(static_cast<size_t>(a.resources), 0);
  size_t e = 0;
  // For example, A over [0, 3) and B over [3, 5), each with demand 4 on r: A is released at B's
  // start, so the peak is 4, not 8.
  for (const int32_t j : byStart) {
    // Half-open intervals: whatever ends by this start has given its resources back.
    for (; e < byEnd.size() && end(byEnd[e]) <= start[j]; ++e) {
      for (size_t i = a.UsesBegin(byEnd[e]); i < a.UsesEnd(byEnd[e]); ++i)
        use[a.resource[i]] -= a.demand[i];
    }
    for (size_t i = a.UsesBegin(j); i < a.UsesEnd(j); ++i) {
      int64_t& u = use[a.resource[i]];
      u += a.demand[i];
      // Use only rises at starts, so checking the peak there is enough.
      peak[a.resource[i]] = std::max(peak[a.resource[i]], u);
    }
  }
  return peak;
}

ResourceAssignment AssignResources(const ModelState& state, const ResourceSettings& settings,
                                   uint32_t seed) {
  Check(settings);
  ResourceAssignment a;
  const int32_t k = settings.resources;
  a.resources = k;
  if (k == 0) return a;
  const NetworkStore& store = state.store;
  // n is clamped to the store so that no record beyond it is read.
  const int32_t n = std::clamp(state.N(), 0, store.Capacity());
  a.nodes = n;
  // What no activity uses could take any one activity's demand.
  a.capacity.assign(static_cast<size_t>(k), settings.demandMax);
  const uint64_t key = StreamKey(seed);
  const uint64_t demandRange =
      static_cast<uint64_t>(static_cast<int64_t>(settings.demandMax) - settings.demandMin) + 1;
  if (settings.use == kEachUse) {
    if (n == 0) return a;
    DrawEachUse(a, settings, key, demandRange);
  } else {
    // RF 0.5 with K = 5 gives RoundHalfEven(2.5) = 2; RF 0.1 with K = 4 rounds to 0 and is raised
    // to 1.
    a.perActivity =
        settings.factor > 0
            ? static_cast<int32_t>(std::max<int64_t>(1, RoundHalfEven(settings.factor * k)))
            : 0;
    const size_t m = static_cast<size_t>(a.perActivity);
    a.factorMade = n > 0 ? static_cast<double>(a.perActivity) / k : 0;
    if (m == 0 || n == 0) return a;

    // first stays empty, so UsesBegin reads the fixed layout (j - 1) * m.
    a.resource.resize(static_cast<size_t>(n) * m);
    a.demand.resize(static_cast<size_t>(n) * m);
    std::vector<uint8_t> order(static_cast<size_t>(k));
    for (int32_t j = 1; j <= n; ++j) {
      SplitMix64 stream = ActivityStream(key, j);
      // order is reset for each activity, so its subset depends on its own stream only.
      std::iota(order.begin(), order.end(), uint8_t{0});
      for (size_t i = 0; i < m; ++i) {
        // This is a partial Fisher-Yates shuffle: the i-th pick is uniform in i..K-1.
        const size_t pick = i + static_cast<size_t>(stream.Below(static_cast<uint64_t>(k) - i));
        std::swap(order[i], order[pick]);
      }
      // Ascending order within each activity is what ForEachDemand's merge and Demand's layout
      // expect.
      std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(m));
      const size_t first = static_cast<size_t>(j - 1) * m;
      for (size_t i = 0; i < m; ++i) {
        a.resource[first + i] = order[i];
        a.demand[first + i] = static_cast<int32_t>(settings.demandMin +
                                                   static_cast<int64_t>(stream.Below(demandRange)));
      }
    }
  }

  // largest is Kmin, the biggest single demand for each resource.
  std::vector<int64_t> largest(static_cast<size_t>(k), 0);
  for (size_t i = 0; i < a.demand.size(); ++i)
    largest[a.resource[i]] = std::max<int64_t>(largest[a.resource[i]], a.demand[i]);

  a.schedule = EarliestStartOfRun(state, n);
  a.fromEarliestStart = a.schedule.exists;
  std::vector<int64_t> peak;
  if (a.fromEarliestStart) {
    std::vector<int32_t> duration(static_cast<size_t>(n) + 1, 0);
    for (int32_t j = 1; j <= n; ++j) duration[j] = store.Weights[j].Duration;
    // Activities of duration 0 are skipped inside PeakUse.
    peak = PeakUse(a, a.schedule.start, duration);
  } else {
    peak.assign(static_cast<size_t>(k), 0);
    // Without a schedule, every demand for a resource counts as held at once.
    for (size_t i = 0; i < a.demand.size(); ++i) peak[a.resource[i]] += a.demand[i];
  }
  std::vector<bool> used(static_cast<size_t>(k), false);
  for (const uint8_t r : a.resource) used[r] = true;
  for (size_t r = 0; r < static_cast<size_t>(k); ++r) {
    if (!used[r]) continue;
    // A use of duration 0 holds nothing on the schedule but still asks for its demand.
    peak[r] = std::max(peak[r], largest[r]);
    // With largest 6, peak 20 and strength 0.5, the capacity is 6 + RoundHalfEven(7) = 13;
    // strength 0 gives largest and strength 1 gives peak.
    a.capacity[r] =
        largest[r] + RoundHalfEven(settings.strength * static_cast<double>(peak[r] - largest[r]));
  }
  return a;
}

}  // namespace veskgen
