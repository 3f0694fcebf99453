/*
 * A ring of width slots shared by the makers and the main thread under one mutex. next_ hands out
 * positions in order, made_ flags filled slots, and takenBack_ advances as the main thread takes
 * them back in order. Because Take refuses positions width or more past takenBack_, a slot is
 * refilled only after TakenBack frees it.
 */
#include "app/batch/InstanceWindow.h"

namespace veskgen::batch {

InstanceWindow::InstanceWindow(int64_t positions, int64_t width)
    : positions_(positions), width_(width), slots_(width), made_(width, 0) {}

int64_t InstanceWindow::TakeLocked(std::unique_lock<std::mutex>& lock, bool wait) {
  for (;;) {
    if (closed_ || next_ >= positions_) return kNone;
    // With width 2 and takenBack_ 3, positions 3 and 4 may be handed out and position 5 waits.
    if (next_ < takenBack_ + width_) return next_++;
    if (!wait) return kAhead;
    ++waiting_;
    changed_.wait(lock);
    --waiting_;
  }
}

int64_t InstanceWindow::Take() {
  std::unique_lock lock(mutex_);
  return TakeLocked(lock, true);
}

int64_t InstanceWindow::TakeUnlessAhead() {
  std::unique_lock lock(mutex_);
  return TakeLocked(lock, false);
}

void InstanceWindow::Made(int64_t position) {
  const std::lock_guard lock(mutex_);
  // position % width_ is the same slot Slot(position) returned to the maker.
  made_[position % width_] = 1;
  if (waiting_ > 0) changed_.notify_all();
}

InstanceMade* InstanceWindow::Next(bool wait) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Only the oldest position not yet taken back is returned, even when later ones are already
    // made.
    if (takenBack_ < next_ && made_[takenBack_ % width_]) return &slots_[takenBack_ % width_];
    if (!wait || takenBack_ >= next_) return nullptr;
    ++waiting_;
    changed_.wait(lock);
    --waiting_;
  }
}

void InstanceWindow::TakenBack() {
  const std::lock_guard lock(mutex_);
  made_[takenBack_ % width_] = 0;
  ++takenBack_;
  if (waiting_ > 0) changed_.notify_all();
}

void InstanceWindow::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  if (waiting_ > 0) changed_.notify_all();
}

int64_t InstanceWindow::takenBack() const {
  const std::lock_guard lock(mutex_);
  return takenBack_;
}

int64_t InstanceWindow::handedOut() const {
  const std::lock_guard lock(mutex_);
  return next_;
}

}  // namespace veskgen::batch
