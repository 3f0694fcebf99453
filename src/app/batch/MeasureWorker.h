// Measures a set's small networks on a thread of its own while their files are written: the
// measures only read the network, and so do the writers. One network at a time, and Wait()
// before anything changes the network again. The thread blocks every signal, so that a stop
// reaches the main thread and interrupts its writes. Without a thread, Start measures at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "analysis/NetworkMeasures.h"
#include "model/NetworkStore.h"

namespace veskgen::batch {

class MeasureWorker {
 public:
  MeasureWorker();
  ~MeasureWorker();
  MeasureWorker(const MeasureWorker&) = delete;
  MeasureWorker& operator=(const MeasureWorker&) = delete;

  // Waits for the network before, then measures nodes 1..nodes of store.
  void Start(const NetworkStore& store, int32_t nodes, MeasureOptions options);
  // The measures of the network last started, once they are done; rethrows what the
  // measuring threw (std::bad_alloc).
  NetworkMeasures Wait();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  const NetworkStore* store_ = nullptr;
  int32_t nodes_ = 0;
  MeasureOptions options_;
  NetworkMeasures result_;
  std::exception_ptr failure_;
  bool queued_ = false;
  bool done_ = true;
  bool ending_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

}  // namespace veskgen::batch
