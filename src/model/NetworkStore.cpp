#include "model/NetworkStore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace veskgen {

namespace {

// Tables of at least this size start on a boundary of it, so that large pages can back them.
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kPage = 4096;
// From this node count on the tables ask for large pages: the passes over a large network read
// its tables at random, and small pages would cost a translation miss on nearly every read. A
// small network keeps small pages, so that it commits only the few it touches.
constexpr int32_t kLargePagesFrom = 1 << 16;

size_t RoundUp(size_t value, size_t to) {
  return (value + to - 1) / to * to;
}

size_t Alignment(size_t bytes) {
  return bytes >= kLargePage ? kLargePage : kPage;
}

}  // namespace

NetworkStore::NetworkStore(int32_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {
  const size_t n = static_cast<size_t>(capacity_) + 1;
  constexpr int kIdTables = 4 + kWorkLists;
  const size_t sizes[] = {n * sizeof(SuccessorEntry), n * sizeof(WeightEntry),
                          n * sizeof(PotentialEntry), n * sizeof(LayoutEntry)};
  const size_t idBytes = n * sizeof(int32_t);

  size_t offsets[4 + kIdTables];
  size_t total = 0;
  for (int i = 0; i < 4 + kIdTables; ++i) {
    const size_t bytes = i < 4 ? sizes[i] : idBytes;
    total = RoundUp(total, Alignment(bytes));
    offsets[i] = total;
    total += bytes;
  }
  // Reserved, not committed: pages come zeroed on first touch. The extra large page lets the
  // tables start on a large-page boundary.
  bytes_ = RoundUp(total, kPage) + kLargePage;
  void* reserved = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) throw std::bad_alloc();
  memory_ = static_cast<std::byte*>(reserved);
  std::byte* base =
      memory_ + (kLargePage - reinterpret_cast<uintptr_t>(memory_) % kLargePage) % kLargePage;

  Successors = {reinterpret_cast<SuccessorEntry*>(base + offsets[0]), n};
  Weights = {reinterpret_cast<WeightEntry*>(base + offsets[1]), n};
  Potentials = {reinterpret_cast<PotentialEntry*>(base + offsets[2]), n};
  Layout = {reinterpret_cast<LayoutEntry*>(base + offsets[3]), n};
  std::span<int32_t>* const idTables[kIdTables] = {&OriginalId,     &CurrentId, &PredecessorCount,
                                                   &SuccessorCount, &Work[0],   &Work[1],
                                                   &Work[2],        &Work[3]};
  for (int i = 0; i < kIdTables; ++i)
    *idTables[i] = {reinterpret_cast<int32_t*>(base + offsets[4 + i]), n};
}

NetworkStore::~NetworkStore() {
  ::munmap(memory_, bytes_);
}

void NetworkStore::UseNodes(int32_t nodes) {
  nodes = std::clamp(nodes, 0, capacity_);
  if (nodes <= usedNodes_) return;
  usedNodes_ = nodes;
  if (!largePages_ && nodes >= kLargePagesFrom) {
    largePages_ = true;
    // Advice only: without large pages the tables work as before.
    ::madvise(memory_, bytes_, MADV_HUGEPAGE);
  }
}

void ClearSuccessors(NetworkStore& store) {
  const size_t entries = static_cast<size_t>(store.UsedNodes()) + 1;
  std::memset(store.Successors.data(), 0, entries * sizeof(SuccessorEntry));
}

void CopySuccessorsToWeights(NetworkStore& store) {
  static_assert(sizeof(SuccessorEntry) == sizeof(WeightEntry));
  const size_t entries = static_cast<size_t>(store.UsedNodes()) + 1;
  std::memcpy(store.Weights.data(), store.Successors.data(), entries * sizeof(SuccessorEntry));
}

}  // namespace veskgen
