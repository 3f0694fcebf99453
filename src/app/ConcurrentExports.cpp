/*
 * Writes or captures a batch of export files, and counts six file sizes, by spreading independent
 * writer calls over helper threads. ExportFiles picks a thread count with ThreadsFor and an order
 * with ByCost, then hands each request index to RunTasks. Each task runs WriteOne for a file on
 * disk or CaptureOne for an in-memory member. Each task touches only its own result slot, and a
 * mutex makes the finished callbacks run one at a time. The state changes that one-by-one exports
 * would leave (SettingsFileName, the random seed) are applied once, after every thread has
 * returned. CountFileSizes uses the same RunTasks with a fixed order and rethrows a stored failure
 * only after all counts end.
 */
#include "app/ConcurrentExports.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "files/CommaSeparatedExport.h"
#include "files/LineSink.h"
#include "files/MfwExport.h"
#include "files/MiniZincDataExport.h"
#include "files/RcpspMaxExport.h"
#include "files/ReportFile.h"
#include "model/HelperThread.h"

namespace veskgen {

namespace {

// Relative cost per relation of each output filter (1..9), so that the largest files start
// first and the threads finish close together.
constexpr int32_t kCost[] = {0, 2, 4, 2, 4, 1, 0, 1, 2, 1};
// Slot 0 is unused, so the table needs one entry per filter plus one; this keeps kCost[filter] in
// range for every filter from 1 to kOutputFilterCount.
static_assert(std::size(kCost) == kOutputFilterCount + 1);

int32_t ThreadsFor(const ModelState& model, size_t tasks) {
  // One thread when HelperThreadPays rejects the network or there are fewer than two tasks.
  // Otherwise helperThreads.cores is capped at the task count, e.g. 8 cores and 3 requests give 3
  // threads.
  if (!HelperThreadPays(model.E()) || tasks < 2) return 1;
  return static_cast<int32_t>(std::min<int64_t>(helperThreads.cores, static_cast<int64_t>(tasks)));
}

// Runs task(i) for every i of order on `threads` threads, the caller's among them; each thread
// takes the next index of order when it is free. task must not throw.
template <typename Task>
void RunTasks(const std::vector<size_t>& order, int32_t threads, const Task& task) {
  // Shared cursor into order: next++ is atomic, so each position is taken by exactly one thread.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // Each thread keeps fetching positions until one falls past the end, so a thread that finishes
    // early takes on more work.
    for (size_t k = next++; k < order.size(); k = next++) task(order[k]);
  };
  // The jthreads join when this vector is destroyed at the end of RunTasks, so every task has
  // finished when RunTasks returns.
  std::vector<std::jthread> helpers;
  // A thread the system will not give (a process limit) leaves its share to the others.
  try {
    // If creation fails partway, the helpers already started keep running, and the rest of their
    // share is taken by them and the caller.
    for (int32_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  // The caller's thread works too, so with threads == 1 no helper is made and the tasks run on the
  // caller in the given order.
  work();
}

// Returns the request indices 0..n-1, either as given or stably sorted by descending cost, so
// equal costs keep request order. For example, filters {1, 2, 6} cost {2, 4, 1} and give the order
// {1, 0, 2}. A filter out of range costs 0 and goes last.
std::vector<size_t> ByCost(std::span<const ExportRequest> requests, bool inOrder) {
  std::vector<size_t> order(requests.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto cost = [&](size_t i) {
    const int32_t filter = requests[i].filterIndex;
    return filter >= 1 && filter <= kOutputFilterCount ? kCost[filter] : 0;
  };
  if (!inOrder)
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return cost(a) > cost(b); });
  return order;
}

// One file, as ExportToFile writes it, reading the state only.
ExportOutcome WriteOne(const CommandContext& context, const ExportRequest& request) {
  const ModelState& model = context.model;
  const auto outcome = [](bool written) {
    return written ? ExportOutcome::Written : ExportOutcome::NotWritten;
  };
  const auto report = [&](ReportKind kind) {
    return outcome(
        WriteReportTo(request.path, model, context.dictionary, kind, CurrentReportStamp()));
  };
  // Unknown filter indices give Unavailable without touching the path.
  switch (request.filterIndex) {
    case 1:
      return outcome(WritePlainFile(model, request.path));
    case 2:
      return outcome(WriteExtendedFile(model, request.path));
    case 3:
      return report(ReportKind::VeskTXT);
    case 4:
      return report(ReportKind::MPPTXT);
    case kMfwFilter:
      // The MFW refusal comes before any writing, so an oversized network leaves no file.
      if (model.summary.nodes > kMfwNodeLimit) return ExportOutcome::RefusedMfw;
      return report(ReportKind::MFW);
    case 6:
      return report(ReportKind::VeskS);
    case 7:
      return outcome(WriteRcpspMaxFile(model, request.path, request.resources));
    case kJsonFilter:
      return outcome(
          WriteJsonInstanceFile(model, request.path, {request.resources, request.instanceKeys}));
    case kDznFilter:
      return outcome(
          WriteMiniZincDataFile(model, request.path, {request.resources, request.instanceKeys}));
    default:
      return ExportOutcome::Unavailable;
  }
}

// One file into memory, for an archive: the same writer's lines as WriteOne's file, so the
// member holds that file's bytes; the same outcomes, in the same order of checks.
ExportOutcome CaptureOne(const CommandContext& context, const ExportRequest& request) {
  const ModelState& model = context.model;
  const int32_t filter = request.filterIndex;
  // The checks run in the order range, MFW limit, completeness, so an incomplete network with too
  // many nodes still reports RefusedMfw.
  if (filter < 1 || filter > kOutputFilterCount) return ExportOutcome::Unavailable;
  if (filter == kMfwFilter && model.summary.nodes > kMfwNodeLimit) return ExportOutcome::RefusedMfw;
  // An incomplete network returns before the member is cleared, so the member keeps its earlier
  // contents.
  if (!IsCompleteNetwork(model)) return ExportOutcome::NotWritten;
  // Cleared so that earlier contents do not come before the captured bytes.
  request.member->clear();
  LineSink sink(*request.member);
  const SolverFileInputs inputs{request.resources, request.instanceKeys};
  const auto report = [&](ReportKind kind) {
    EmitReport(sink, model, context.dictionary, kind, CurrentReportStamp());
  };
  switch (filter) {
    case 1:
      EmitPlain(sink, model);
      break;
    case 2:
      EmitExtended(sink, model);
      break;
    case 3:
      report(ReportKind::VeskTXT);
      break;
    case 4:
      report(ReportKind::MPPTXT);
      break;
    case kMfwFilter:
      report(ReportKind::MFW);
      break;
    case 6:
      report(ReportKind::VeskS);
      break;
    case 7:
      EmitRcpspMax(sink, model, request.resources);
      break;
    case kJsonFilter:
      EmitJsonInstance(sink, model, inputs);
      break;
    case kDznFilter:
      EmitMiniZincData(sink, model, inputs);
      break;
  }
  // The sink is closed before Written is returned for this member.
  sink.Close();
  return ExportOutcome::Written;
}

}  // namespace

std::vector<ExportResult> ExportFiles(CommandContext& context,
                                      std::span<const ExportRequest> requests,
                                      const std::function<bool()>& stop,
                                      const std::function<void(size_t)>& finished) {
  ModelState& model = context.model;
  // Read before any thread starts; it later decides the reseed.
  const bool complete = IsCompleteNetwork(model);
  // Sized up front so each task writes only results[i], which needs no lock.
  std::vector<ExportResult> results(requests.size());
  std::mutex finishing;
  const int32_t threads = ThreadsFor(model, requests.size());
  // A single thread gets inOrder, so the requests run exactly in the given order.
  RunTasks(ByCost(requests, threads == 1), threads, [&](size_t i) {
    // A request skipped here keeps started false and outcome Unavailable.
    if (stop && stop()) return;
    ExportResult& result = results[i];
    result.started = true;
    try {
      result.outcome = requests[i].member != nullptr ? CaptureOne(context, requests[i])
                                                     : WriteOne(context, requests[i]);
    } catch (...) {
      result.error = std::current_exception();
    }
    // The lock makes finished calls run one at a time, whichever thread finished the file.
    if (finished) {
      const std::lock_guard lock(finishing);
      finished(i);
    }
  });

  // What the one-by-one exports leave behind: the reseed of the plain files and the last name.
  bool plainStarted = false;
  // Walks in request order, so SettingsFileName ends as the path of the last request that started.
  // For example, with requests a, b, c where c was skipped, it ends as b's path.
  for (size_t i = 0; i < requests.size(); ++i) {
    if (!results[i].started) continue;
    model.constants.SettingsFileName = requests[i].path;
    plainStarted |= requests[i].filterIndex == 1 || requests[i].filterIndex == 2;
  }
  // Reseeds only when the network was complete before the run and at least one plain or extended
  // file started.
  if (complete && plainStarted)
    model.random.Seed = static_cast<uint32_t>(model.settings.RandomSeed);
  return results;
}

int64_t SolverFileSize(const ModelState& model, int32_t filterIndex,
                       const SolverFileInputs& inputs) {
  // Only the two solver filters have a size here; every other filter gives 0.
  switch (filterIndex) {
    case kJsonFilter:
      return JsonInstanceSize(model, inputs);
    case kDznFilter:
      return MiniZincDataSize(model, inputs);
    default:
      return 0;
  }
}

void CountFileSizes(ModelState& model, const ProjectDictionary& dictionary) {
  // Vesk, VeskX, VeskTXT, MPPTXT, MFW, sch; the largest counts start first.
  int64_t sizes[6] = {};
  // One slot per count, so a failing count does not stop the others.
  std::exception_ptr errors[6];
  // Indices into sizes: MPPTXT, extended, plain, VeskTXT, sch, then MFW.
  const std::vector<size_t> order = {3, 1, 0, 2, 5, 4};
  RunTasks(order, ThreadsFor(model, order.size()), [&](size_t i) {
    try {
      switch (i) {
        case 0:
          sizes[i] = PlainSize(model);
          break;
        case 1:
          sizes[i] = ExtendedSize(model);
          break;
        case 5:
          sizes[i] = RcpspMaxSize(model);
          break;
        // Indices 2, 3 and 4 map through kinds[i - 2] to VeskTXT, MPPTXT and MFW.
        default:
          constexpr ReportKind kinds[] = {ReportKind::VeskTXT, ReportKind::MPPTXT, ReportKind::MFW};
          sizes[i] = ReportSize(model, dictionary, kinds[i - 2]);
          break;
      }
    } catch (...) {
      errors[i] = std::current_exception();
    }
  });
  // Rethrows the failure with the lowest index after all threads end, before any total is stored,
  // so CountTotals stays unchanged on failure.
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);

  CountTotals& totals = model.countTotals;
  totals.Vesk = sizes[0];
  totals.VeskX = sizes[1];
  totals.VeskTXT = sizes[2];
  totals.MPPTXT = sizes[3];
  totals.MFW = sizes[4];
  totals.Sch = sizes[5];
  if (IsCompleteNetwork(model))
    model.random.Seed = static_cast<uint32_t>(model.settings.RandomSeed);
}

}  // namespace veskgen
