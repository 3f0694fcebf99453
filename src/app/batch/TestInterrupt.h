// A test hook that is no part of the command line: VESKGEN_BATCH_TEST_INTERRUPT names the stage
// at which the tool sends itself a signal, so that tests can interrupt each stage exactly:
// "STAGE", "STAGE:SIGNAL" or "STAGE:SIGNAL:twice" (SIGNAL INT, TERM or HUP; INT by default).
// "mid-write" sends it while a temporary file exists, that is while a file is being written.
// A hook fires once; only the set's first maker carries one.
#pragma once

#include <csignal>

namespace veskgen::batch {

enum class Stage { None, Startup, Generation, Potentials, NewWeights, Writing, MidWrite };

struct TestInterrupt {
  Stage stage = Stage::None;
  int signal = SIGINT;
  bool twice = false;
};

TestInterrupt TestInterruptFromEnvironment();

// Sends the hook's signal (twice: again once the first one was taken); the hook is spent.
void SendTestSignalOnce(TestInterrupt& hook);
// The mid-write hook: a watcher that sends the signal once a temporary file exists.
void WatchForMidWrite(TestInterrupt& hook);

}  // namespace veskgen::batch
