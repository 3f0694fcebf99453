// Small networks built by hand in a ModelState, for tests that need an exact shape: either
// relation by relation (StartNetwork, AddRelation) or from a list (BuildHandNetwork).
// Ids start as the identity (no renumbering); relations keep the degree tallies and the
// relation count the generator would leave.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "model/ModelState.h"

namespace veskgen::testing {

inline void StartNetwork(ModelState& s, int32_t n) {
  ClearSuccessors(s.store);
  s.store.UseNodes(n);
  s.settings.NumberOfNodes = n;
  s.result.NodeCount = n;
  s.settings.NumberOfEdges = 0;
  s.result.TrialCount = 1;
  for (int32_t i = 0; i <= n; ++i) {
    s.store.OriginalId[i] = i;
    s.store.PredecessorCount[i] = 0;
    s.store.SuccessorCount[i] = 0;
    s.store.Weights[i].Duration = 0;
    s.store.Layout[i] = {0, 0};
  }
}

// One step of the signed tally: + when at least one relation is ordinary.
inline void Tally(int32_t& tally, bool maximumType) {
  if (!maximumType) {
    tally = tally < 0 ? 1 - tally : tally + 1;
  } else {
    tally = tally <= 0 ? tally - 1 : tally + 1;
  }
}

// Appends from -> to (maximum-type when asked) with its weight; returns the slot index.
inline int32_t AddRelation(ModelState& s, int32_t from, int32_t to, int32_t weight = 0,
                           bool maximumType = false) {
  SuccessorEntry& e = s.store.Successors[from];
  const int32_t k = e.Count++;
  e.Slot[k] = maximumType ? -to : to;
  s.store.Weights[from].Weight[k] = weight;
  Tally(s.store.SuccessorCount[from], maximumType);
  Tally(s.store.PredecessorCount[to], maximumType);
  ++s.settings.NumberOfEdges;
  s.result.RelationCount = s.settings.NumberOfEdges;
  return k;
}

struct HandRelation {
  int32_t from, to, weight;
  bool maximumType = false;
};

struct HandPotential {
  int64_t early, late;
};

// Clears the store's first n nodes, adds the relations in order and sets the signed tallies
// as the generator leaves them. Marks a finished generation so that TableAvailable holds.
inline void BuildHandNetwork(ModelState& s, int32_t n,
                             std::initializer_list<HandRelation> relations) {
  ClearSuccessors(s.store);
  s.store.UseNodes(n);
  s.settings.NumberOfNodes = n;
  s.result.NodeCount = n;
  s.settings.NumberOfEdges = static_cast<int32_t>(relations.size());
  for (int32_t u = 0; u <= n; ++u) {
    s.store.Weights[u] = WeightEntry{};
    s.store.Potentials[u] = PotentialEntry{};
    s.store.OriginalId[u] = u;
  }
  for (const HandRelation& r : relations) {
    SuccessorEntry& succ = s.store.Successors[r.from];
    s.store.Weights[r.from].Weight[succ.Count] = r.weight;
    succ.Slot[succ.Count++] = r.maximumType ? -r.to : r.to;
  }
  // magnitude: the number of relations; sign: + when one of them is ordinary
  for (int32_t u = 1; u <= n; ++u) {
    int32_t in = 0, out = 0;
    bool inOrdinary = false, outOrdinary = false;
    for (int32_t t = 1; t <= n; ++t) {
      const SuccessorEntry& succ = s.store.Successors[t];
      for (int32_t k = 0; k < succ.Count; ++k) {
        const bool ordinary = succ.Slot[k] > 0;
        if (t == u) {
          ++out;
          outOrdinary |= ordinary;
        }
        if (std::abs(succ.Slot[k]) == u) {
          ++in;
          inOrdinary |= ordinary;
        }
      }
    }
    s.store.PredecessorCount[u] = inOrdinary ? in : -in;
    s.store.SuccessorCount[u] = outOrdinary ? out : -out;
  }
  s.result.TrialCount = static_cast<int32_t>(relations.size()) + 1;
  s.result.RelationCount = static_cast<int32_t>(relations.size());
  s.result.NameWidth = 3;
  s.flags = RunFlags{};
  s.flags.generationStarted = true;
  s.flags.generationFinished = true;
}

// Potentials of nodes 1.. in order; maxEarly and projectEnd as given.
inline void SetPotentials(ModelState& s, std::initializer_list<HandPotential> nodes,
                          int64_t maxEarly, int64_t projectEnd) {
  int32_t u = 1;
  for (const HandPotential& p : nodes) s.store.Potentials[u++] = {p.early, p.late};
  s.SetMaxEarly(maxEarly);
  s.SetProjectEnd(projectEnd);
}

}  // namespace veskgen::testing
