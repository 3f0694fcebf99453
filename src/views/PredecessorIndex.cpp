/*
 * Keeps a compact list of the relations entering each node, built by inverting the successor
 * slots. Refresh rebuilds when the stamp (store, node count, trial and relation counts, start
 * time) changes, or when a checked node's list disagrees with the network. Of then returns a slice
 * of entries_.
 */
#include "views/PredecessorIndex.h"

#include <algorithm>
#include <cstdlib>

namespace veskgen {

namespace {

int32_t NodeCount(const ModelState& s) {
  return std::clamp(s.N(), 0, s.store.Capacity());
}

}  // namespace

PredecessorIndex::Stamp PredecessorIndex::StampOf(const ModelState& s) {
  return {&s.store, NodeCount(s), s.result.TrialCount, s.result.RelationCount, s.result.StartTime};
}

void PredecessorIndex::Refresh(const ModelState& s, int32_t first, int32_t last) {
  if (builtNodes_ < 0 || !(stamp_ == StampOf(s))) {
    Build(s);
    return;
  }
  for (int32_t d = first; d <= last; ++d) {
    if (!Matches(s, d)) {
      Build(s);
      return;
    }
  }
}

std::span<const uint32_t> PredecessorIndex::Of(int32_t d) const {
  if (d < 1 || d > builtNodes_) return {};
  return {entries_.data() + start_[d], start_[d + 1] - start_[d]};
}

// A node beyond the built range counts as matching, and Of returns its list empty. The sign of the
// predecessor tally is ignored.
bool PredecessorIndex::Matches(const ModelState& s, int32_t d) const {
  if (d < 1 || d > builtNodes_) return true;
  const uint32_t first = start_[d], last = start_[d + 1];
  if (static_cast<int64_t>(last - first) !=
      std::abs(static_cast<int64_t>(s.store.PredecessorCount[d])))
    return false;
  for (uint32_t k = first; k < last; ++k) {
    const PredecessorRef ref = Decode(entries_[k]);
    const SuccessorEntry& e = s.store.Successors[ref.tail];
    if (ref.slot >= UsedSlots(e) || std::abs(e.Slot[ref.slot]) != d) return false;
  }
  return true;
}

void PredecessorIndex::Build(const ModelState& s) {
  const int32_t n = NodeCount(s);
  const auto successors = s.store.Successors;
  start_.assign(static_cast<size_t>(n) + 2, 0);
  // Counting pass, prefix sums, then a fill pass in tail and slot order so that each node's list
  // comes out sorted; during the fill start_[d] is node d's cursor and ends at its list's end.
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& e = successors[i];
    for (int32_t j = 0, used = UsedSlots(e); j < used; ++j) {
      const int32_t d = std::abs(e.Slot[j]);
      // Node d's count goes into start_[d + 1], so that after the prefix sums start_[d] is where
      // its list begins.
      if (d >= 1 && d <= n) ++start_[d + 1];
    }
  }
  for (int32_t d = 1; d <= n + 1; ++d) start_[d] += start_[d - 1];
  entries_.resize(start_[n + 1]);
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& e = successors[i];
    for (int32_t j = 0, used = UsedSlots(e); j < used; ++j) {
      const int32_t d = std::abs(e.Slot[j]);
      // The entry is tail × 16 + slot; UsedSlots keeps the slot below 16.
      if (d >= 1 && d <= n)
        entries_[start_[d]++] = static_cast<uint32_t>(i) << 4 | static_cast<uint32_t>(j);
    }
  }
  // The fill leaves start_[d] at the end of list d, which is where list d + 1 starts, so shifting
  // back restores the starts. Example: counts 2 and 1 give starts 0, 2, 3; after the fill they
  // read 2, 3, and the shift makes them 0, 2.
  for (int32_t d = n; d >= 1; --d) start_[d] = start_[d - 1];
  builtNodes_ = n;
  stamp_ = StampOf(s);
  ++builds_;
}

}  // namespace veskgen
