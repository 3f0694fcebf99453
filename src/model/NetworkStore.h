// The fixed-capacity tables of one network, reserved once at full capacity and never
// reallocated. The memory comes from the system zeroed and is committed page by page on first
// touch, so a store costs what its networks have used; the full clears and copies cover the
// entries up to the highest node count used so far, beyond which every entry is still zero.
// Node ids run 1..capacity; entry 0 of each table is a header or stays empty.
// Slots are 0-based in code: the relation in slot k (1..16) is Slot[k - 1].
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/ZeroedMemory.h"

namespace veskgen {

inline constexpr int32_t MaxNodes = 2'000'000;
inline constexpr int32_t MaxSuccessors = 16;

// +id an ordinary relation, -id a maximum-type relation; unused slots are 0.
struct SuccessorEntry {
  int32_t Count;
  int32_t Slot[MaxSuccessors];
};

// Weight[k] belongs to Slot[k] of the SuccessorEntry of the same node.
struct WeightEntry {
  int32_t Duration;
  int32_t Weight[MaxSuccessors];
};

// Entry 0: Early holds projectEnd, Late holds maxEarly.
struct PotentialEntry {
  int64_t Early;
  int64_t Late;
};

// Entry 0: (highest level, largest number of nodes on one level).
struct LayoutEntry {
  int32_t Level;
  int32_t Row;
};

// A per-node int32 scratch list; when filled by appending, entry 0 holds the length.
using WorkList = std::span<int32_t>;

class NetworkStore {
 public:
  // capacity: the largest node count this store can hold (the programs use MaxNodes).
  // Throws std::bad_alloc when the address space cannot be reserved.
  explicit NetworkStore(int32_t capacity = MaxNodes);
  NetworkStore(const NetworkStore&) = delete;
  NetworkStore& operator=(const NetworkStore&) = delete;

  int32_t Capacity() const { return capacity_; }
  // Entries in every table: capacity + 1.
  int32_t Entries() const { return capacity_ + 1; }

  // Every writer of the tables declares the node count it works on before it writes entries
  // 1..nodes (kept within the capacity). The highest count declared since the store was made
  // bounds the full clears and copies: no entry beyond it was ever written.
  void UseNodes(int32_t nodes);
  int32_t UsedNodes() const { return usedNodes_; }

  std::span<SuccessorEntry> Successors;
  std::span<WeightEntry> Weights;
  std::span<int32_t> OriginalId;
  std::span<int32_t> CurrentId;
  std::span<int32_t> PredecessorCount;
  std::span<int32_t> SuccessorCount;
  std::span<PotentialEntry> Potentials;
  std::span<LayoutEntry> Layout;

  // Working lists of the full capacity; each user says what it keeps in them.
  static constexpr int kWorkLists = 4;
  WorkList Work[kWorkLists];

 private:
  struct Table {
    size_t offset;  // in memory_
    size_t bytes;
    size_t entryBytes;
    bool largePages;  // advised already
  };
  static constexpr int kTables = 8 + kWorkLists;

  int32_t capacity_;
  int32_t usedNodes_ = 0;
  ZeroedMemory memory_;  // every table, each on a boundary of its own
  Table tables_[kTables] = {};
};

// Sets Count and all slots of every entry that a network has used to 0, which leaves the
// whole table zero.
void ClearSuccessors(NetworkStore& store);
// The same for entries 0..nodes, when no network has used more.
void ClearSuccessors(NetworkStore& store, int32_t nodes);
// Copies every Successors entry word for word into the Weights entry of the same index; the
// entries beyond the highest node count used are zero in both.
void CopySuccessorsToWeights(NetworkStore& store);

// Asks for both cache lines of a node's successor and weight records, for a pass that reaches
// them at random. Always inlined: GCC drops the calls to a function of prefetches alone when it
// splits it off.
template <bool kForWriting = false>
[[gnu::always_inline]] inline void PrefetchRecords(const NetworkStore& store, int32_t id) {
  __builtin_prefetch(&store.Successors[id], kForWriting);
  __builtin_prefetch(&store.Successors[id].Slot[MaxSuccessors - 1], kForWriting);
  __builtin_prefetch(&store.Weights[id], kForWriting);
  __builtin_prefetch(&store.Weights[id].Weight[MaxSuccessors - 1], kForWriting);
}

}  // namespace veskgen
