// What bench_run and bench_goals share: timing, and the floors of the stages of a run, the
// least work each stage's job could be done with on this machine, measured on the same data.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "model/ModelState.h"

namespace veskgen::bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double Ms(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return MsSince(t0);
}

// Keeps the floors' reads from being optimised away.
inline volatile int64_t sink = 0;

// The process's peak resident memory so far.
inline int64_t PeakKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  int64_t kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atoll(line + 6);
  }
  std::fclose(f);
  return kb;
}

// Commits every page of the store's tables, as a network of full capacity leaves them, so that
// stages and floors alike find their memory in place (a first network in a process pays for
// its pages as it touches them; the program's own runs after the first do not).
inline void WarmStore(NetworkStore& store) {
  store.UseNodes(store.Capacity());
  const size_t n = static_cast<size_t>(store.Entries());
  std::memset(store.Successors.data(), 0, n * sizeof(SuccessorEntry));
  std::memset(store.Weights.data(), 0, n * sizeof(WeightEntry));
  std::memset(store.Potentials.data(), 0, n * sizeof(PotentialEntry));
  std::memset(store.Layout.data(), 0, n * sizeof(LayoutEntry));
  for (std::span<int32_t>* list :
       {&store.OriginalId, &store.CurrentId, &store.PredecessorCount, &store.SuccessorCount})
    std::memset(list->data(), 0, n * sizeof(int32_t));
  for (WorkList& list : store.Work) std::memset(list.data(), 0, n * sizeof(int32_t));
}

// The attempts of the generator: two draws and one read of the start node's record each.
inline double GenerationFloor(const ModelState& s) {
  RandomSource random;
  random.Seed = static_cast<uint32_t>(s.settings.RandomSeed);
  const int32_t n = s.settings.NumberOfNodes;
  int64_t sum = 0;
  const auto t0 = Clock::now();
  for (int32_t t = 0; t < s.result.TrialCount; ++t) {
    const int32_t a = random.NextInt(n) + 1;
    const int32_t b = random.NextInt(n) + 1;
    sum += s.store.Successors[a].Count + b;
  }
  sink = sink + sum;
  return MsSince(t0);
}

// The draws of the weight assignment written to the weight table in order. Run before the
// assignment itself, which overwrites them.
inline double WeightsFloor(ModelState& s) {
  RandomSource random;
  random.Seed = 7;
  const int32_t n = s.settings.NumberOfNodes;
  const int32_t range = s.settings.RangeOfWeight + 1;
  const bool durations = !s.settings.GTMSchemeFeatures;
  const auto t0 = Clock::now();
  if (durations) {
    for (int32_t p = 1; p <= n; ++p) s.store.Weights[p].Duration = random.NextInt(range);
  }
  for (int32_t p = 1; p <= n; ++p) {
    WeightEntry& w = s.store.Weights[p];
    for (int32_t k = 0; k < MaxSuccessors; ++k) w.Weight[k] = random.NextInt(range);
  }
  return MsSince(t0);
}

// One sequential pass over the used slots: target and weight.
inline double SlotPassFloor(const ModelState& s) {
  const int32_t n = s.settings.NumberOfNodes;
  int64_t sum = 0;
  const auto t0 = Clock::now();
  for (int32_t u = 1; u <= n; ++u) {
    const SuccessorEntry& e = s.store.Successors[u];
    const WeightEntry& w = s.store.Weights[u];
    for (int32_t j = 0; j < e.Count; ++j) sum += e.Slot[j] ^ w.Weight[j];
  }
  sink = sink + sum;
  return MsSince(t0);
}

}  // namespace veskgen::bench
