#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Generator.h"
#include "model/ModelState.h"
#include "support/HelperThreads.h"

namespace veskgen {
namespace {

constexpr int32_t kCapacity = 3000;

// Settings for a repeatable run; everything else stays at its default.
struct Case {
  int32_t nodes = 1000;
  int32_t edges = 2000;
  int32_t trunk = 0;
  int32_t cutUp = 0;
  int32_t noMix = 100;
  int32_t rateOfNegative = 100;
  bool gtm = false;
  bool upperTriangle = false;
  bool noNegative = false;
  bool connected = true;
  bool singleCriticalPath = true;
  LevelAlignment alignMode = LevelAlignment::Centre;
  int32_t seed = 12345;
  std::string name = "";
};

void Apply(ModelState& s, const Case& c) {
  GeneratorSettings& g = s.settings;
  g.NumberOfNodes = c.nodes;
  g.NumberOfEdges = c.edges;
  g.Trunk = c.trunk;
  g.CutUp = c.cutUp;
  g.NoMix = c.noMix;
  g.RateOfNegative = c.rateOfNegative;
  g.GTMSchemeFeatures = c.gtm;
  g.UpperTriangleCoding = c.upperTriangle;
  g.NoNegativeWeights = c.noNegative;
  g.ConnectedForSure = c.connected;
  g.SingleCriticalPath = c.singleCriticalPath;
  g.KeepRandomSeed = true;
  g.RandomSeed = c.seed;
  s.alignMode = c.alignMode;
}

std::unique_ptr<ModelState> Generate(const Case& c, int32_t capacity = kCapacity) {
  auto s = std::make_unique<ModelState>(capacity);
  Apply(*s, c);
  const int32_t returned = GenerateNetwork(*s);
  EXPECT_EQ(returned, s->result.RelationCount);
  return s;
}

uint32_t Advance(uint32_t seed, int64_t steps) {
  RandomSource r;
  r.Seed = seed;
  for (int64_t i = 0; i < steps; ++i) r.NextUnit();
  return r.Seed;
}

bool ArePartners(int32_t p, int32_t q) {
  return std::min(p, q) % 2 == 1 && std::max(p, q) == std::min(p, q) + 1;
}

// The signed count computed from scratch: magnitude = relations, sign + when at
// least one is ordinary.
int32_t SignedCount(int32_t all, int32_t ordinary) {
  return ordinary > 0 ? all : -all;
}

// Checks what every finished, not aborted network must satisfy.
void ExpectFinishedNetwork(const ModelState& s) {
  const int32_t n = s.settings.NumberOfNodes;
  const auto& succ = s.store.Successors;
  const auto& original = s.store.OriginalId;

  EXPECT_FALSE(s.flags.running);
  EXPECT_TRUE(s.flags.generationStarted);
  EXPECT_TRUE(s.flags.generationFinished);
  EXPECT_FALSE(s.flags.generationAborted);
  EXPECT_FALSE(s.flags.potentialsStarted || s.flags.potentialsFinished ||
               s.flags.potentialsAborted || s.flags.potentialsPhase);
  EXPECT_TRUE(s.TableAvailable());

  std::vector<int32_t> newId(n + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    ASSERT_GE(original[i], 1);
    ASSERT_LE(original[i], n);
    ASSERT_EQ(newId[original[i]], 0) << "OriginalId is no permutation";
    newId[original[i]] = i;
  }

  std::vector<int32_t> inAll(n + 1), inOrdinary(n + 1);
  int64_t relations = 0;
  int64_t negatives = 0;
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = succ[u];
    ASSERT_GE(e.Count, 0);
    ASSERT_LE(e.Count, MaxSuccessors);
    int32_t ordinary = 0;
    for (int32_t k = 0; k < MaxSuccessors; ++k) {
      const int32_t slot = e.Slot[k];
      if (k >= e.Count) {
        EXPECT_EQ(slot, 0) << "unused slot of " << u;
        continue;
      }
      const int32_t v = std::abs(slot);
      ASSERT_GE(v, 1);
      ASSERT_LE(v, n);
      EXPECT_NE(v, u) << "self relation";
      for (int32_t l = 0; l < k; ++l) {
        if (std::abs(e.Slot[l]) != v) continue;
        EXPECT_TRUE(s.settings.GTMSchemeFeatures && ArePartners(original[u], original[v]) &&
                    e.Slot[l] == -slot)
            << "duplicate target " << v << " of node " << u;
      }
      if (slot > 0) {
        EXPECT_LT(original[u], original[v]) << "ordinary relation runs backward";
        ++ordinary;
        ++inOrdinary[v];
      } else {
        ++negatives;
        if (s.settings.UpperTriangleCoding && !s.settings.GTMSchemeFeatures) {
          EXPECT_LT(original[u], original[v]);
        }
      }
      ++inAll[v];
      ++relations;
    }
    EXPECT_EQ(s.store.SuccessorCount[u], SignedCount(e.Count, ordinary)) << u;
  }
  for (int32_t v = 1; v <= n; ++v) {
    EXPECT_EQ(s.store.PredecessorCount[v], SignedCount(inAll[v], inOrdinary[v])) << v;
  }

