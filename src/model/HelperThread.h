// Work that a second core can take over while the run goes on. A pass over a network of
// thousands of relations takes milliseconds, far more than a thread costs to start, and what a
// helper does never changes a result: it fills tables that only the caller reads once joined.
// The cores counted are those the process may run on (its affinity mask, as a batch job's CPU
// allocation or taskset sets it), not every core of the machine.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace veskgen {

// The CPUs of the calling thread's affinity mask, as nproc counts them; at least 1.
inline int32_t UsableCores() {
  // A mask larger than cpu_set_t (machines of more than 1,024 CPUs) is asked for by growing it.
  for (size_t cpus = CPU_SETSIZE; cpus <= (size_t{1} << 20); cpus *= 2) {
    const std::unique_ptr<cpu_set_t, decltype(&::free)> set(CPU_ALLOC(cpus), &::free);
    if (!set) break;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set.get());
    if (::sched_getaffinity(0, size, set.get()) == 0)
      return std::max(1, CPU_COUNT_S(size, set.get()));
    if (errno != EINVAL) break;
  }
  return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

struct HelperThreadRule {
  int64_t fromRelations = 20'000;
  int32_t cores = UsableCores();  // the threads a pass may use at most, the caller's included
  bool secondCore = cores >= 2;
};
// Tests lower the threshold to run the paths with a helper on small networks.
inline HelperThreadRule helperThreads;

// At most `threads` threads for every pass from now on (the batch tool's --threads).
inline void CapHelperThreads(int32_t threads) {
  helperThreads.cores = std::clamp(threads, 1, helperThreads.cores);
  helperThreads.secondCore = helperThreads.cores >= 2;
}

inline bool HelperThreadPays(int64_t relations) {
  return helperThreads.secondCore && relations >= helperThreads.fromRelations;
}

// Starts work on a thread of its own when that pays; else, or when no thread can be had, does
// it here. The caller joins the thread before it reads what the work wrote.
template <typename Work>
std::jthread StartHelper(bool pays, Work work) {
  if (pays) {
    try {
      return std::jthread(std::move(work));
    } catch (const std::system_error&) {
    }
  }
  work();
  return {};
}

}  // namespace veskgen
