// A request to stop reading and writing files, made from a signal handler. Readers and
// writers test it between blocks and when a blocking call returns early, and then give up
// their file with FileInterrupted. Process-wide, because a signal handler reaches nothing
// else; the desktop program never sets it.
#pragma once

namespace veskgen {

// Async-signal-safe.
void RequestFileStop() noexcept;
bool FileStopRequested() noexcept;
// For tests that request a stop and go on.
void ClearFileStop() noexcept;

}  // namespace veskgen
