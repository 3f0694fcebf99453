/*
 * Checks ComputeTimePotentials, which sets each node's Early and Late potential in the
 * NetworkStore by repeated sweeps that relax every relation, and the flags, counts and times it
 * leaves in ModelState. A first forward pass raises Early until a sweep changes nothing, or until
 * the changing sweeps exceed trialBound, which is taken as a positive loop. Settled values give
 * maxEarly, projectEnd and projectEndNode, and a backward pass then lowers Late. Without
 * SingleCriticalPath the sources then take their Late values and a second forward pass follows.
 * PumpMessages runs once before each sweep, so tests count sweeps with it and request aborts from
 * it. Hand-built networks pin single outcomes, and on random networks the results are compared
 * with Literal, which visits every node in every sweep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

#include "distributions/WeightDistribution.h"
#include "model/Clock.h"
#include "model/Generator.h"
#include "model/ModelState.h"
#include "model/TimePotentials.h"
#include "model/WeightAssignment.h"
#include "support/GeneratedRun.h"
#include "support/HandNetwork.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

using testing::AddRelation;
using testing::StartNetwork;

// A Late value no calculation produces, so it marks the nodes whose Late was left alone.
constexpr int64_t kUntouched = -777;

void MarkLate(ModelState& s) {
  for (int32_t k = 1; k <= s.settings.NumberOfNodes; ++k) s.store.Potentials[k].Late = kUntouched;
}

TEST(TimePotentials, ChainOfTwoRelations) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 5);
  AddRelation(s, 2, 3, 7);
  // The forward pass must start every Early from 0; otherwise node 2 would keep 99.
  s.store.Potentials[2].Early = 99;  // left from the levels
  int32_t pumps = 0;
  s.PumpMessages.Install([&] { ++pumps; });
  ComputeTimePotentials(s);

  const auto& pot = s.store.Potentials;
  EXPECT_EQ(pot[1].Early, 0);
  EXPECT_EQ(pot[2].Early, 5);
  EXPECT_EQ(pot[3].Early, 12);
  EXPECT_EQ(s.maxEarly(), 12);
  EXPECT_EQ(s.projectEnd(), 12);
  EXPECT_EQ(s.potentials.projectEndNode, 3);
  EXPECT_EQ(pot[1].Late, 0);
  EXPECT_EQ(pot[2].Late, 5);
  EXPECT_EQ(pot[3].Late, 12);
  EXPECT_EQ(s.potentials.potentialPasses, 1);
  // trialBound is min(BanditCount + 1, nodes + 1) = min(1, 4) = 1, and the single changing sweep
  // stays within it.
  EXPECT_EQ(s.potentials.trialBound, 1);
  EXPECT_EQ(pumps, 4);  // two sweeps a pass, the second finds nothing to change
  EXPECT_FALSE(s.flags.running);
  EXPECT_FALSE(s.flags.potentialsPhase);
  EXPECT_TRUE(s.flags.potentialsStarted);
  EXPECT_TRUE(s.flags.potentialsFinished);
  EXPECT_FALSE(s.flags.potentialsAborted);
}

TEST(TimePotentials, FlagsAreSetWhileRunning) {
  ModelState s(8);
  StartNetwork(s, 2);
  AddRelation(s, 1, 2, 5);
  bool seenRunning = false;
  s.PumpMessages.Install([&] {
    seenRunning = s.flags.running && s.flags.potentialsPhase && s.flags.potentialsStarted &&
                  !s.flags.potentialsFinished;
  });
  ComputeTimePotentials(s);
  EXPECT_TRUE(seenRunning);
}

TEST(TimePotentials, DurationsSetTheProjectEndAndTheLowestIdWinsATie) {
  ModelState s(8);
  StartNetwork(s, 4);
  AddRelation(s, 1, 2, 5);
  AddRelation(s, 1, 3, 2);
  AddRelation(s, 3, 4, 1);
  // Node 2 reaches 9 first in id order; nodes 3 and 4 equal it without replacing it.
  s.store.Weights[2].Duration = 4;  // 5 + 4 = 9
  s.store.Weights[3].Duration = 7;  // 2 + 7 = 9
  s.store.Weights[4].Duration = 6;  // 3 + 6 = 9
  ComputeTimePotentials(s);
  // maxEarly ignores durations: the largest Early is node 2's 5.
  EXPECT_EQ(s.maxEarly(), 5);
  EXPECT_EQ(s.projectEnd(), 9);
  EXPECT_EQ(s.potentials.projectEndNode, 2);
  // Late starts at projectEnd less Duration, then relaxes backward: node 4 gets 9 - 6 = 3, node 3
  // min(9 - 7, 3 - 1) = 2, and node 1 min(9 - 4 - 5, 2 - 2) = 0.
  EXPECT_EQ(s.store.Potentials[4].Late, 3);
  EXPECT_EQ(s.store.Potentials[3].Late, 2);
  EXPECT_EQ(s.store.Potentials[1].Late, 0);
}

TEST(TimePotentials, NoPositiveWeightMeansNoPotentials) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 0);
  AddRelation(s, 2, 3, -4, true);
  MarkLate(s);
  // Weights 0 and -4 never raise an Early, so maxEarly stays 0 and the backward pass never starts.
  ComputeTimePotentials(s);
  EXPECT_EQ(s.maxEarly(), 0);
  EXPECT_EQ(s.projectEnd(), 0);
  EXPECT_EQ(s.potentials.projectEndNode, 0);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(s.store.Potentials[k].Late, kUntouched);
}

TEST(TimePotentials, PotentialsPassTheInt32Range) {
  ModelState s(8);
  StartNetwork(s, 4);
  // Two relations of 2'000'000'000 give an Early of 4'000'000'000, beyond the int32 range.
  AddRelation(s, 1, 2, 2'000'000'000);
  AddRelation(s, 2, 3, 2'000'000'000);
  AddRelation(s, 3, 4, -2'147'483'647, true);
  ComputeTimePotentials(s);
  EXPECT_EQ(s.store.Potentials[3].Early, 4'000'000'000);
  EXPECT_EQ(s.store.Potentials[4].Early, 4'000'000'000 - 2'147'483'647);
  EXPECT_EQ(s.maxEarly(), 4'000'000'000);
  EXPECT_EQ(s.store.Potentials[1].Late, 0);
}

// 1 -> 2 (5), 2 -> 1 (-3): the relation back raises node 1 after its visit, so the first
// pass still changes something in its second sweep.
void BuildLoop(ModelState& s) {
  // In the first sweep node 2 gets 5, node 1 then 5 - 3 = 2, and node 3 gets 5 + 1 = 6. The loop
  // has length 5 - 3 = 2 > 0, so no sweep ever settles.
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 5);
  AddRelation(s, 2, 1, -3, true);
  AddRelation(s, 2, 3, 1);
}

TEST(TimePotentials, APositiveLoopEndsThePassAsTrialBoundPlusOneChangingSweepsWould) {
  for (const int32_t bandits : {0, 3, 1'000}) {
    SCOPED_TRACE(bandits);
    ModelState s(8);
    BuildLoop(s);
    s.result.BanditCount = bandits;
    MarkLate(s);
    int32_t pumps = 0;
    s.PumpMessages.Install([&] { ++pumps; });
    ComputeTimePotentials(s);
    // trialBound is min(bandits + 1, 3 + 1): 1, 4 and 4.
    EXPECT_EQ(s.potentials.trialBound, std::min(bandits + 1, 4));
    // The reported pass count is the trialBound + 1 that full sweeps would reach, though the
    // routine stops after a single sweep.
    EXPECT_EQ(s.potentials.potentialPasses, s.potentials.trialBound + 1);
    EXPECT_EQ(s.potentials.passCounter, s.potentials.trialBound + 1);
    // A proven loop leaves maxEarly, projectEnd and projectEndNode at 0 and skips the backward
    // pass.
    EXPECT_EQ(s.maxEarly(), 0);
    EXPECT_EQ(s.projectEnd(), 0);
    EXPECT_EQ(s.potentials.projectEndNode, 0);
    // The loop closes in the first sweep, and Early keeps that sweep's state.
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(s.store.Potentials[1].Early, 2);
    EXPECT_EQ(s.store.Potentials[2].Early, 5);
    EXPECT_EQ(s.store.Potentials[3].Early, 6);
    for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(s.store.Potentials[k].Late, kUntouched);
    EXPECT_FALSE(s.flags.potentialsAborted);
    EXPECT_TRUE(s.flags.potentialsFinished);
  }
}

// A loop of length 0 is no positive loop, however often its relations are relaxed.
TEST(TimePotentials, ALoopOfLengthZeroSettles) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 5);
  // -5 undoes the +5 exactly: 5 - 5 = 0 does not exceed node 1's Early of 0, so the first pass
  // settles after one changing sweep.
  AddRelation(s, 2, 1, -5, true);
  AddRelation(s, 2, 3, 1);
  s.result.BanditCount = 1;
  ComputeTimePotentials(s);
  EXPECT_EQ(s.potentials.potentialPasses, 1);
  EXPECT_EQ(s.maxEarly(), 6);
  EXPECT_EQ(s.store.Potentials[1].Late, 0);
}

TEST(TimePotentials, TrialBoundIsAtMostOneAboveTheNodeCount) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 5);
  s.result.BanditCount = 50;
  ComputeTimePotentials(s);
  // min(50 + 1, 3 + 1) = 4.
  EXPECT_EQ(s.potentials.trialBound, 4);
}

TEST(TimePotentials, AbortInTheFirstPassDropsThePotentials) {
  ModelState s(8);
  BuildLoop(s);
  s.result.BanditCount = 10;
  MarkLate(s);
  int32_t pumps = 0;
  s.PumpMessages.Install([&] {
    ++pumps;
    s.flags.abortRequested = true;  // a key press during the first pump
  });
  ComputeTimePotentials(s);
  EXPECT_EQ(pumps, 1);  // the sweep in progress completes, then the pass ends
  EXPECT_EQ(s.potentials.potentialPasses, 1);
  EXPECT_EQ(s.store.Potentials[1].Early, 2);
  EXPECT_EQ(s.store.Potentials[3].Early, 6);
  // An aborted first pass sets no maxEarly, so Late stays untouched.
  EXPECT_EQ(s.maxEarly(), 0);
  EXPECT_EQ(s.projectEnd(), 0);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(s.store.Potentials[k].Late, kUntouched);
  EXPECT_TRUE(s.flags.potentialsAborted);
  EXPECT_TRUE(s.flags.potentialsFinished);
  EXPECT_FALSE(s.flags.running);
}

// Sources 1 and 2, sinks 4 and 5: 1 -> 4 (10), 2 -> 3 (1), 3 -> 4 (1), 2 -> 5 (2).
void BuildTwoSourcesTwoSinks(ModelState& s) {
  StartNetwork(s, 5);
  AddRelation(s, 1, 4, 10);
  AddRelation(s, 2, 3, 1);
  AddRelation(s, 3, 4, 1);
  AddRelation(s, 2, 5, 2);
}

// Source 2 has float 8 before node 3: 1 -> 4 (10), 2 -> 3 (1), 3 -> 4 (1).
void BuildFloatingSource(ModelState& s) {
  // Forward Early is 0, 0, 1 and 10. Sink 4 keeps Late 10, and backward relaxation gives node 3 a
  // Late of 9, node 2 of 8 and node 1 of 0.
  StartNetwork(s, 4);
  AddRelation(s, 1, 4, 10);
  AddRelation(s, 2, 3, 1);
  AddRelation(s, 3, 4, 1);
  s.settings.SingleCriticalPath = false;
}

TEST(TimePotentials, AbortInTheBackwardPassStillMovesTheSources) {
  ModelState s(8);
  BuildFloatingSource(s);
  int32_t pumps = 0;
  s.PumpMessages.Install([&] {
    if (++pumps == 3) s.flags.abortRequested = true;  // first sweep of the backward pass
  });
  ComputeTimePotentials(s);
  EXPECT_EQ(pumps, 3);  // no sweep of the second forward pass
  EXPECT_EQ(s.maxEarly(), 10);
  EXPECT_EQ(s.projectEnd(), 10);
  EXPECT_EQ(s.store.Potentials[3].Late, 9);
  // The sources still take their Late values after the abort, so node 2 moves to 8.
  EXPECT_EQ(s.store.Potentials[2].Late, 8);
  EXPECT_EQ(s.store.Potentials[2].Early, 8);
  EXPECT_EQ(s.store.Potentials[3].Early, 1);  // not pushed: the second forward pass did not run
  EXPECT_TRUE(s.flags.potentialsAborted);
}

TEST(TimePotentials, SecondForwardPassPushesFromAMovedSource) {
  ModelState s(8);
  BuildFloatingSource(s);
  int32_t pumps = 0;
  s.PumpMessages.Install([&] { ++pumps; });
  ComputeTimePotentials(s);
  const auto& pot = s.store.Potentials;
  EXPECT_EQ(pot[2].Early, 8);
  EXPECT_EQ(pot[3].Early, 9);
  EXPECT_EQ(pot[3].Late, 9);
  EXPECT_EQ(s.maxEarly(), 10);  // computed before the sources moved
  // Two sweeps each for the first forward, the backward and the second forward pass; the last pass
  // raises node 3 to 8 + 1 = 9.
  EXPECT_EQ(pumps, 6);
  EXPECT_EQ(s.potentials.potentialPasses, 1);
}

TEST(TimePotentials, SeveralSinksAndSourcesHaveNoFloat) {
  ModelState s(8);
  BuildTwoSourcesTwoSinks(s);
  s.settings.SingleCriticalPath = false;
  int32_t pumps = 0;
  s.PumpMessages.Install([&] { ++pumps; });
  ComputeTimePotentials(s);
  const auto& pot = s.store.Potentials;
  // Sinks keep Late = Early.
  EXPECT_EQ(pot[4].Late, 10);
  EXPECT_EQ(pot[5].Late, pot[5].Early);
  EXPECT_EQ(pot[5].Late, 2);
  // Node 2 is bound by sink 5 (Late 2 - 2 = 0); node 3 by sink 4 (Late 10 - 1 = 9).
  EXPECT_EQ(pot[3].Late, 9);
  EXPECT_EQ(pot[2].Late, 0);
  EXPECT_EQ(pot[1].Late, 0);
  for (int32_t k : {1, 2}) EXPECT_EQ(pot[k].Early, pot[k].Late) << k;
  EXPECT_EQ(pumps, 5);  // 2 forward, 2 backward, 1 second forward that finds nothing
  EXPECT_EQ(s.potentials.potentialPasses, 1);

  // With SingleCriticalPath every late value hangs from projectEnd.
  ModelState t(8);
  BuildTwoSourcesTwoSinks(t);
  ComputeTimePotentials(t);
  // Sink 5 also starts from projectEnd 10, so node 2 gets min(9 - 1, 10 - 2) = 8.
  EXPECT_EQ(t.store.Potentials[5].Late, 10);
  EXPECT_EQ(t.store.Potentials[2].Late, 8);
}

TEST(TimePotentials, UnmetPreconditionsOnlyResetAndFinish) {
  ModelState s(8);
  StartNetwork(s, 3);
  AddRelation(s, 1, 2, 5);
  s.store.Potentials[0] = {44, 55};
  s.store.Potentials[2].Early = 9;
  s.potentials.projectEndNode = 2;
  // A TrialCount of 0 fails the preconditions: Early, maxEarly, projectEnd and projectEndNode are
  // reset, no sweep runs, and Late keeps kUntouched.
  s.result.TrialCount = 0;
  MarkLate(s);
  int32_t pumps = 0;
  s.PumpMessages.Install([&] { ++pumps; });
  ComputeTimePotentials(s);
  EXPECT_EQ(pumps, 0);
  EXPECT_EQ(s.projectEnd(), 0);
  EXPECT_EQ(s.maxEarly(), 0);
  EXPECT_EQ(s.store.Potentials[2].Early, 0);
  EXPECT_EQ(s.store.Potentials[2].Late, kUntouched);
  EXPECT_EQ(s.potentials.projectEndNode, 0);
  EXPECT_TRUE(s.flags.potentialsFinished);
  EXPECT_TRUE(s.flags.potentialsStarted);

  // An abort already requested: nothing starts, so nothing counts as aborted.
  ModelState t(8);
  StartNetwork(t, 3);
  AddRelation(t, 1, 2, 5);
  t.flags.abortRequested = true;
  ComputeTimePotentials(t);
  EXPECT_FALSE(t.flags.potentialsStarted);
  EXPECT_FALSE(t.flags.potentialsAborted);
  EXPECT_TRUE(t.flags.potentialsFinished);
  EXPECT_EQ(t.maxEarly(), 0);
}

TEST(TimePotentials, RuntimeCoversTheRunSinceItsStart) {
  ModelState s(8);
  StartNetwork(s, 2);
  AddRelation(s, 1, 2, 5);
  s.result.StartTime = 100.0;  // days
  s.result.EndTime = 0;
  // EndTime is read at the finish, and RuntimeMs is the ElapsedMs from StartTime to it.
  ComputeTimePotentials(s);
  EXPECT_GT(s.result.EndTime, 100.0);
  EXPECT_EQ(s.result.RuntimeMs, ElapsedMs(100.0, s.result.EndTime));
}

// The calculation as written: every sweep visits every node.
struct Reference {
  // Literal's results for nodes 0 to n: passes is the largest count of changing sweeps in any
  // pass, and pumps is the number of sweeps made.
  std::vector<int64_t> early, late;
  int64_t maxEarly = 0, projectEnd = 0;
  int32_t projectEndNode = 0, passes = 0, pumps = 0;
  bool aborted = false;
};

// lateBefore: the Late values the calculation starts from.
Reference Literal(const ModelState& s, const std::vector<int64_t>& lateBefore,
                  int32_t abortAtPump) {
  const NetworkStore& st = s.store;
  const int32_t n = s.settings.NumberOfNodes;
  Reference r;
  r.early.assign(n + 1, 0);
  r.late.resize(n + 1);
  for (int32_t k = 1; k <= n; ++k) r.late[k] = lateBefore[k];
  // The same bound as the routine's trialBound: BanditCount + 1, at most n + 1.
  const int32_t bound = std::min(s.result.BanditCount + 1, n + 1);
  std::vector<int32_t> current(n + 1);
  // current[p] is the node whose OriginalId is p, so forward sweeps visit nodes in generation
  // order and backward sweeps in reverse order.
  for (int32_t k = 1; k <= n; ++k) current[st.OriginalId[k]] = k;
  auto pump = [&] {
    if (++r.pumps == abortAtPump) r.aborted = true;
  };
  // counter counts only sweeps that changed something. The loop ends on a sweep with no change,
  // when counter passes the bound, or after the sweep during which the pump aborted.
  auto forward = [&] {
    int32_t counter = 0;
    bool changed = true;
    while (changed && counter <= bound && !r.aborted) {
      pump();
      changed = false;
      for (int32_t p = 1; p <= n; ++p) {
        const int32_t u = current[p];
        for (int32_t j = 0; j < st.Successors[u].Count; ++j) {
          // Slots may hold negative values; the successor is the absolute value.
          const int32_t v = std::abs(st.Successors[u].Slot[j]);
          const int64_t w = st.Weights[u].Weight[j];
          if (r.early[u] + w > r.early[v]) {
            r.early[v] = r.early[u] + w;
            if (!changed) ++counter;
            changed = true;
          }
        }
      }
    }
    return counter;
  };
  r.passes = forward();
  // Only a settled, unaborted first pass sets maxEarly and projectEnd; the strict > keeps the
  // lowest node on a tie.
  if (r.passes <= bound && !r.aborted) {
    for (int32_t k = 1; k <= n; ++k) {
      if (r.early[k] > r.maxEarly) r.maxEarly = r.early[k];
      if (r.early[k] + st.Weights[k].Duration > r.projectEnd) {
        r.projectEnd = r.early[k] + st.Weights[k].Duration;
        r.projectEndNode = k;
      }
    }
  }
  // After a loop, an abort or a network with no positive Early, Late keeps lateBefore.
  if (r.maxEarly <= 0) return r;
  const bool single = s.settings.SingleCriticalPath;
  for (int32_t k = 1; k <= n; ++k) {
    // Without a single critical path each sink starts from its own Early; every other node starts
    // at projectEnd less its Duration.
    r.late[k] =
        (!single && st.SuccessorCount[k] == 0) ? r.early[k] : r.projectEnd - st.Weights[k].Duration;
  }
  int32_t counter = 0;
  bool changed = true;
  while (changed && counter <= bound && !r.aborted) {
    pump();
    changed = false;
    for (int32_t p = n; p >= 1; --p) {
      const int32_t u = current[p];
      for (int32_t j = 0; j < st.Successors[u].Count; ++j) {
        const int32_t v = std::abs(st.Successors[u].Slot[j]);
        const int64_t w = st.Weights[u].Weight[j];
        if (r.late[v] - w < r.late[u]) {
          r.late[u] = r.late[v] - w;
          if (!changed) ++counter;
          changed = true;
        }
      }
    }
  }
  // The reported passes are the most changing sweeps of any pass.
  r.passes = std::max(r.passes, counter);
  if (!single) {
    for (int32_t k = 1; k <= n; ++k) {
      // Sources take their Late values, and the second forward pass pushes on from them.
      if (st.PredecessorCount[k] == 0) r.early[k] = r.late[k];
    }
    r.passes = std::max(r.passes, forward());
  }
  return r;
}

// Random networks with relations both ways in generation order, renumbered, with and without
// a single critical path, some aborted, every other one with the predecessor lists built on a
// helper thread: the visiting of changed nodes only must give exactly the values and sweep
// counts of full sweeps, and a proven positive loop the outcome that full sweeps reach at
// trialBound + 1.
TEST(TimePotentials, MatchesFullSweepsOnRandomNetworks) {
  RandomSource rng;
  rng.Seed = 2024;
  int32_t loops = 0, settled = 0, manySweeps = 0, aborts = 0, earlyProofs = 0, belowBackward = 0;
  for (int32_t round = 0; round < 1000; ++round) {
    // 2 to 151 nodes, within a state of capacity 160.
    const int32_t n = 2 + rng.NextInt(150);
    ModelState s(160);
    StartNetwork(s, n);
    std::vector<int32_t> original(n + 1);
    std::iota(original.begin(), original.end(), 0);
    // Half the rounds shuffle OriginalId, so the generation order differs from the id order.
    if (rng.NextInt(2) == 1) {
      for (int32_t i = n; i > 1; --i) std::swap(original[i], original[rng.NextInt(i) + 1]);
    }
    for (int32_t k = 1; k <= n; ++k) {
      s.store.OriginalId[k] = original[k];
      s.store.Weights[k].Duration = rng.NextInt(20);
      // Random starting Late values expose any node whose Late is not rewritten.
      s.store.Potentials[k].Late = rng.NextInt(1000);
    }
    const int32_t relations = rng.NextInt(4 * n + 1);
    const int32_t backwardShare = 1 + rng.NextInt(30);
    const int32_t backwardTightness = rng.NextInt(60);
    int32_t bandits = 0;
    for (int32_t i = 0; i < relations; ++i) {
      int32_t a = rng.NextInt(n) + 1;
      int32_t b = rng.NextInt(n) + 1;
      if (a == b || s.store.Successors[a].Count >= MaxSuccessors) continue;
      const bool backward = rng.NextInt(100) < backwardShare;
      const bool aFirst = s.store.OriginalId[a] < s.store.OriginalId[b];
      // A forward relation runs from the earlier-generated node to the later one, a backward
      // relation the other way; the swap sets the direction.
      if (aFirst == backward) std::swap(a, b);
      if (s.store.Successors[a].Count >= MaxSuccessors) continue;
      if (backward) {
        // Backward relations take a negative weight and the flag, and count as bandits;
        // backwardTightness makes them more negative in some rounds.
        AddRelation(s, a, b, -(rng.NextInt(60) + backwardTightness), true);
        ++bandits;
      } else {
        // Forward weights run from -3 to 26, and one in ten is flagged.
        AddRelation(s, a, b, rng.NextInt(30) - 3, rng.NextInt(10) == 0);
      }
    }
    // At least one relation, so the network is never without edges.
    if (s.settings.NumberOfEdges == 0) AddRelation(s, 1, 2, 1);
    // Fewer bandits than relations running backward leave the bound below what the sweeps
    // may need; more than the nodes meet the cap of the bound.
    const int32_t boundKind = rng.NextInt(4);
    s.result.BanditCount = boundKind == 0   ? rng.NextInt(bandits + 1)
                           : boundKind == 1 ? n + rng.NextInt(3)
                                            : bandits;
    s.settings.SingleCriticalPath = rng.NextInt(2) == 0;
    // A quarter of the rounds abort at one of the first 8 pumps.
    const int32_t abortAt = rng.NextInt(4) == 0 ? 1 + rng.NextInt(8) : 0;
    std::optional<testing::HelperThreadsForced> helper;
    // Odd rounds force the predecessor lists onto a helper thread.
    if (round % 2 == 1) helper.emplace();

    int32_t pumps = 0;
    s.PumpMessages.Install([&] {
      if (++pumps == abortAt) s.flags.abortRequested = true;
    });
    std::vector<int64_t> lateBefore(n + 1);
    // The Late values before the call, which Literal starts from.
    for (int32_t k = 1; k <= n; ++k) lateBefore[k] = s.store.Potentials[k].Late;
    ComputeTimePotentials(s);
    auto literal = [&](int32_t abortAtPump) { return Literal(s, lateBefore, abortAtPump); };

    SCOPED_TRACE(::testing::Message() << "round " << round << " n " << n);
    // A proven positive loop ends the first pass before the pump that would have aborted it.
    Reference expected = literal(abortAt);
    if (expected.aborted && !s.flags.potentialsAborted) expected = literal(0);
    // A loop: Literal found no maxEarly after more changing sweeps than trialBound.
    const bool loop = expected.maxEarly == 0 && expected.passes > s.potentials.trialBound;
    if (loop && !expected.aborted) {
      // Early holds the sweeps actually made; Late is left alone.
      ASSERT_LE(pumps, expected.pumps);
      earlyProofs += pumps < expected.pumps;
      // The routine may prove the loop in fewer sweeps than Literal makes. Early must then match
      // Literal aborted at that same pump, whose sweep still completes.
      expected.early = literal(pumps).early;
      expected.pumps = pumps;
    }
    ASSERT_EQ(pumps, expected.pumps);
    ASSERT_EQ(s.potentials.potentialPasses, expected.passes);
    ASSERT_EQ(s.maxEarly(), expected.maxEarly);
    ASSERT_EQ(s.projectEnd(), expected.projectEnd);
    ASSERT_EQ(s.potentials.projectEndNode, expected.projectEndNode);
    for (int32_t k = 1; k <= n; ++k) {
      ASSERT_EQ(s.store.Potentials[k].Early, expected.early[k]) << "node " << k;
      ASSERT_EQ(s.store.Potentials[k].Late, expected.late[k]) << "node " << k;
    }
    ASSERT_EQ(s.flags.potentialsAborted, expected.aborted);
    loops += loop;
    settled += expected.maxEarly > 0;
    manySweeps += expected.pumps > 8;
    aborts += expected.aborted;
    // Rounds whose bound does not exceed the number of backward relations, so the sweeps may run
    // out before settling.
    belowBackward += s.potentials.trialBound <= bandits;
  }
  // The rounds cover every outcome.
  EXPECT_GT(loops, 20);
  EXPECT_GT(settled, 100);
  EXPECT_GT(manySweeps, 20);
  EXPECT_GT(aborts, 20);
  EXPECT_GT(earlyProofs, 20);
  EXPECT_GT(belowBackward, 20);
}

// The working tables are kept from one calculation to the next: a network after a larger one
// gets exactly what a fresh state gives it.
TEST(TimePotentials, WorkingTablesCarryNothingOver) {
  const auto make = [](ModelState& s, int32_t n, int32_t seed, bool single) {
    ResetToDefaults(s);
    InitWeightDistribution(s.distribution);
    s.settings.Tightening = 1'000;
    s.settings.RateOfNegative = 10;
    s.settings.NoMix = 50;
    s.settings.SingleCriticalPath = single;
    testing::MakeRun(s, n, 5 * n, seed);
  };
  ModelState reused(3'000);
  // A 3'000-node run first fills the kept tables far beyond the 800 nodes that follow.
  make(reused, 3'000, 1, true);
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single);
    ModelState fresh(800);
    // Both states get the same size, seed and settings, so any difference comes from what the
    // larger run left behind.
    make(reused, 800, 2, single);
    make(fresh, 800, 2, single);
    ASSERT_GT(fresh.maxEarly(), 0);
    // More than 10 bandits keep trialBound above 11, leaving room for several changing sweeps.
    EXPECT_GT(fresh.result.BanditCount, 10);
    EXPECT_EQ(reused.potentials.potentialPasses, fresh.potentials.potentialPasses);
    EXPECT_EQ(reused.maxEarly(), fresh.maxEarly());
    for (int32_t k = 1; k <= 800; ++k) {
      ASSERT_EQ(reused.store.Potentials[k].Early, fresh.store.Potentials[k].Early) << k;
      ASSERT_EQ(reused.store.Potentials[k].Late, fresh.store.Potentials[k].Late) << k;
    }
  }
}

}  // namespace
}  // namespace veskgen
