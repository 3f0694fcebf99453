// The instances of a set made by two threads at once and taken back in the order of the set.
// Each maker takes the next position and fills its slot; the main thread takes the made
// instances in order, so that report lines, rows and messages come out as one thread would
// give them. A maker runs at most `width` positions ahead of the last instance taken back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "app/batch/Figures.h"
#include "app/batch/SetArchive.h"
#include "model/GeneratorSettings.h"

namespace veskgen::batch {

// One instance as its maker left it: what the main thread reports and records of it.
struct InstanceMade {
  int64_t instance = 0;
  int64_t cell = 0;
  GeneratorSettings madeFrom;  // of the candidate kept, before the run stored its relations
  int32_t rejected = 0;        // candidates drawn before it
  const std::string* failed = nullptr;  // the requirement its last candidate failed, if none met
  bool stopped = false;                 // a stop signal cut it short
  int refused = 0;                      // the exit status of a name clash found before its files
  bool complete = false;                // every file written
  bool writeFailed = false;             // a file could not be written: the set ends at it
  std::vector<std::string> lines;       // its report lines
  std::vector<std::string> messages;    // from its maker, in the order they came
  std::vector<bool> written;            // its outputs written
  int32_t seed = 0;                     // the seed its names were made with
  int32_t relationsMade = 0;            // by the candidate kept (more than asked for, at times)
  InstanceFigures figures;
  std::vector<std::string> row;        // its manifest row, when complete and asked for
  std::vector<ArchiveMember> members;  // with --archive: its files, to go into the archive
  std::exception_ptr failure;          // what its maker threw
};

class InstanceWindow {
 public:
  InstanceWindow(int64_t positions, int64_t width);

  static constexpr int64_t kNone = -1;   // every position taken, or the window closed
  static constexpr int64_t kAhead = -2;  // the next position is too far ahead of the main thread

  // The next position to make; kNone at the end. Waits while the next one is too far ahead.
  int64_t Take();
  // For the main thread, which never waits here: kAhead instead.
  int64_t TakeUnlessAhead();
  InstanceMade& Slot(int64_t position) { return slots_[position % width_]; }
  // The slot of position is filled.
  void Made(int64_t position);
  // The next made instance in order, or null when it is not made yet. With wait, waits until
  // it is made (there must be a maker at work on it).
  InstanceMade* Next(bool wait);
  // The instance from Next is taken back; its slot is free again.
  void TakenBack();
  // No further position is handed out.
  void Close();

  // The positions taken back so far, and handed out so far.
  int64_t takenBack() const;
  int64_t handedOut() const;

 private:
  int64_t TakeLocked(std::unique_lock<std::mutex>& lock, bool wait);

  const int64_t positions_;
  const int64_t width_;
  std::vector<InstanceMade> slots_;
  std::vector<char> made_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int64_t next_ = 0;       // the next position to hand out
  int64_t takenBack_ = 0;  // the next position to take back
  bool closed_ = false;
  int waiting_ = 0;  // threads asleep on changed_; no notification costs a call without them
};

}  // namespace veskgen::batch
