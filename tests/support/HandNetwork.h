// Small networks built by hand in a ModelState, for tests that need an exact shape.
// Ids start as the identity (no renumbering); relations keep the degree tallies and the
// relation count the generator would leave.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "model/ModelState.h"

namespace veskgen::testing {

inline void StartNetwork(ModelState& s, int32_t n) {
  ClearSuccessors(s.store);
  s.settings.NumberOfNodes = n;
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

}  // namespace veskgen::testing
