// What must hold after any outside input has been applied: every setting inside its range,
// the distribution parameters in 0..100, no dictionary entry empty or holding a TAB or ";". A
// breach aborts, which the fuzzer reports as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "distributions/WeightDistribution.h"
#include "files/ProjectDictionary.h"
#include "model/ModelState.h"

namespace veskgen::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The state one fuzz target keeps across inputs, put back to the start-up state before each.
// The distribution tables are rebuilt only when the last input changed them (rebuilding them
// is most of the cost of a run).
struct Session {
  Session() { InitWeightDistribution(state.distribution); }
  void StartFresh() {
    ResetToDefaults(state);
    const WeightDistribution& d = state.distribution;
    if (d.Kind != DistributionKind::Constant || d.P1 != 50 || d.P2 != 50)
      InitWeightDistribution(state.distribution);
    ResetProjectDictionary(dictionary);
  }
  ModelState state{100};
  ProjectDictionary dictionary;
};

inline bool Within(int32_t value, SettingRange range) {
  return value >= range.lowest && value <= range.highest;
}

inline void CheckState(const ModelState& s, const ProjectDictionary& dictionary) {
  using GS = GeneratorSettings;
  const GeneratorSettings& g = s.settings;
  Require(Within(g.NumberOfNodes, GS::NodesRange), "NumberOfNodes");
  Require(Within(g.NumberOfEdges, GS::EdgesRange), "NumberOfEdges");
  Require(Within(g.RateOfNegative, GS::RateOfNegativeRange), "RateOfNegative");
  Require(Within(g.RangeOfWeight, GS::RangeOfWeightRange), "RangeOfWeight");
  Require(Within(g.Tightening, GS::TighteningRange), "Tightening");
  Require(Within(g.Trunk, GS::TrunkRange), "Trunk");
  Require(Within(g.CutUp, GS::CutUpRange), "CutUp");
  Require(Within(g.NoMix, GS::NoMixRange), "NoMix");
  Require(s.distribution.P1 >= 0 && s.distribution.P1 <= 100, "P1");
  Require(s.distribution.P2 >= 0 && s.distribution.P2 <= 100, "P2");
  for (const std::string& entry : dictionary.entries) {
    Require(!entry.empty(), "dictionary entry");
    Require(entry.find_first_of("\t;") == std::string::npos, "dictionary entry column breaker");
  }
}

}  // namespace veskgen::fuzz