  EXPECT_EQ(relations, s.result.RelationCount);
  EXPECT_GE(s.result.TrialCount, s.result.RelationCount);
  if (!s.settings.GTMSchemeFeatures) {
    // The sign is fixed by the relation's number, so the count of maximum-type ones is too.
    EXPECT_EQ(negatives, s.settings.NoNegativeWeights ? 0 : relations / s.settings.RateOfNegative);
  }
  if (s.settings.UpperTriangleCoding) {
    EXPECT_FALSE(s.result.HasBackwardRelation);
  }

  // Layout: levels are longest forward paths in generation order, rows fill each level from
  // its alignment offset.
  const auto& layout = s.store.Layout;
  if (layout[0].Row == 0) {
    for (int32_t i = 0; i <= n; ++i) EXPECT_TRUE(layout[i].Level == 0 && layout[i].Row == 0);
    return;
  }
  std::vector<int32_t> level(n + 1, 0);  // by generation-order id, computed here
  for (int32_t p = 1; p <= n; ++p) {
    const SuccessorEntry& e = succ[newId[p]];
    for (int32_t k = 0; k < e.Count; ++k) {
      const int32_t q = original[std::abs(e.Slot[k])];
      if (q > p) level[q] = std::max(level[q], level[p] + 1);
    }
  }
  std::map<int32_t, std::vector<int32_t>> rows;
  int32_t highest = 0;
  for (int32_t p = 1; p <= n; ++p) {
    EXPECT_EQ(s.store.Potentials[p].Early, level[p]) << p;
    EXPECT_EQ(layout[newId[p]].Level, level[p]) << p;
    rows[level[p]].push_back(layout[newId[p]].Row);
    highest = std::max(highest, level[p]);
  }
  int32_t widest = 0;
  for (const auto& [lv, r] : rows) widest = std::max(widest, static_cast<int32_t>(r.size()));
  EXPECT_EQ(layout[0].Level, highest);
  EXPECT_EQ(layout[0].Row, widest);
  for (auto& [lv, r] : rows) {
    const int32_t count = static_cast<int32_t>(r.size());
    const int32_t offset = s.alignMode == LevelAlignment::Top      ? 0
                           : s.alignMode == LevelAlignment::Centre ? (widest - count) / 2
                                                                   : widest - count;
    std::sort(r.begin(), r.end());
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(r[i], offset + i + 1) << "level " << lv;
  }
}

const std::vector<Case>& SettingsTable() {
  static const std::vector<Case> cases = {
      {.name = "defaults scaled down"},
      {.trunk = 30, .cutUp = 3, .name = "trunk and pieces"},
      {.edges = 1000, .trunk = 100, .cutUp = 99, .name = "many short pieces"},
      // c = 1: nodes 3..98 join without a relation, so most nodes are both source and sink when
      // the closing phase runs, and the sink step meets links that the source step made.
      {.nodes = 100, .edges = 100, .trunk = 100, .cutUp = 99, .name = "pieces of one node"},
      {.nodes = 200, .edges = 300, .trunk = 50, .cutUp = 1, .name = "pieces after a partial trunk"},
      {.nodes = 999,
       .noMix = 40,
       .gtm = true,
       .alignMode = LevelAlignment::Top,
       .name = "GTM odd nodes mixed"},
      {.trunk = 20, .gtm = true, .noNegative = true, .name = "GTM without negatives"},
      {.rateOfNegative = 5,
       .upperTriangle = true,
       .alignMode = LevelAlignment::Bottom,
       .name = "upper triangle"},
      {.noMix = 0, .noNegative = true, .name = "no negatives"},
      {.gtm = true, .connected = false, .singleCriticalPath = false, .name = "not connected"},
      {.rateOfNegative = 7, .singleCriticalPath = false, .name = "open ends"},
      {.edges = 100, .trunk = 10, .name = "fewer edges than a tree"},
      {.nodes = 300, .edges = 4000, .rateOfNegative = 5, .name = "dense"},
      {.nodes = 100, .edges = 100'000, .noMix = 50, .gtm = true, .name = "budget spent"},
      // Small networks: the same rules where a trunk, a piece or the room for relations is tiny.
      {.nodes = 2, .edges = 1, .name = "two nodes"},
      {.nodes = 2, .edges = 5, .noMix = 0, .gtm = true, .name = "two nodes, no room"},
      {.nodes = 3, .edges = 3, .trunk = 100, .cutUp = 100, .name = "three nodes, cuts of none"},
      {.nodes = 5, .edges = 12, .noMix = 0, .gtm = true, .name = "five nodes, pairs mixed"},
      {.nodes = 10, .edges = 15, .trunk = 100, .cutUp = 3, .noMix = 0, .name = "ten, pieces"},
      {.nodes = 10, .edges = 20, .trunk = 0, .cutUp = 5, .name = "ten, cuts without a trunk"},
      {.nodes = 10, .edges = 10, .trunk = 100, .cutUp = 100, .name = "ten, pieces of one"},
      {.nodes = 4,
       .edges = 30,
       .noMix = 0,
       .gtm = true,
       .connected = false,
       .singleCriticalPath = false,
       .name = "four, not connected"},
      {.nodes = 99,
       .edges = 150,
       .rateOfNegative = 5,
       .singleCriticalPath = false,
       .name = "99 nodes, open"},
  };
  return cases;
}

TEST(GenerateNetwork, FinishedNetworksKeepTheInvariants) {
  for (const Case& c : SettingsTable()) {
    for (int32_t seed : {1, -77, 2'000'000'011}) {
      SCOPED_TRACE(c.name + " seed " + std::to_string(seed));
      Case run = c;
      run.seed = seed;
      ExpectFinishedNetwork(*Generate(run));
    }
  }
}

TEST(GenerateNetwork, KeptSeedRepeatsAndClockSeedIsStored) {
  const Case c{.nodes = 777, .edges = 3000, .trunk = 25, .cutUp = 2, .noMix = 30, .gtm = true};
  const auto first = Generate(c);
  const auto second = Generate(c);
  const int32_t n = c.nodes;
  const auto bytes = [n](const auto& table) {
    return std::vector<char>(reinterpret_cast<const char*>(table.data()),
                             reinterpret_cast<const char*>(table.data() + n + 1));
  };
  EXPECT_EQ(bytes(first->store.Successors), bytes(second->store.Successors));
  EXPECT_EQ(bytes(first->store.Layout), bytes(second->store.Layout));
  EXPECT_EQ(bytes(first->store.OriginalId), bytes(second->store.OriginalId));
  EXPECT_EQ(first->result.TrialCount, second->result.TrialCount);

  // Without a kept seed the drawn one is stored, and replaying it gives the same network.
  ModelState clock(kCapacity);
  Apply(clock, c);
  clock.settings.KeepRandomSeed = false;
  GenerateNetwork(clock);
  Case replay = c;
  replay.seed = clock.settings.RandomSeed;
  const auto again = Generate(replay);
  EXPECT_EQ(bytes(clock.store.Successors), bytes(again->store.Successors));
  EXPECT_EQ(bytes(clock.store.OriginalId), bytes(again->store.OriginalId));
}

TEST(GenerateNetwork, FullTrunkIsOneChain) {
  // t = N: every node joins the trunk, so P is 1..N and each links to the one before.
  const auto s = Generate({.nodes = 100, .edges = 100, .trunk = 100});
  const GenerationResult& r = s->result;
  for (int32_t id = 1; id < 100; ++id) EXPECT_EQ(s->store.Successors[id].Slot[0], id + 1);
  EXPECT_EQ(r.SpanningCount, 99);
  EXPECT_EQ(r.SpanningAndClosingCount, 99);
  EXPECT_EQ(r.SourceNode, 1);
  EXPECT_EQ(r.SinkNode, 100);
  EXPECT_EQ(r.RelationCount, 100);  // one random relation
  EXPECT_NE(r.LastRelationFrom, 100);
  EXPECT_NE(r.LastRelationTo, 1);
  ExpectFinishedNetwork(*s);
}

TEST(GenerateNetwork, OneCutSplitsTheTrunkInTwoPiecesThatClosingJoins) {
  // c = 50: node 51 joins without a relation; closing links 1 -> 51 and 50 -> 100.
  const auto s = Generate({.nodes = 100, .edges = 100, .trunk = 100, .cutUp = 1});
  const auto& succ = s->store.Successors;
  EXPECT_EQ(s->result.SpanningCount, 98);
  EXPECT_EQ(s->result.SpanningAndClosingCount, 100);
  EXPECT_EQ(s->result.RelationCount, 100);
  for (int32_t id = 1; id < 100; ++id) {
    if (id != 50) {
      EXPECT_EQ(succ[id].Slot[0], id + 1) << id;
    }
  }
  EXPECT_EQ(succ[1].Count, 2);
  EXPECT_EQ(succ[1].Slot[1], 51);
  EXPECT_EQ(succ[50].Count, 1);
  EXPECT_EQ(succ[50].Slot[0], -100);  // relation number 100 is maximum-type
  EXPECT_EQ(s->result.SourceNode, 1);
  EXPECT_EQ(s->result.SinkNode, 100);
  EXPECT_EQ(s->result.LastRelationFrom, 0);  // no random relation was needed
  ExpectFinishedNetwork(*s);
}

TEST(GenerateNetwork, WithoutSpanningOnlyRandomRelationsAreMade) {
  const Case c{
      .nodes = 500, .edges = 1500, .gtm = true, .connected = false, .singleCriticalPath = false};
  const auto s = Generate(c);
  const GenerationResult& r = s->result;
  EXPECT_EQ(r.RelationCount, 1500);  // no pair relation on top
  EXPECT_EQ(r.SpanningCount, 0);
  EXPECT_EQ(r.SpanningAndClosingCount, 0);
  EXPECT_EQ(r.SourceNode, 0);
  EXPECT_EQ(r.SinkNode, 0);
  EXPECT_NE(r.LastRelationFrom, 0);
  // Phase 5 is the only one that draws: two draws per attempt.
  EXPECT_EQ(s->random.Seed, Advance(static_cast<uint32_t>(c.seed), 2 * int64_t{r.TrialCount}));
}

TEST(GenerateNetwork, FewerEdgesThanATreeStillBuildsTheWholeTree) {
  const auto s = Generate({.nodes = 400, .edges = 100});
  EXPECT_EQ(s->result.SpanningCount, 399);
  EXPECT_GE(s->result.RelationCount, 399);
  EXPECT_EQ(s->result.LastRelationFrom, 0);
  EXPECT_GT(s->store.Layout[0].Row, 0);  // the layout is built when phase 5 made no attempt
}

TEST(GenerateNetwork, SpentBudgetStopsRandomRelationsAndLeavesNoLayout) {
  const auto s = Generate({.nodes = 100, .edges = 100'000});
  EXPECT_EQ(s->result.TrialCount, 400'000);
  EXPECT_LT(s->result.RelationCount, 16 * 100);
  // The last attempt failed on this saturated network.
  EXPECT_EQ(s->store.Layout[0].Level, 0);
  EXPECT_EQ(s->store.Layout[0].Row, 0);
  ExpectFinishedNetwork(*s);
}

// Networks small enough to follow every step by hand.
TEST(GenerateNetwork, TheSmallestNetworksFollowTheStepsByHand) {
  // Two nodes: the first spanning step joins both, 1 -> 2, and completes the phase.
  for (const int32_t trunk : {0, 100}) {
    const auto s = Generate({.nodes = 2, .edges = 1, .trunk = trunk, .cutUp = 7});
    const GenerationResult& r = s->result;
    EXPECT_EQ(s->store.Successors[1].Count, 1);
    EXPECT_EQ(s->store.Successors[1].Slot[0], 2);
    EXPECT_EQ(s->store.Successors[2].Count, 0);
    EXPECT_EQ(r.TrialCount, 1);
    EXPECT_EQ(r.RelationCount, 1);
    EXPECT_EQ(r.SpanningCount, 1);
    EXPECT_EQ(r.SpanningAndClosingCount, 1);
    EXPECT_EQ(r.SourceNode, 1);
    EXPECT_EQ(r.SinkNode, 2);
    EXPECT_EQ(s->store.Layout[0].Level, 1);
    EXPECT_EQ(s->store.Layout[0].Row, 1);
    EXPECT_EQ(s->store.Layout[2].Level, 1);
    ExpectFinishedNetwork(*s);
  }
  // More relations asked than two closed nodes hold: the budget 4 x E is spent on failed
  // attempts and the layout stays empty, as for a large network that cannot hold E.
  {
    const auto s = Generate({.nodes = 2, .edges = 4, .gtm = true});
    EXPECT_EQ(s->result.RelationCount, 1);
    EXPECT_EQ(s->result.TrialCount, 16);
    EXPECT_EQ(s->store.Layout[0].Row, 0);
  }
  // Open ends: no closing step, and node 2 holds no relation of its own, so the pair step
  // leaves it alone.
  {
    const auto s = Generate({.nodes = 2, .edges = 1, .gtm = true, .singleCriticalPath = false});
    EXPECT_EQ(s->store.Successors[2].Count, 0);
    EXPECT_EQ(s->result.RelationCount, 1);
    EXPECT_EQ(s->result.SpanningCount, 1);
    EXPECT_EQ(s->result.SpanningAndClosingCount, 0);
    EXPECT_EQ(s->result.SourceNode, 0);
    ExpectFinishedNetwork(*s);
  }
  // Three nodes in a full trunk: the chain 1 -> 2 -> 3 whatever the cuts, since the last node
  // is never cut and c = RoundHalfEven(3 / 101) = 0 makes no cut.
  for (const int32_t cutUp : {0, 1, 100}) {
    const auto s = Generate({.nodes = 3, .edges = 2, .trunk = 100, .cutUp = cutUp});
    EXPECT_EQ(s->store.Successors[1].Slot[0], 2) << cutUp;
    EXPECT_EQ(s->store.Successors[2].Slot[0], 3) << cutUp;
    EXPECT_EQ(s->result.SpanningAndClosingCount, 2) << cutUp;
    EXPECT_EQ(s->result.RelationCount, 2) << cutUp;
    EXPECT_EQ(s->store.Layout[0].Level, 2) << cutUp;
    ExpectFinishedNetwork(*s);
  }
}

// Draws of phases 1 and 2 replayed by count: N for the order, 2 per rest node for the shuffle,
// one per attempt under the random rule (t - 1 attempts use the trunk rule).
TEST(GenerateNetwork, SpanningDrawsFollowTheDocumentedOrder) {
  struct DrawCase {
    int32_t nodes, trunk, cutUp, expectedT;
  };
  for (const DrawCase d : {DrawCase{150, 7, 0, 10},
                           {100, 0, 0, 0},
                           {100, 100, 0, 100},
                           {1000, 33, 4, 330},
                           {1000, 1, 0, 10},
                           {2, 100, 0, 2},
                           {3, 0, 0, 0},
                           {5, 100, 1, 5},
                           {10, 10, 0, 1}}) {
    SCOPED_TRACE(std::to_string(d.nodes) + " nodes, trunk " + std::to_string(d.trunk));
    const Case c{.nodes = d.nodes,
                 .edges = 1,
                 .trunk = d.trunk,
                 .cutUp = d.cutUp,
                 .singleCriticalPath = false,
                 .seed = 4242};
    const auto s = Generate(c);
    RandomSource replay;
    replay.Seed = static_cast<uint32_t>(c.seed);
    int32_t trunkNodes = 0;
    for (int32_t id = 1; id <= d.nodes; ++id)
      trunkNodes += replay.NextInt(d.nodes) + 1 <= d.expectedT;
    const int64_t restNodes = d.nodes - trunkNodes;
    const int64_t trunkRuleAttempts = std::max(0, std::min(d.expectedT, d.nodes - 1) - 1);
    const int64_t randomRuleAttempts = s->result.TrialCount - 1 - trunkRuleAttempts;
    EXPECT_EQ(s->random.Seed, Advance(replay.Seed, 2 * restNodes + randomRuleAttempts));
    EXPECT_EQ(s->result.SpanningCount, s->result.RelationCount);

    // Phase 5 adds two draws per attempt on top of the same spanning structure.
    Case more = c;
    more.edges = 3 * d.nodes;
    const auto t = Generate(more);
    EXPECT_EQ(t->random.Seed,
              Advance(s->random.Seed, 2 * int64_t{t->result.TrialCount - s->result.TrialCount}));
  }
}

// The relations added by phase 5 are the slots beyond those of the same run without it.
TEST(GenerateNetwork, RandomRelationsAvoidSinkAndSource) {
  for (const Case& c :
       {Case{.name = "closed"},
        Case{.rateOfNegative = 5, .upperTriangle = true, .name = "closed, upper"},
        Case{.edges = 4000, .trunk = 40, .rateOfNegative = 5, .gtm = true, .name = "pairs"}}) {
    SCOPED_TRACE(c.name);
    Case before = c;
    before.edges = 1;
    const auto base = Generate(before);
    const auto full = Generate(c);
    const int32_t source = full->result.SourceNode;
    const int32_t sink = full->result.SinkNode;
    ASSERT_GT(source, 0);
    bool backward = false;
    int32_t added = 0;
    for (int32_t u = 1; u <= c.nodes; ++u) {
      const SuccessorEntry& a = base->store.Successors[u];
      const SuccessorEntry& b = full->store.Successors[u];
      ASSERT_TRUE(std::equal(a.Slot, a.Slot + a.Count, b.Slot)) << u;
      for (int32_t k = a.Count; k < b.Count; ++k) {
        const int32_t v = std::abs(b.Slot[k]);
        EXPECT_NE(u, sink);
        EXPECT_NE(v, source);
        if (u > v) backward = true;
        ++added;
      }
    }
    EXPECT_EQ(added, full->result.RelationCount - base->result.RelationCount);
    EXPECT_EQ(backward, full->result.HasBackwardRelation);
    if (c.upperTriangle) {
      EXPECT_FALSE(backward);
    } else if (c.rateOfNegative == 5) {
      EXPECT_TRUE(backward);
    }
  }
}

TEST(GenerateNetwork, PairRelationsTakeSlotOne) {
  const Case c{.nodes = 501, .edges = 1, .trunk = 30, .cutUp = 2, .gtm = true};
  const auto s = Generate(c);
  const auto& succ = s->store.Successors;
  const int32_t source = s->result.SourceNode;
  const int32_t sink = s->result.SinkNode;
  int32_t pairs = 0;
  for (int32_t id = 1; id <= c.nodes; ++id) {
    const SuccessorEntry& e = succ[id];
    if (e.Count == 0) continue;
    const bool odd = id % 2 == 1;
    if (odd && (id == c.nodes || id == sink)) continue;
    const int32_t pair = odd ? id + 1 : -(id - 1);
    if (!odd && id - 1 == source) {
      EXPECT_EQ(std::count(e.Slot, e.Slot + e.Count, pair), 0) << id;
      continue;
    }
    if (e.Slot[0] == pair) {
      ++pairs;
    } else {
      EXPECT_EQ(e.Count, MaxSuccessors) << id;
      EXPECT_EQ(std::count(e.Slot, e.Slot + e.Count, pair), 0) << id;
    }
  }
  EXPECT_GT(pairs, 200);
  // Each inserted pair relation counts as a relation and a trial. A maximum-type one is always
  // new; an ordinary one may have been there already and only moved.
  Case withoutPairs = c;
  withoutPairs.gtm = false;
  const auto base = Generate(withoutPairs);
  const int32_t inserted = s->result.RelationCount - base->result.RelationCount;
  EXPECT_EQ(s->result.TrialCount - base->result.TrialCount, inserted);
  int32_t negativePairs = 0;
  for (int32_t id = 2; id <= c.nodes; id += 2) negativePairs += succ[id].Slot[0] == -(id - 1);
  EXPECT_GE(inserted, negativePairs);
  EXPECT_LE(inserted, pairs);
  EXPECT_GT(negativePairs, 100);
  ExpectFinishedNetwork(*s);
}

// Replays the swaps of the renumbering from the seed and compares with the unmixed network.
TEST(GenerateNetwork, NoMixSwapsAreReplayedFromTheSeed) {
  struct MixCase {
    int32_t nodes, noMix;
    bool gtm;
    int32_t swaps;
  };
  for (const MixCase m : {MixCase{100, 0, false, 50},
                          {101, 0, true, 25},
                          {1000, 75, false, 125},
                          {999, 50, true, 125}}) {
    SCOPED_TRACE(std::to_string(m.nodes) + " nodes, NoMix " + std::to_string(m.noMix));
    const Case plainCase{
        .nodes = m.nodes, .edges = 3 * m.nodes, .noMix = 100, .gtm = m.gtm, .seed = 99};
    Case mixedCase = plainCase;
    mixedCase.noMix = m.noMix;
    const auto plain = Generate(plainCase);
    const auto mixed = Generate(mixedCase);

    std::vector<int32_t> expected(m.nodes + 1);
    for (int32_t i = 0; i <= m.nodes; ++i) expected[i] = i;
    RandomSource replay;
    replay.Seed = static_cast<uint32_t>(plainCase.seed);
    for (int32_t made = 0; made < m.swaps;) {
      int32_t a = replay.NextInt(m.nodes) + 1;
      int32_t b = replay.NextInt(m.nodes) + 1;
      if (m.gtm) {
        a = 2 * ((a - 1) / 2) + 1;
        b = 2 * ((b - 1) / 2) + 1;
        if (a == b || a + 1 > m.nodes || b + 1 > m.nodes) continue;
        std::swap(expected[a + 1], expected[b + 1]);
      } else if (a == b) {
        continue;
      }
      std::swap(expected[a], expected[b]);
      ++made;
    }
    EXPECT_EQ(mixed->random.Seed, replay.Seed);

    std::vector<int32_t> newId(m.nodes + 1);
    for (int32_t i = 1; i <= m.nodes; ++i) {
      ASSERT_EQ(mixed->store.OriginalId[i], expected[i]) << i;
      EXPECT_EQ(plain->store.OriginalId[i], i);
      newId[expected[i]] = i;
    }
    for (int32_t p = 1; p <= m.nodes; ++p) {
      const SuccessorEntry& before = plain->store.Successors[p];
      const SuccessorEntry& after = mixed->store.Successors[newId[p]];
      ASSERT_EQ(after.Count, before.Count) << p;
      for (int32_t k = 0; k < before.Count; ++k) {
        const int32_t slot = before.Slot[k];
        EXPECT_EQ(after.Slot[k], slot > 0 ? newId[slot] : -newId[-slot]);
      }
      EXPECT_EQ(mixed->store.Layout[newId[p]].Level, plain->store.Layout[p].Level);
      EXPECT_EQ(mixed->store.Layout[newId[p]].Row, plain->store.Layout[p].Row);
      EXPECT_EQ(mixed->store.Potentials[p].Early, plain->store.Potentials[p].Early);
    }
    const GenerationResult& r = plain->result;
    const GenerationResult& q = mixed->result;
    EXPECT_EQ(q.SourceNode, newId[r.SourceNode]);
    EXPECT_EQ(q.SinkNode, newId[r.SinkNode]);
    EXPECT_EQ(q.LastRelationFrom, newId[r.LastRelationFrom]);
    EXPECT_EQ(q.LastRelationTo, newId[r.LastRelationTo]);
    ExpectFinishedNetwork(*mixed);
  }
}

// The order of joining pumps too: a key seen before it is complete ends the run before the
// spanning phase, so no relation is made and no network is left.
TEST(GenerateNetwork, AbortBeforeTheSpanningPhaseMakesNoRelation) {
  ModelState s(kCapacity);
  Apply(s, {.nodes = 1000, .edges = 5000, .noMix = 0});
  s.flags.potentialsFinished = true;
  s.store.PredecessorCount[1] = 77;  // tallies are not redone after an abort
  int32_t pumps = 0;
  s.PumpMessages.Install([&s, &pumps] {
    ++pumps;
    if (s.flags.running) s.flags.abortRequested = true;
  });
  EXPECT_EQ(GenerateNetwork(s), 0);
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(s.result.TrialCount, 0);
  EXPECT_EQ(s.result.SpanningCount, 0);
  EXPECT_EQ(s.result.SourceNode, 0);
  EXPECT_TRUE(s.flags.generationAborted);
  EXPECT_TRUE(s.flags.generationFinished);
  EXPECT_FALSE(s.flags.running);
  EXPECT_FALSE(s.flags.potentialsFinished);
  EXPECT_FALSE(s.TableAvailable());
  EXPECT_EQ(s.store.PredecessorCount[1], 77);
  for (int32_t i = 0; i <= 1000; ++i) {
    EXPECT_EQ(s.store.OriginalId[i], i);
    EXPECT_EQ(s.store.Layout[i].Row, 0);
  }
}

TEST(GenerateNetwork, AbortDuringRandomRelationsStopsAtTheNextRelation) {
  ModelState s(20'000);
  Apply(s, {.nodes = 20'000, .edges = 1'000'000});
  // The attempt loops pump by the clock: the key counts from the pump that saw it, and the
  // run stops once the relation being attempted then is made.
  bool abortSeen = false;
  int32_t relationsAtKey = 0;
  s.PumpMessages.Install([&s, &abortSeen, &relationsAtKey] {
    if (!abortSeen && s.result.TrialCount >= 100'000) {
      s.flags.abortRequested = true;
      abortSeen = true;
      relationsAtKey = s.result.RelationCount;
    }
  });
  GenerateNetwork(s);
  ASSERT_TRUE(abortSeen);
  EXPECT_TRUE(s.flags.generationAborted);
  EXPECT_LE(s.result.RelationCount, relationsAtKey + 1);
  EXPECT_LT(s.result.RelationCount, 1'000'000);
  EXPECT_GT(s.result.SpanningCount, 0);
  EXPECT_EQ(s.store.Layout[0].Row, 0);
}

uint64_t WordHash(uint64_t h, const void* table, size_t bytes) {
  const auto* words = static_cast<const uint32_t*>(table);
  for (size_t i = 0; i < bytes / 4; ++i) h = (h ^ words[i]) * 0x9E3779B97F4A7C15ull;
  return h;
}

// Figures of the first, plainly written generator; the look-ahead and the cached counts of the
// attempt loops must not change a single draw or relation.
TEST(GenerateNetwork, ResultsStayThoseOfThePlainVersion) {
  struct Golden {
    Case c;
    int32_t trials, relations;
    uint32_t seed;
    uint64_t hash;
  };
  const Golden table[] = {
      {{.nodes = 1000, .edges = 2000}, 2001, 2000, 3827641592u, 0xf70ea44c9e5321c0ull},
      {{.nodes = 300, .edges = 4000, .rateOfNegative = 5},
       6073,
       4000,
       3885831645u,
       0xf1e5a1dbfb302d54ull},
      {{.nodes = 100, .edges = 100'000, .noMix = 50, .gtm = true},
       400'000,
       1473,
       2500719375u,
       0x820d2b51ce80b01bull},
      {{.nodes = 2000, .edges = 5000, .trunk = 30, .cutUp = 3, .noMix = 20},
       5011,
       5000,
       1904810793u,
       0x9507a93b2088a690ull},
      {{.nodes = 1000, .edges = 6000, .rateOfNegative = 5, .upperTriangle = true},
       6082,
       6000,
       1128733534u,
       0xea5c70a1c648d87dull},
  };
  // Alone, and with the helper threads on, in a state that made the largest network first, so
  // that the clearing beside the order of joining has records to clear.
  auto reused = std::make_unique<ModelState>(kCapacity);
  for (const bool helper : {false, true}) {
    std::optional<testing::HelperThreadsForced> forced;
    if (helper) {
      forced.emplace();
      Apply(*reused, {.nodes = kCapacity, .edges = 8 * kCapacity});
      GenerateNetwork(*reused);
    }
    for (const Golden& g : table) {
      Case c = g.c;
      c.seed = 31337;
      std::unique_ptr<ModelState> fresh;
      if (!helper) fresh = Generate(c);
      if (helper) {
        Apply(*reused, c);
        GenerateNetwork(*reused);
      }
      ModelState* const s = helper ? reused.get() : fresh.get();
      const size_t n = static_cast<size_t>(c.nodes) + 1;
      const NetworkStore& st = s->store;
      uint64_t h = 14695981039346656037ull;
      h = WordHash(h, st.Successors.data(), n * sizeof(SuccessorEntry));
      h = WordHash(h, st.Layout.data(), n * sizeof(LayoutEntry));
      h = WordHash(h, st.OriginalId.data(), n * sizeof(int32_t));
      h = WordHash(h, st.PredecessorCount.data(), n * sizeof(int32_t));
      h = WordHash(h, st.SuccessorCount.data(), n * sizeof(int32_t));
      EXPECT_EQ(s->result.TrialCount, g.trials) << c.nodes;
      EXPECT_EQ(s->result.RelationCount, g.relations) << c.nodes;
      EXPECT_EQ(s->random.Seed, g.seed) << c.nodes;
      EXPECT_EQ(h, g.hash) << c.nodes << (helper ? " with helpers" : "");
    }
  }
}

}  // namespace
}  // namespace veskgen
