// The temporary files of the writers at work, process-wide, so that a signal handler can
// remove them before the process ends. Fixed slots of fixed size, preallocated: claiming
// and releasing are lock-free and thread-safe, and RemoveTemporaryFiles is
// async-signal-safe (atomic loads, a copy on the stack, unlink). A path is removed only if
// its slot did not change while the handler copied it.
#pragma once

#include <cstddef>
#include <string_view>

namespace veskgen {

inline constexpr int kTemporaryFileSlots = 256;
inline constexpr size_t kTemporaryPathRoom = 4096;  // bytes of a path, its end included

// A free slot holding path, or -1 when every slot is taken or path does not fit. An empty path
// stands for a file without a name: counted, nothing to remove.
int RegisterTemporaryFile(std::string_view path) noexcept;
// The slot's file is gone or has become the target: forget it.
void UnregisterTemporaryFile(int slot) noexcept;
// Unlinks every registered file. Async-signal-safe; thread-safe.
void RemoveTemporaryFiles() noexcept;
// How many are registered now.
int RegisteredTemporaryFiles() noexcept;

}  // namespace veskgen
