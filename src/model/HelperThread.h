// Work that a second core can take over while the run goes on. A pass over a network of
// thousands of relations takes milliseconds, far more than a thread costs to start, and what a
// helper does never changes a result: it fills tables that only the caller reads once joined.
#pragma once

#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

namespace veskgen {

struct HelperThreadRule {
  int64_t fromRelations = 20'000;
  bool secondCore = std::thread::hardware_concurrency() >= 2;
};
// Tests lower the threshold to run the paths with a helper on small networks.
inline HelperThreadRule helperThreads;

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
