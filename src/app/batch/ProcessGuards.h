// What veskgen-batch sets up before anything else, so that every fault ends in a message and
// an exit code rather than a silent death or a damaged file.
// SIGINT, SIGTERM and SIGHUP stop a run: the first one is noted (StopSignal) and asks file
// work to stop (FileStop.h), and the tool ends on its own once the running stage gives up;
// a second one removes the temporary files of the writers and ends the process by that
// signal at once, with one line naming what it leaves unwritten. The same signal sent again
// by the same process within half a second is the first one delivered twice (timeout -s TERM
// signals the tool and then its process group), not a second stop. A SIGHUP or SIGINT ignored
// from the start (nohup, a background job) stays ignored. SIGPIPE and SIGXFSZ are
// ignored, so a write to a closed pipe or beyond the file size limit fails with an error that is
// reported.
#pragma once

#include <string_view>

namespace veskgen::batch {

void InstallSignalHandlers();
// What a second stop signal leaves unwritten, for the line it prints (the outputs of the
// network in the making and the count of those to follow).
void SetSecondStopReport(std::string_view text);
// The first stop signal that arrived, or 0.
int StopSignal();
// The exit status of a run ended by signal: 128 + its number (130, 143, 129).
inline int ExitStatusOfSignal(int signal) {
  return 128 + signal;
}
// "SIGINT", "SIGTERM", "SIGHUP".
const char* SignalName(int signal);

// Opens /dev/null, read-only, on any of the standard descriptors 0, 1 and 2 that is closed:
// a file opened later then cannot take its number and receive the report lines, and writes
// to a closed standard output still fail.
void KeepStandardDescriptorsTaken();

}  // namespace veskgen::batch
