/*
 * Turns a NetworkMeasures record into labelled display lines and runs MeasureNetwork for the
 * window, either on a thread of its own (Start, then Join) or on the calling thread (MeasureHere).
 * Both paths first go through Prepared, which clears the job's flags, result and progress and
 * wraps the caller's options. The wrapped abort check also reads the job's abort flag, and the
 * wrapped progress hook writes a mutex-guarded Progress that CurrentProgress copies out. The
 * thread writes result_ and then sets finished_; Join waits for the thread before handing result_
 * over.
 */
#include "app/NetworkMeasuring.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "app/RatioText.h"

namespace veskgen {

namespace {

constexpr const char* kNone = "\xE2\x80\x93";  // an en dash: the measure does not exist

}  // namespace

// Example: -1234567 gives digits "-1234567" and sign 1, so the separator goes before '2' (6 digits
// left) and before '5' (3 left), giving "-1 234 567".
std::string CountText(int64_t value) {
  const std::string digits = std::to_string(value);
  const size_t sign = value < 0 ? 1 : 0;
  std::string text = digits.substr(0, sign);
  for (size_t i = sign; i < digits.size(); ++i) {
    // A separator goes before a digit whenever the digits left, that one included, are a multiple
    // of three, but never before the first digit after the sign.
    if (i > sign && (digits.size() - i) % 3 == 0) text += "\xE2\x80\xAF";
    text += digits[i];
  }
  return text;
}

// Levels, os and the five i-ratios show the dash when the minimum-lag graph is not acyclic; nc
// also needs ncKnown. Counts and the cycle measures are always shown.
std::vector<MeasureLine> MeasureLines(const NetworkMeasures& m,
                                      const std::string& runPositiveLoop) {
  // Without an acyclic minimum-lag graph the order measures do not exist.
  const bool ordered = m.minimumLagAcyclic;
  const auto orderRatio = [&](double value) { return ordered ? RatioText(value) : kNone; };
  std::string os = kNone;
  // A positive half-width marks a sampled value. For example, os 0.5 with half-width 0.01 reads
  // "0.500000 ± 0.010000 (sampled)"; a zero half-width reads "0.500000 (exact)".
  if (ordered)
    os = m.osHalfwidth > 0
             ? RatioText(m.os) + " \xC2\xB1 " + RatioText(m.osHalfwidth) + " (sampled)"
             : RatioText(m.os) + " (exact)";
  // The order of this list is the order in which the lines are shown.
  return {
      {"nodes", CountText(m.nodes)},
      {"relations", CountText(m.relations)},
      {"levels", ordered ? CountText(m.levels) : kNone},
      {"cnc", RatioText(m.cnc)},
      {"os", os},
      {"nc", ordered && m.ncKnown ? RatioText(m.nc) : kNone},
      {"i2_sp", orderRatio(m.i2Sp)},
      {"i3_ad", orderRatio(m.i3Ad)},
      {"i4_sa", orderRatio(m.i4Sa)},
      {"i5_la", orderRatio(m.i5La)},
      {"i6_tf", orderRatio(m.i6Tf)},
      {"cycle_components", CountText(m.cycleComponents)},
      {"largest_cycle_component", CountText(m.largestCycleComponent)},
      {"nodes_in_cycles", RatioText(m.nodesInCycles)},
      {"positive_cycle",
       m.positiveCycle ? "yes \xE2\x80\x94 no start times satisfy every relation" : "no"},
      {"run's pos.loop", runPositiveLoop},
  };
}

// For example, 42 and "order strength" give "Measuring ... 42.0 %  (order strength)"; an empty
// pass leaves off the parentheses.
std::string MeasuringProgressText(double percent, const std::string& pass) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", percent);
  std::string line = std::string("Measuring ... ") + text + " %";
  if (!pass.empty()) line += "  (" + pass + ")";
  return line;
}

// The abort is requested before the join, so the join lasts only until the measuring next asks
// abortRequested rather than until it completes.
MeasuringJob::~MeasuringJob() {
  if (!thread_.joinable()) return;
  RequestAbort();
  thread_.join();
}

// It resets result_ and the flags, so it must not run while a measuring thread still uses them;
// Start checks this first.
MeasureOptions MeasuringJob::Prepared(MeasureOptions options) {
  abort_.store(false, std::memory_order_relaxed);
  finished_.store(false, std::memory_order_relaxed);
  result_ = {};
  progress_ = {};
  start_ = std::chrono::steady_clock::now();
  // The caller's callback is moved into the capture and may be empty, hence the test on asked
  // before calling it.
  options.abortRequested = [this, asked = std::move(options.abortRequested)] {
    // The caller's own question first: a test can hold the measuring there.
    return (asked && asked()) || abort_.load(std::memory_order_relaxed);
  };
  // This runs on the measuring thread; a null pass is stored as an empty string.
  options.progress = [this](double percent, const char* pass) {
    const std::lock_guard lock(progressMutex_);
    progress_.percent = percent;
    progress_.pass = pass ? pass : "";
  };
  return options;
}

// A thread that has finished but not been joined still counts, so Join must come before the next
// Start.
bool MeasuringJob::Start(const NetworkStore& store, int32_t nodes, MeasureOptions options) {
  if (thread_.joinable()) return false;
  options = Prepared(std::move(options));
  try {
    // The store is captured by reference, so it must outlive the thread; the options are moved
    // into it.
    thread_ = std::thread([this, &store, nodes, options = std::move(options)] {
      // result_ is written before finished_ is released, so a true Finished() means the result is
      // in place.
      result_ = MeasureNetwork(store, nodes, options);
      finished_.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// asked here is the wrapper set up by Prepared, so it is never empty and is called directly. The
// pump runs before it, so a RequestAbort made by input handled in the pump is seen at that same
// poll.
NetworkMeasures MeasuringJob::MeasureHere(const NetworkStore& store, int32_t nodes,
                                          MeasureOptions options,
                                          const std::function<void()>& pump) {
  options = Prepared(std::move(options));
  // The passes poll often; the pump is called only every 40 ms of them.
  options.abortRequested = [this, asked = std::move(options.abortRequested), pump,
                            last = std::chrono::steady_clock::now()]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (pump && now - last >= std::chrono::milliseconds(40)) {
      last = now;
      pump();
    }
    return asked();
  };
  NetworkMeasures result = MeasureNetwork(store, nodes, options);
  // The result is returned directly and not stored in result_. No thread exists, so Running()
  // stays false.
  finished_.store(true, std::memory_order_release);
  return result;
}

// Without a thread this returns whatever result_ holds: the last threaded result, or the empty one
// left by Prepared.
NetworkMeasures MeasuringJob::Join() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

// The copy is taken under the lock, so pass and percent come from the same update.
MeasuringJob::Progress MeasuringJob::CurrentProgress() const {
  const std::lock_guard lock(progressMutex_);
  return progress_;
}

// Counted from the last Prepared, that is the last Start or MeasureHere, and it keeps growing
// after the measuring ends.
int64_t MeasuringJob::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

}  // namespace veskgen
