// Weight assignment and time potentials on a generated network (kept seed, other settings at
// their defaults). Prints one table row and the start of every sweep; with --check it also
// runs the calculation with full sweeps and compares every value and count.
//
// --sweeps k aborts through the message pump after k sweeps (a positive loop runs
// BanditCount + 2 sweeps, which at full size takes hours); --repeats r keeps the fastest of r.
//
//   bench_potentials [nodes] [relations] [tightening] [noMix] [--check] [--sweeps k] [--repeats r]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/WeightAssignment.h"

using namespace veskgen;

namespace {

// Returns the elapsed steady-clock time as a double, so fractions of a millisecond are kept.
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The calculation as written, every sweep over every node: for the comparison only.
struct FullSweeps {
  // Early and Late per node, indexed by node id from 1 to n; entry 0 is copied along but never
  // read.
  std::vector<PotentialEntry> pot;
  // passes is the larger change counter of the sweep loops below, which main compares with
  // potentialPasses; sweeps counts every sweep, which main compares with the number of pump calls.
  int32_t passes = 0, sweeps = 0;
};

// lateBefore is the potentials table as it stood before ComputeTimePotentials ran, so both
// calculations start from the same values.
FullSweeps RunFullSweeps(const ModelState& s, const std::vector<PotentialEntry>& lateBefore) {
  const NetworkStore& st = s.store;
  const int32_t n = s.settings.NumberOfNodes;
  FullSweeps r;
  r.pot = lateBefore;
  for (auto& p : r.pot) p.Early = 0;
  // A loop may count at most bound sweeps that change something. Example: BanditCount 3 gives
  // bound 4; if every sweep keeps changing, the fifth sweep takes counter to 5 and ends the loop,
  // which is BanditCount + 2 sweeps, with counter above bound.
  const int32_t bound = std::min(s.result.BanditCount + 1, n + 1);
  std::vector<int32_t> current(n + 1);
  // OriginalId[k] is taken as node k's sweep position, so current[position] gives the node.
  // Example: OriginalId[7] = 2 puts node 7 second. A position that no node claims keeps node 0.
  for (int32_t k = 1; k <= n; ++k) current[st.OriginalId[k]] = k;
  // Raises Early along every successor edge in sweep order until a sweep changes nothing or the
  // counter passes bound, then returns the counter.
  auto forward = [&] {
    int32_t counter = 0;
    bool changed = true;
    while (changed && counter <= bound) {
      ++r.sweeps;
      changed = false;
      for (int32_t p = 1; p <= n; ++p) {
        const int32_t u = current[p];
        const SuccessorEntry& se = st.Successors[u];
        for (int32_t j = 0; j < se.Count; ++j) {
          // A slot may hold a negative entry; its absolute value is the successor's node id.
          const int32_t v = std::abs(se.Slot[j]);
          const int64_t c = r.pot[u].Early + st.Weights[u].Weight[j];
          if (c > r.pot[v].Early) {
            r.pot[v].Early = c;
            // counter rises once per sweep, at that sweep's first change.
            if (!changed) ++counter;
            changed = true;
          }
        }
      }
    }
    return counter;
  };
  r.passes = forward();
  int64_t maxEarly = 0, projectEnd = 0;
  for (int32_t k = 1; k <= n; ++k) {
    maxEarly = std::max(maxEarly, r.pot[k].Early);
    projectEnd = std::max(projectEnd, r.pot[k].Early + st.Weights[k].Duration);
  }
  // If the forward loop ran past bound, or no Early rose above zero, Late keeps the copied values;
  // main then compares Late only when maxEarly is above zero.
  if (r.passes > bound || maxEarly <= 0) return r;
  for (int32_t k = 1; k <= n; ++k) {
    // Example: projectEnd 100 and Duration 10 start Late at 90. A node with no successors instead
    // starts at its own Early when SingleCriticalPath is off.
    r.pot[k].Late = (!s.settings.SingleCriticalPath && st.SuccessorCount[k] == 0)
                        ? r.pot[k].Early
                        : projectEnd - st.Weights[k].Duration;
  }
  int32_t counter = 0;
  bool changed = true;
  while (changed && counter <= bound) {
    ++r.sweeps;
    changed = false;
    // The backward loop walks positions from n down to 1 and lowers each node's Late to its
    // successor's Late minus the edge weight.
    for (int32_t p = n; p >= 1; --p) {
      const int32_t u = current[p];
      const SuccessorEntry& se = st.Successors[u];
      for (int32_t j = 0; j < se.Count; ++j) {
        const int64_t c = r.pot[std::abs(se.Slot[j])].Late - st.Weights[u].Weight[j];
        if (c < r.pot[u].Late) {
          r.pot[u].Late = c;
          if (!changed) ++counter;
          changed = true;
        }
      }
    }
  }
  r.passes = std::max(r.passes, counter);
  // Nodes with no predecessors take Early = Late. A second forward loop then carries that shift
  // on, and its counter also counts toward passes.
  if (!s.settings.SingleCriticalPath) {
    for (int32_t k = 1; k <= n; ++k) {
      if (st.PredecessorCount[k] == 0) r.pot[k].Early = r.pot[k].Late;
    }
    r.passes = std::max(r.passes, forward());
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t n = 2'000'000, e = 10'000'000, tightening = 1'000, noMix = 100;
  bool check = false;
  int32_t abortAfter = 0, repeats = 3;
  int32_t positional = 0;
  // Flags may appear anywhere. Other arguments fill nodes, relations, tightening and noMix in that
  // order, a fifth or later one is ignored, and atoi reads text that is not a number as 0.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
      continue;
    }
    if (std::strcmp(argv[i], "--sweeps") == 0 && i + 1 < argc) {
      abortAfter = std::atoi(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
      // At least one repeat, so potentialsMs and bestPumpAt always come from a real run.
      repeats = std::max(1, std::atoi(argv[++i]));
      continue;
    }
    const int32_t v = std::atoi(argv[i]);
    switch (positional++) {
      case 0:
        n = v;
        break;
      case 1:
        e = v;
        break;
      case 2:
        tightening = v;
        break;
      case 3:
        noMix = v;
        break;
    }
  }

  // Room for at least 100 nodes, even when n is smaller.
  auto s = std::make_unique<ModelState>(std::max(n, 100));
  ResetToDefaults(*s);
  InitWeightDistribution(s->distribution);
  s->settings.NumberOfNodes = n;
  s->settings.NumberOfEdges = e;
  s->settings.Tightening = tightening;
  s->settings.NoMix = noMix;
  s->settings.KeepRandomSeed = true;
  s->settings.RandomSeed = 20'210'503;

  auto t0 = std::chrono::steady_clock::now();
  // The count that generation returns replaces the requested number of relations, and it is the
  // count the table prints.
  s->settings.NumberOfEdges = GenerateNetwork(*s);
  const double buildMs = MsSince(t0);

  t0 = std::chrono::steady_clock::now();
  AssignWeights(*s, true);
  const double weightsMs = MsSince(t0);

  std::vector<PotentialEntry> lateBefore;
  // Entries 0..n, taken before any potentials run, as the starting point for RunFullSweeps.
  if (check) lateBefore.assign(s->store.Potentials.begin(), s->store.Potentials.begin() + n + 1);

  // The calculation depends only on the network and the weights, so repeats measure the same
  // work; the fastest of three stands for the machine without its neighbours.
  int32_t sweeps = 0;
  double potentialsMs = 1e300;
  std::vector<double> pumpAt, bestPumpAt;
  for (int32_t repeat = 0; repeat < repeats; ++repeat) {
    sweeps = 0;
    pumpAt.clear();
    // A repeat that aborted through --sweeps leaves the flag set, so it is cleared before each
    // repeat.
    s->flags.abortRequested = false;
    const auto start = std::chrono::steady_clock::now();
    // Each pump call marks the start of a sweep. Because sweeps counts from 1, abortAfter 0 never
    // requests an abort.
    s->PumpMessages.Install([&] {
      ++sweeps;
      pumpAt.push_back(MsSince(start));
      if (sweeps == abortAfter) s->flags.abortRequested = true;
    });
    ComputeTimePotentials(*s);
    const double ms = MsSince(start);
    if (ms < potentialsMs) {
      potentialsMs = ms;
      // The sweep start times of the fastest repeat are kept, so the printed starts match the
      // printed time.
      bestPumpAt = pumpAt;
    }
  }

  std::printf("%9s %9s %6s %5s | %8s %10s %12s %8s %7s %6s %12s\n", "nodes", "relations", "tight",
              "noMix", "gen ms", "weights ms", "potentials ms", "bandits", "sweeps", "passes",
              "maxEarly");
  std::printf("%9d %9d %6d %5d | %8.0f %10.1f %12.1f %8d %7d %6d %12lld\n", n,
              s->settings.NumberOfEdges, tightening, noMix, buildMs, weightsMs, potentialsMs,
              s->result.BanditCount, sweeps, s->potentials.potentialPasses,
              static_cast<long long>(s->maxEarly()));

  std::printf("sweeps start at ms:");
  for (size_t i = 0; i < bestPumpAt.size(); ++i) {
    // Prints the first 12 starts and the last 3, with "..." once between them when there are more
    // than 15. With exactly 15, all of them print.
    if (i < 12 || i + 3 >= bestPumpAt.size()) std::printf(" %.0f", bestPumpAt[i]);
    if (i == 12 && bestPumpAt.size() > 15) std::printf(" ...");
  }
  std::printf("\n");

  // Runs the check only when no abort was asked for, since an aborted calculation stops early and
  // leaves values the full sweeps would not.
  if (check && abortAfter == 0) {
    t0 = std::chrono::steady_clock::now();
    const FullSweeps full = RunFullSweeps(*s, lateBefore);
    const double fullMs = MsSince(t0);
    int64_t mismatches = 0;
    for (int32_t k = 1; k <= n; ++k) {
      const bool lateCounts = s->maxEarly() > 0;
      mismatches += full.pot[k].Early != s->store.Potentials[k].Early ||
                    (lateCounts && full.pot[k].Late != s->store.Potentials[k].Late);
    }
    std::printf("full sweeps: %.1f ms, %d sweeps, passes %d; nodes that differ: %lld\n", fullMs,
                full.sweeps, full.passes, static_cast<long long>(mismatches));
    // Exits with 0 only when no node differs and both the sweep count and the pass count agree,
    // and with 1 otherwise.
    return mismatches == 0 && full.sweeps == sweeps && full.passes == s->potentials.potentialPasses
               ? 0
               : 1;
  }
  return 0;
}
