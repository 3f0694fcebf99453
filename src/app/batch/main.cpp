// veskgen-batch: generates networks headlessly with the same core, run driver and writers
// as the desktop program, and writes them out. Its options are the rows of OptionTable.h; the way
// from the command line to a row is told in docs/architecture.md.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/batch/BatchOptions.h"
#include "app/batch/Describe.h"
#include "app/batch/MakeSet.h"
#include "app/batch/MergeShards.h"
#include "app/batch/Messages.h"
#include "app/batch/ProcessGuards.h"
#include "app/batch/ToolTexts.h"
#include "base/Version.h"
#include "model/HelperThread.h"

namespace {

// Memory that runs out where no handler is (a constructor before main, a helper thread) still
// ends in the message and exit status of any other shortage.
[[noreturn]] void OnTerminate() {
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      static constexpr char kText[] = "veskgen-batch: not enough memory\n";
      [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kText, sizeof kText - 1);
      ::_exit(1);
    } catch (...) {
    }
  }
  std::abort();
}

struct TerminateHandler {
  TerminateHandler() { std::set_terminate(OnTerminate); }
};
// Before the other constructors of the program.
[[gnu::init_priority(101)]] TerminateHandler terminateHandler;

int Run(int argc, char** argv) {
  using namespace veskgen::batch;
  BatchOptions options;
  const std::string usageError = ParseBatchArguments(argc, argv, options);
  if (!usageError.empty()) {
    Error(usageError);
    std::fputs("Try 'veskgen-batch --help'.\n", stderr);
    return 2;
  }
  if (options.help || options.version || !options.generate.empty()) {
    std::string what;
    if (options.help) {
      std::fputs(HelpText().c_str(), stdout);
      what = "the usage text";
    } else if (options.version) {
      std::printf("veskgen-batch %s (%s)\n", veskgen::kVersionText, veskgen::SourceRevision());
      what = "the version";
    } else {
      std::fputs(GeneratedText(options.generate).c_str(), stdout);
      what = "the " + options.generate + " text";
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      // A reader that closed the pipe (--help | head -1) has all it wanted.
      if (errno == EPIPE) return 0;
      Error("cannot write " + what + ": " + std::strerror(errno));
      return 1;
    }
    return 0;
  }
  if (options.threads > 0) veskgen::CapHelperThreads(options.threads);
  if (!options.merge.empty()) return MergeShards(options);
  if (options.describe) {
    switch (DescribeFiles(options.describeFiles, {options.osExact, options.seed}, stdout, stderr)) {
      case DescribeOutcome::Described:
        return 0;
      case DescribeOutcome::Malformed:
        return 2;
      case DescribeOutcome::Unwritable:
        Error(std::string("cannot write the description: ") + std::strerror(errno));
        return 1;
      case DescribeOutcome::Stopped:
        Error(std::string("stopped by ") + SignalName(StopSignal()));
        return ExitStatusOfSignal(StopSignal());
    }
  }
  return MakeSet(options);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace veskgen::batch;
  // First of all, so that a signal counts from the first instant.
  InstallSignalHandlers();
  KeepStandardDescriptorsTaken();
  std::setlocale(LC_TIME, "");
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("veskgen-batch: not enough memory\n", stderr);
    return 1;
  }
}
