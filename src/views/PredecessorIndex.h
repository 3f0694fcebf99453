// The relations entering each node, listed by tail id and then slot order, so that the
// predecessor view can show the predecessors of its visible rows without scanning the network.
// Built by one pass over all relations; the store tables must outlive the index. Before use a
// node's list is checked against the network (its size against the node's predecessor tally,
// every entry against its slot); any mismatch rebuilds the whole index, so what it returns is
// always what a full scan in tail and slot order would give.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/ModelState.h"

namespace veskgen {

// One relation entering a node: the tail and the 0-based slot of the tail that holds it.
struct PredecessorRef {
  int32_t tail;
  int32_t slot;
};

class PredecessorIndex {
 public:
  // Makes the lists of nodes first..last match the network, with at most one full build.
  void Refresh(const ModelState& s, int32_t first, int32_t last);
  // The relations entering node d as of the last Refresh that covered d; empty out of range.
  std::span<const uint32_t> Of(int32_t d) const;
  static PredecessorRef Decode(uint32_t entry) {
    return {static_cast<int32_t>(entry >> 4), static_cast<int32_t>(entry & 15u)};
  }

  // Forgets the index; the next lookup rebuilds it.
  void Invalidate() { builtNodes_ = -1; }
  // Number of full builds so far (for benchmarks and tests).
  int64_t Builds() const { return builds_; }

 private:
  struct Stamp {
    const NetworkStore* store = nullptr;
    int32_t nodes = -1;
    int32_t trials = 0;
    int32_t relations = 0;
    double startTime = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  static Stamp StampOf(const ModelState& s);
  bool Matches(const ModelState& s, int32_t d) const;
  void Build(const ModelState& s);

  Stamp stamp_;
  int32_t builtNodes_ = -1;
  int64_t builds_ = 0;
  std::vector<uint32_t> start_;    // entries of node d: [start_[d], start_[d + 1])
  std::vector<uint32_t> entries_;  // tail * 16 + slot
};

// Slots in use of a node: its Count, kept within the 16 slots.
inline int32_t UsedSlots(const SuccessorEntry& e) {
  return e.Count < 0 ? 0 : (e.Count > MaxSuccessors ? MaxSuccessors : e.Count);
}

}  // namespace veskgen
