// A network built by hand for view tests: nodes placed by level and row, relations with
// weights, potentials set node by node. No generator involved, so every case is explicit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/ModelState.h"
#include "model/NodeNames.h"

namespace veskgen::testing {

struct PlacedNetwork {
  explicit PlacedNetwork(int32_t n) : s(n) {
    s.store.UseNodes(n);
    s.settings.NumberOfNodes = n;
    s.settings.RangeOfWeight = 100;
    s.result.TrialCount = 1;
    s.result.NodeCount = n;
    s.result.NameWidth = NameWidthFor(n);
  }

  // Places node v; entry 0 of Layout grows to cover it (rows counted as the largest row).
  PlacedNetwork& Place(int32_t v, int32_t level, int32_t row) {
    s.store.Layout[v] = {level, row};
    s.store.Layout[0].Level = std::max(s.store.Layout[0].Level, level);
    s.store.Layout[0].Row = std::max(s.store.Layout[0].Row, row);
    return *this;
  }
  // A relation u -> v; maximumType stores the slot negative.
  PlacedNetwork& Relate(int32_t u, int32_t v, int32_t w, bool maximumType = false) {
    SuccessorEntry& e = s.store.Successors[u];
    s.store.Weights[u].Weight[e.Count] = w;
    e.Slot[e.Count++] = maximumType ? -v : v;
    return *this;
  }
  PlacedNetwork& Times(int32_t v, int64_t early, int64_t late) {
    s.store.Potentials[v] = {early, late};
    return *this;
  }
  // Potentials count as present once maxEarly > 0.
  PlacedNetwork& Finish(int64_t maxEarly, int64_t projectEnd) {
    s.SetMaxEarly(maxEarly);
    s.SetProjectEnd(projectEnd);
    return *this;
  }

  ModelState s;
};

}  // namespace veskgen::testing
