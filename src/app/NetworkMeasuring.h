// The indicators of the network on show, measured on demand by the desktop program: the lines
// its window lists, and a measuring job that runs on a thread of its own so that the window
// keeps answering, with its progress to poll and an abort to request from the window thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/NetworkMeasures.h"
#include "model/NetworkStore.h"

namespace veskgen {

struct MeasureLine {
  std::string label;
  std::string value;  // UTF-8
};

// Every indicator as label and value: counts in groups of three digits split by a narrow
// no-break space (CountText), ratios with 6 decimals after a "." (RatioText), so that no value
// of the window reads as another's form. The run's own positive-loop verdict (runPositiveLoop,
// the run report's PositiveLoopText) follows the exact one.
std::vector<MeasureLine> MeasureLines(const NetworkMeasures& m, const std::string& runPositiveLoop);
// 1234567 as "1 234 567" (U+202F between the groups, UTF-8).
std::string CountText(int64_t value);
// "Measuring ... 42.0 %  (order strength)", one decimal.
std::string MeasuringProgressText(double percent, const std::string& pass);

// One measuring of nodes 1..nodes of a store that nothing changes until Join has returned.
// Start, Poll, RequestAbort and Join belong to one thread (the window's); only the progress
// crosses to it from the measuring thread.
class MeasuringJob {
 public:
  struct Progress {
    double percent = 0;
    std::string pass;
  };

  MeasuringJob() = default;
  // Aborts a measuring still running and waits for it.
  ~MeasuringJob();
  MeasuringJob(const MeasuringJob&) = delete;
  MeasuringJob& operator=(const MeasuringJob&) = delete;

  // Starts the measuring on a thread of its own; false when no thread can be had (nothing
  // started then). options.abortRequested, if set, is asked as well as RequestAbort, on the
  // measuring thread; options.progress is replaced.
  bool Start(const NetworkStore& store, int32_t nodes, MeasureOptions options);
  // The same measuring on the calling thread, for when no thread can be had: pump is called
  // every few hundredths of a second so that input (and RequestAbort) can reach it.
  NetworkMeasures MeasureHere(const NetworkStore& store, int32_t nodes, MeasureOptions options,
                              const std::function<void()>& pump);

  bool Running() const { return thread_.joinable(); }
  // The measuring thread has returned: Join will not wait.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  void RequestAbort() { abort_.store(true, std::memory_order_relaxed); }
  bool AbortRequested() const { return abort_.load(std::memory_order_relaxed); }
  // Waits for the thread and hands over its result (complete false when aborted).
  NetworkMeasures Join();
  Progress CurrentProgress() const;
  int64_t ElapsedMs() const;

 private:
  MeasureOptions Prepared(MeasureOptions options);

  std::thread thread_;
  std::atomic<bool> abort_{false};
  std::atomic<bool> finished_{false};
  NetworkMeasures result_;
  mutable std::mutex progressMutex_;
  Progress progress_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace veskgen
