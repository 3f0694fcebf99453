/*
 * Lays out all tables of one store back to back in a single zeroed reservation and points the
 * public spans at their offsets. Each table is aligned to a small page, or to a large page when it
 * is at least that big. UseNodes only ever raises the recorded node count. Once the used part of a
 * table crosses a threshold, UseNodes advises large pages for that whole table, once. The clear
 * and copy helpers touch entries 0..UsedNodes only, since every entry beyond stays zero.
 */
#include "model/NetworkStore.h"

#include <algorithm>
#include <cstring>

namespace veskgen {

namespace {

constexpr size_t kPage = 4096;
// A table asks for large pages once a network uses this much of it; below, a few small pages
// cost less than one large one, and a small network keeps its memory small.
constexpr size_t kLargePagesFrom = kLargePage / 8;

// A multiple of to at or above value, e.g. RoundUp(5000, 4096) = 8192; to must not be zero.
size_t RoundUp(size_t value, size_t to) {
  return (value + to - 1) / to * to;
}

}  // namespace

// A capacity below 1 becomes 1, so every table has at least entry 0 and one node entry.
NetworkStore::NetworkStore(int32_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {
  // One more than the capacity, because node ids start at 1 and entry 0 is a header.
  const size_t n = static_cast<size_t>(capacity_) + 1;
  // The order must match the table indices used below: 0..3 are the record tables, 4..11 the eight
  // int32 lists.
  const size_t entryBytes[kTables] = {sizeof(SuccessorEntry),
                                      sizeof(WeightEntry),
                                      sizeof(PotentialEntry),
                                      sizeof(LayoutEntry),
                                      4,
                                      4,
                                      4,
                                      4,
                                      4,
                                      4,
                                      4,
                                      4};
  size_t total = 0;
  for (int i = 0; i < kTables; ++i) {
    const size_t bytes = n * entryBytes[i];
    // Large tables start on a large page, so that large pages can back them whole.
    total = RoundUp(total, bytes >= kLargePage ? kLargePage : kPage);
    // largePages starts false: no advice has been given for this table yet.
    tables_[i] = {total, bytes, entryBytes[i], false};
    total += bytes;
  }
  memory_ = ZeroedMemory(total);
  std::byte* const base = memory_.data();
  const auto at = [&](int i) { return base + tables_[i].offset; };

  Successors = {reinterpret_cast<SuccessorEntry*>(at(0)), n};
  Weights = {reinterpret_cast<WeightEntry*>(at(1)), n};
  Potentials = {reinterpret_cast<PotentialEntry*>(at(2)), n};
  Layout = {reinterpret_cast<LayoutEntry*>(at(3)), n};
  // This order maps the lists onto tables 4..11. Changing it without changing entryBytes would
  // point a span at another table's memory.
  std::span<int32_t>* const lists[] = {&OriginalId, &CurrentId, &PredecessorCount, &SuccessorCount,
                                       &Work[0],    &Work[1],   &Work[2],          &Work[3]};
  for (int i = 0; i < 8; ++i) *lists[i] = {reinterpret_cast<int32_t*>(at(4 + i)), n};
}

void NetworkStore::UseNodes(int32_t nodes) {
  // Clamping and then only growing means a smaller later count keeps the earlier maximum, so the
  // full clears still reach every written entry.
  nodes = std::clamp(nodes, 0, capacity_);
  if (nodes <= usedNodes_) return;
  usedNodes_ = nodes;
  for (Table& table : tables_) {
    // A table qualifies once its used bytes, (nodes + 1) * entryBytes, reach kLargePagesFrom. A
    // 4-byte list therefore needs seventeen times the node count of the 68-byte successor table.
    if (table.largePages || (static_cast<size_t>(nodes) + 1) * table.entryBytes < kLargePagesFrom)
      continue;
    table.largePages = true;
    // The advice spans the whole table, not only its used part, and the flag keeps it from being
    // repeated.
    memory_.AdviseLargePages(table.offset, table.offset + table.bytes);
  }
}

void ClearSuccessors(NetworkStore& store) {
  ClearSuccessors(store, store.UsedNodes());
}

void ClearSuccessors(NetworkStore& store, int32_t nodes) {
  // Entries 0..nodes, the header included.
  const size_t entries = static_cast<size_t>(nodes) + 1;
  std::memset(store.Successors.data(), 0, entries * sizeof(SuccessorEntry));
}

void CopySuccessorsToWeights(NetworkStore& store) {
  // Both records are seventeen int32 words, so Count lands in Duration and Slot[k] in Weight[k].
  static_assert(sizeof(SuccessorEntry) == sizeof(WeightEntry));
  const size_t entries = static_cast<size_t>(store.UsedNodes()) + 1;
  std::memcpy(store.Weights.data(), store.Successors.data(), entries * sizeof(SuccessorEntry));
}

}  // namespace veskgen
