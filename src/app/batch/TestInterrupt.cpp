/*
 * Reads the test hook from the environment and fires its signal once, either at once or from a
 * detached watcher thread that waits for a temporary file.
 */
#include "app/batch/TestInterrupt.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/batch/ProcessGuards.h"
#include "files/TemporaryFiles.h"

namespace veskgen::batch {

namespace {

// With twice set, it polls every 100 microseconds until StopSignal reports that the first signal
// was taken, then raises the signal again.
void SendTestSignal(const TestInterrupt& hook) {
  ::raise(hook.signal);
  if (!hook.twice) return;
  while (StopSignal() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  ::raise(hook.signal);
}

}  // namespace

TestInterrupt TestInterruptFromEnvironment() {
  const char* value = std::getenv("VESKGEN_BATCH_TEST_INTERRUPT");
  std::string_view text = value != nullptr ? value : "";
  TestInterrupt hook;
  // The stage name is the text before the first colon; an unknown or absent name leaves
  // Stage::None. For example, "writing:HUP:twice" gives Writing, SIGHUP and twice; any other
  // signal text keeps SIGINT.
  const std::string_view name = text.substr(0, text.find(':'));
  if (name == "startup") hook.stage = Stage::Startup;
  if (name == "generation") hook.stage = Stage::Generation;
  if (name == "potentials") hook.stage = Stage::Potentials;
  if (name == "new-weights") hook.stage = Stage::NewWeights;
  if (name == "writing") hook.stage = Stage::Writing;
  if (name == "mid-write") hook.stage = Stage::MidWrite;
  text.remove_prefix(name.size());
  if (text.starts_with(":TERM")) hook.signal = SIGTERM;
  if (text.starts_with(":HUP")) hook.signal = SIGHUP;
  hook.twice = text.ends_with(":twice");
  return hook;
}

void SendTestSignalOnce(TestInterrupt& hook) {
  // The stage is cleared before sending, so that any later check of the hook sees None and the
  // hook fires only once.
  const TestInterrupt spent = hook;
  hook.stage = Stage::None;
  SendTestSignal(spent);
}

void WatchForMidWrite(TestInterrupt& hook) {
  const TestInterrupt spent = hook;
  hook.stage = Stage::None;
  // The thread holds its own copy of the hook, because the caller's copy is already cleared;
  // detached, it polls every 100 microseconds.
  std::thread([spent] {
    while (RegisteredTemporaryFiles() == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    SendTestSignal(spent);
  }).detach();
}

}  // namespace veskgen::batch
