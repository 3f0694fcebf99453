#include "app/batch/ProcessGuards.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/FileStop.h"
#include "files/TemporaryFiles.h"

namespace veskgen::batch {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from signal handlers");

// The second stop's report: two buffers, one written while the handler may read the other.
constexpr size_t kReportRoom = 4096;
char secondStopReport[2][kReportRoom];
size_t secondStopLength[2];
std::atomic<int> secondStopShown{-1};

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  WriteAll(text, n);
}

// Who sent the first stop and when: the same signal sent again by the same process within a
// moment is that stop delivered twice, as `timeout` does (to the child, then to its group).
constexpr int64_t kSameStopNs = 500'000'000;
pid_t firstSender = 0;  // 0: not sent by a process with kill()
int64_t firstStopNs = 0;
std::atomic<bool> firstKnown{false};

int64_t MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sent with kill() by a process; raise() and the terminal's keys count as they come.
pid_t SenderOf(const siginfo_t* info) {
  return info != nullptr && info->si_code == SI_USER ? info->si_pid : 0;
}

void OnStopSignal(int signal, siginfo_t* info, void*) {
  int first = 0;
  if (stopSignal.compare_exchange_strong(first, signal)) {
    firstSender = SenderOf(info);
    firstStopNs = MonotonicNs();
    firstKnown.store(true);
    RequestFileStop();
    return;
  }
  // A thread that does not block the signals may take the second one while another still
  // notes the first: a few instructions to wait for.
  while (!firstKnown.load()) {
  }
  const pid_t sender = SenderOf(info);
  if (signal == first && sender != 0 && sender == firstSender &&
      MonotonicNs() - firstStopNs < kSameStopNs)
    return;
  // The second one: no waiting for the stage to give up.
  RemoveTemporaryFiles();
  WriteText("veskgen-batch: stopped at once by a second ");
  WriteText(SignalName(signal));
  WriteText("; not written: ");
  const int shown = secondStopShown.load();
  if (shown >= 0)
    WriteAll(secondStopReport[shown], secondStopLength[shown]);
  else
    WriteText("none named");
  WriteText("\n");
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  // No SA_RESTART: a blocking open or read (a pipe without writer) returns, and sees the stop.
  action.sa_flags = SA_SIGINFO;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    // A hangup ignored from the start (nohup), or an interrupt (a background job of a
    // script), stays ignored.
    if (signal != SIGTERM && sigaction(signal, nullptr, &previous) == 0 &&
        previous.sa_handler == SIG_IGN)
      continue;
    sigaction(signal, &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

void SetSecondStopReport(std::string_view text) {
  const int next = secondStopShown.load() == 0 ? 1 : 0;
  const size_t n = std::min(text.size(), kReportRoom);
  std::memcpy(secondStopReport[next], text.data(), n);
  secondStopLength[next] = n;
  secondStopShown.store(next);
}

int StopSignal() {
  return stopSignal.load(std::memory_order_relaxed);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

void KeepStandardDescriptorsTaken() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free number is fd itself, since those below it are taken already.
      const int opened = ::open("/dev/null", O_RDONLY);
      if (opened >= 0 && opened != fd) ::close(opened);
    }
  }
}

}  // namespace veskgen::batch
