/*
 * Runs MeasureNetwork on one background thread, handing it one job at a time through fields
 * guarded by mutex_ and signalled on changed_. Start waits for done_ before filling in the job.
 * Run clears queued_ and measures with the lock released. Wait returns the result, or rethrows the
 * failure, once done_ is set again. When no thread could be made, Start measures inline and Wait
 * finds done_ still true.
 */
#include "app/batch/MeasureWorker.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <utility>

namespace veskgen::batch {

MeasureWorker::MeasureWorker() {
  sigset_t all, previous;
  sigfillset(&all);
  // The new thread inherits this mask, so every signal is blocked there, and the caller's own mask
  // is restored right after.
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had (a process limit): Start measures on the caller's thread.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

MeasureWorker::~MeasureWorker() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void MeasureWorker::Start(const NetworkStore& store, int32_t nodes, MeasureOptions options) {
  if (!thread_.joinable()) {
    failure_ = nullptr;
    try {
      result_ = MeasureNetwork(store, nodes, options);
    } catch (...) {
      failure_ = std::current_exception();
    }
    return;
  }
  {
    std::unique_lock lock(mutex_);
    // A job still running must finish first, since Run reads store_, nodes_ and options_ without
    // holding the lock.
    changed_.wait(lock, [this] { return done_; });
    store_ = &store;
    nodes_ = nodes;
    options_ = std::move(options);
    failure_ = nullptr;
    queued_ = true;
    done_ = false;
  }
  changed_.notify_all();
}

NetworkMeasures MeasureWorker::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return done_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return result_;
}

void MeasureWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return queued_ || ending_; });
    // This is reached only when ending_ is set and nothing is queued, so a queued job is still
    // measured before the destructor's join returns.
    if (!queued_) return;
    queued_ = false;
    lock.unlock();
    NetworkMeasures measures;
    std::exception_ptr failure;
    try {
      measures = MeasureNetwork(*store_, nodes_, options_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    result_ = measures;
    failure_ = failure;
    done_ = true;
    changed_.notify_all();
  }
}

}  // namespace veskgen::batch
