// The fixed-capacity tables of one network, created once and never reallocated.
// Node ids run 1..capacity; entry 0 of each table is a header or stays empty.
// Slots are 0-based in code: the relation in slot k (1..16) is Slot[k - 1].
#pragma once

#include <cstdint>
#include <memory>
#include <span>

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
  explicit NetworkStore(int32_t capacity = MaxNodes);
  NetworkStore(const NetworkStore&) = delete;
  NetworkStore& operator=(const NetworkStore&) = delete;

  int32_t Capacity() const { return capacity_; }
  // Entries in every table: capacity + 1.
  int32_t Entries() const { return capacity_ + 1; }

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
  int32_t capacity_;
  std::unique_ptr<SuccessorEntry[]> successors_;
  std::unique_ptr<WeightEntry[]> weights_;
  std::unique_ptr<int32_t[]> ids_;  // OriginalId, CurrentId, tallies and work lists
  std::unique_ptr<PotentialEntry[]> potentials_;
  std::unique_ptr<LayoutEntry[]> layout_;
};

// Sets Count and all slots of every entry to 0.
void ClearSuccessors(NetworkStore& store);
// Copies every Successors entry word for word into the Weights entry of the same index.
void CopySuccessorsToWeights(NetworkStore& store);

}  // namespace veskgen
