/*
 * Keeps a fixed array of slots, each holding a state word and a path of atomic chars, so a signal
 * handler can read registered paths without locks or allocation. Registering claims a free slot by
 * compare-exchange, stores the path byte by byte, then publishes the slot as live. Unregistering
 * raises the generation and frees the slot. Removal copies each live path and unlinks it only if
 * the state word is unchanged after the copy.
 */
#include "files/TemporaryFiles.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace veskgen {

namespace {

// state: generation << 2 | status. The generation grows at every release, so a handler that
// saw the same word before and after copying the path copied one path whole.
constexpr uint64_t kFree = 0;
constexpr uint64_t kClaimed = 1;
constexpr uint64_t kLive = 2;
constexpr uint64_t kStatusMask = 3;

struct Slot {
  std::atomic<uint64_t> state{kFree};
  std::array<std::atomic<char>, kTemporaryPathRoom> path{};
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "read from signal handlers");
static_assert(std::atomic<char>::is_always_lock_free, "read from signal handlers");

std::array<Slot, kTemporaryFileSlots> slots;

}  // namespace

int RegisterTemporaryFile(std::string_view path) noexcept {
  if (path.size() + 1 > kTemporaryPathRoom) return -1;
  for (int k = 0; k < kTemporaryFileSlots; ++k) {
    Slot& slot = slots[static_cast<size_t>(k)];
    uint64_t word = slot.state.load(std::memory_order_relaxed);
    if ((word & kStatusMask) != kFree) continue;
    // The compare-exchange lets only one of two racing threads claim the slot. The loser moves on
    // to the next slot rather than retrying this one.
    if (!slot.state.compare_exchange_strong(word, word | kClaimed, std::memory_order_acquire))
      continue;
    // Orders the claim before the path's bytes for a handler that copies them meanwhile.
    std::atomic_thread_fence(std::memory_order_release);
    for (size_t i = 0; i < path.size(); ++i) slot.path[i].store(path[i], std::memory_order_relaxed);
    slot.path[path.size()].store('\0', std::memory_order_relaxed);
    // The generation is kept and the status becomes live. The release store means a reader that
    // acquires the live word also sees the path bytes.
    slot.state.store((word & ~kStatusMask) | kLive, std::memory_order_release);
    return k;
  }
  return -1;
}

void UnregisterTemporaryFile(int slot) noexcept {
  if (slot < 0 || slot >= kTemporaryFileSlots) return;
  std::atomic<uint64_t>& state = slots[static_cast<size_t>(slot)].state;
  const uint64_t word = state.load(std::memory_order_relaxed);
  // Adding one to the generation makes a handler still copying this slot see a changed word and
  // skip the unlink.
  state.store(((word >> 2) + 1) << 2 | kFree, std::memory_order_release);
}

void RemoveTemporaryFiles() noexcept {
  char path[kTemporaryPathRoom];
  for (Slot& slot : slots) {
    const uint64_t before = slot.state.load(std::memory_order_acquire);
    if ((before & kStatusMask) != kLive) continue;
    size_t i = 0;
    // The copy stops at kTemporaryPathRoom - 1 bytes, so the stack copy always ends in a NUL.
    for (; i + 1 < kTemporaryPathRoom; ++i) {
      path[i] = slot.path[i].load(std::memory_order_relaxed);
      if (path[i] == '\0') break;
    }
    path[i] = '\0';
    std::atomic_thread_fence(std::memory_order_acquire);
    // An empty path, a file without a name, is skipped.
    if (slot.state.load(std::memory_order_relaxed) == before && path[0] != '\0') ::unlink(path);
  }
}

int RegisteredTemporaryFiles() noexcept {
  int live = 0;
  for (const Slot& slot : slots) {
    // Live slots with empty paths are counted too.
    if ((slot.state.load(std::memory_order_acquire) & kStatusMask) == kLive) ++live;
  }
  return live;
}

}  // namespace veskgen
