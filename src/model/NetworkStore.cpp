#include "model/NetworkStore.h"

#include <cstring>

namespace veskgen {

NetworkStore::NetworkStore(int32_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {
  const size_t n = static_cast<size_t>(capacity_) + 1;
  // Value-initialised so that every table starts at zero, as the program expects.
  successors_ = std::make_unique<SuccessorEntry[]>(n);
  weights_ = std::make_unique<WeightEntry[]>(n);
  constexpr int kIdTables = 4 + kWorkLists;
  ids_ = std::make_unique<int32_t[]>(n * kIdTables);
  potentials_ = std::make_unique<PotentialEntry[]>(n);
  layout_ = std::make_unique<LayoutEntry[]>(n);

  Successors = {successors_.get(), n};
  Weights = {weights_.get(), n};
  OriginalId = {ids_.get(), n};
  CurrentId = {ids_.get() + n, n};
  PredecessorCount = {ids_.get() + 2 * n, n};
  SuccessorCount = {ids_.get() + 3 * n, n};
  for (int i = 0; i < kWorkLists; ++i) Work[i] = {ids_.get() + (4 + i) * n, n};
  Potentials = {potentials_.get(), n};
  Layout = {layout_.get(), n};
}

void ClearSuccessors(NetworkStore& store) {
  std::memset(store.Successors.data(), 0, store.Successors.size_bytes());
}

void CopySuccessorsToWeights(NetworkStore& store) {
  static_assert(sizeof(SuccessorEntry) == sizeof(WeightEntry));
  std::memcpy(store.Weights.data(), store.Successors.data(), store.Successors.size_bytes());
}

}  // namespace veskgen
