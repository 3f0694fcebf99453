// Small networks built by hand for tests: relations, weights, tallies and potentials set
// directly in a ModelState, so a case shows exactly the structure it is about.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "model/ModelState.h"

namespace veskgen::testing {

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
  s.settings.NumberOfNodes = n;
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
