#include "instance/SolverInstance.h"

#include <algorithm>
#include <cstdlib>

#include "model/ModelState.h"

namespace veskgen {

SolverInstance::SolverInstance(const ModelState& state, const ResourceAssignment* resources)
    : store_(state.store),
      resources_(resources),
      // Never beyond the store: a test store smaller than its network must not be overrun.
      n_(std::min(state.N(), state.store.Capacity())),
      k_(resources != nullptr ? resources->resources : 0) {}

int64_t SolverInstance::Pairs() const {
  int64_t pairs = 0;
  SolverArc arcs[MaxSuccessors];
  for (int32_t j = 1; j <= n_; ++j) pairs += Successors(j, arcs);
  return pairs;
}

}  // namespace veskgen
