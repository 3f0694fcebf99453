// The networks the benchmarks run on, built directly in the store (no generator), so that a
// figure measures one stage alone. Each builder draws from its own fixed seed: the same call
// gives the same network in every benchmark and every run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "model/ModelState.h"
#include "model/NodeNames.h"
#include "model/RandomSource.h"

namespace veskgen::bench {

struct ForwardNetworkShape {
  int32_t perNode = 5;           // relations of every node but the last
  bool durations = false;        // a duration in 0..100 drawn for each node before its relations
  int32_t maximumWeights = 101;  // a maximum-type relation weighs -(0..maximumWeights - 1)
};

// n nodes, each related to nodes among the next 1,000 (one relation in a hundred of maximum
// type, the others weighing 0..100), and potentials settled by one sweep forward and one
// back; counted as a finished generation of n * perNode relations with names of width 5.
// Every builder sets the counts of the network on show, which is what the core reads.
inline std::unique_ptr<ModelState> ForwardNetwork(int32_t n, ForwardNetworkShape shape = {}) {
  auto s = std::make_unique<ModelState>(n);
  s->settings.NumberOfNodes = n;
  s->settings.NumberOfEdges = n * shape.perNode;
  s->settings.RangeOfWeight = 100;
  s->random.Seed = 1;
  NetworkStore& store = s->store;
  for (int32_t u = 1; u < n; ++u) {
    SuccessorEntry& succ = store.Successors[u];
    if (shape.durations) store.Weights[u].Duration = s->random.NextInt(101);
    for (int32_t k = 0; k < shape.perNode; ++k) {
      const int32_t v = u + 1 + s->random.NextInt(std::min(n - u, 1'000));
      const bool maximum = s->random.NextInt(100) == 0;
      succ.Slot[succ.Count] = maximum ? -v : v;
      store.Weights[u].Weight[succ.Count] =
          maximum ? -s->random.NextInt(shape.maximumWeights) : s->random.NextInt(101);
      ++succ.Count;
      ++store.SuccessorCount[u];
      ++store.PredecessorCount[v];
    }
  }
  // Forward relations only: one sweep in id order settles the early potentials, one back the late.
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& succ = store.Successors[u];
    for (int32_t k = 0; k < succ.Count; ++k) {
      const int32_t v = std::abs(succ.Slot[k]);
      store.Potentials[v].Early = std::max(store.Potentials[v].Early,
                                           store.Potentials[u].Early + store.Weights[u].Weight[k]);
    }
  }
  int64_t maxEarly = 0;
  for (int32_t u = 1; u <= n; ++u) maxEarly = std::max(maxEarly, store.Potentials[u].Early);
  for (int32_t u = n; u >= 1; --u) {
    int64_t late = maxEarly;
    const SuccessorEntry& succ = store.Successors[u];
    for (int32_t k = 0; k < succ.Count; ++k)
      late = std::min(late,
                      store.Potentials[std::abs(succ.Slot[k])].Late - store.Weights[u].Weight[k]);
    store.Potentials[u].Late = late;
  }
  s->SetMaxEarly(maxEarly);
  s->SetProjectEnd(maxEarly);
  s->result.TrialCount = n * shape.perNode;
  s->result.NodeCount = n;
  s->result.RelationCount = n * shape.perNode;
  s->result.NameWidth = 5;
  s->flags.generationStarted = s->flags.generationFinished = true;
  return s;
}

// rowsPerLevel nodes a level; each node relates to three nodes of the next level, with every
// class represented: the first row is critical, the rest have slack.
inline std::unique_ptr<ModelState> LevelledNetwork(int32_t n, int32_t rowsPerLevel) {
  auto s = std::make_unique<ModelState>(n);
  s->settings.NumberOfNodes = n;
  s->settings.RangeOfWeight = 100;
  s->result.TrialCount = 1;
  s->result.NodeCount = n;
  s->result.NameWidth = NameWidthFor(n);
  NetworkStore& store = s->store;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t level = (v - 1) / rowsPerLevel;
    const int32_t row = (v - 1) % rowsPerLevel + 1;
    store.Layout[v] = {level, row};
    store.Potentials[v] = {int64_t{level} * 10, int64_t{level} * 10 + (row == 1 ? 0 : row % 7)};
    store.Weights[v].Duration = 10;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t target = v + rowsPerLevel + k - 1;
      if (target < 1 || target > n || target == v) continue;
      SuccessorEntry& e = store.Successors[v];
      store.Weights[v].Weight[e.Count] = k == 2 ? -150 : 10 - k;
      e.Slot[e.Count++] = k == 2 ? -target : target;
      ++s->result.RelationCount;
    }
  }
  const int32_t levels = (n - 1) / rowsPerLevel;
  store.Layout[0] = {levels, rowsPerLevel};
  s->SetMaxEarly(int64_t{levels} * 10 + 10);
  s->SetProjectEnd(int64_t{levels} * 10 + 10);
  return s;
}

// nodes nodes of perNode relations to any node (one in a hundred of maximum type), durations
// and weights in 0..100, and made-up potentials that rise with the ids; for the writers,
// which read every field but check none.
inline void FillNetwork(ModelState& s, int32_t nodes, int32_t perNode) {
  s.settings.NumberOfNodes = nodes;
  s.settings.NumberOfEdges = nodes * perNode;
  s.settings.RangeOfWeight = 100;
  s.result.TrialCount = s.settings.NumberOfEdges;
  s.result.NodeCount = nodes;
  s.result.RelationCount = s.settings.NumberOfEdges;
  s.result.NameWidth = NameWidthFor(nodes);
  s.flags.generationStarted = s.flags.generationFinished = true;
  RandomSource random;
  random.Seed = 12345;
  int64_t early = 0;
  for (int32_t i = 1; i <= nodes; ++i) {
    SuccessorEntry& e = s.store.Successors[i];
    WeightEntry& w = s.store.Weights[i];
    w.Duration = random.NextInt(101);
    e.Count = perNode;
    for (int32_t k = 0; k < perNode; ++k) {
      const int32_t to = 1 + random.NextInt(nodes);
      const bool negative = random.NextInt(100) == 0;
      e.Slot[k] = negative ? -to : to;
      w.Weight[k] = negative ? -random.NextInt(101) : random.NextInt(101);
    }
    early += random.NextInt(3);
    s.store.Potentials[i] = {early, early + random.NextInt(50)};
  }
  s.SetMaxEarly(early);
  s.SetProjectEnd(early);
}

}  // namespace veskgen::bench
