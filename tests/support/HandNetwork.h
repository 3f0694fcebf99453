// Small networks built by hand for view and command tests: relations are appended slot by slot,
// the degree tallies follow the store's sign rule, and the run flags say a finished network is
// on show.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/ModelState.h"

namespace veskgen::testing {

// A network of n nodes (names of 3 letters) in a store of the given capacity.
inline void MakeNetwork(ModelState& s, int32_t n) {
  ClearSuccessors(s.store);
  s.settings.NumberOfNodes = n;
  s.settings.NumberOfEdges = 0;
  s.result.TrialCount = 1;
  s.result.NameWidth = 3;
  s.flags.generationStarted = true;
  s.flags.generationFinished = true;
  s.flags.potentialsStarted = true;
}

// Appends relation u -> v (maximum-type when maximum is set) with weight w.
inline void AddRelation(ModelState& s, int32_t u, int32_t v, int32_t w, bool maximum = false) {
  SuccessorEntry& e = s.store.Successors[u];
  s.store.Weights[u].Weight[e.Count] = w;
  e.Slot[e.Count++] = maximum ? -v : v;
  ++s.settings.NumberOfEdges;
}

// Recomputes PredecessorCount and SuccessorCount from the relations: magnitude the number of
// relations, negative when all of them are maximum-type.
inline void FinishTallies(ModelState& s) {
  const int32_t n = s.settings.NumberOfNodes;
  for (int32_t i = 0; i <= n; ++i) s.store.PredecessorCount[i] = s.store.SuccessorCount[i] = 0;
  auto add = [](int32_t& tally, std::vector<bool>::reference ordinary, bool isOrdinary) {
    tally = std::abs(tally) + 1;
    if (isOrdinary) ordinary = true;
  };
  std::vector<bool> ordinaryIn(n + 1), ordinaryOut(n + 1);
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = s.store.Successors[u];
    for (int32_t j = 0; j < e.Count; ++j) {
      const int32_t v = std::abs(e.Slot[j]);
      add(s.store.SuccessorCount[u], ordinaryOut[u], e.Slot[j] > 0);
      add(s.store.PredecessorCount[v], ordinaryIn[v], e.Slot[j] > 0);
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    if (!ordinaryIn[i]) s.store.PredecessorCount[i] = -s.store.PredecessorCount[i];
    if (!ordinaryOut[i]) s.store.SuccessorCount[i] = -s.store.SuccessorCount[i];
  }
}

// Sets Early and Late of node v.
inline void SetPotentials(ModelState& s, int32_t v, int64_t early, int64_t late) {
  s.store.Potentials[v] = {early, late};
}

}  // namespace veskgen::testing
