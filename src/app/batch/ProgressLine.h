// The live progress line of veskgen-batch on a terminal: the run's status texts (stage,
// elapsed time, percentage) joined on one line of stderr, redrawn in place; in a set of
// several instances, "instance i of n" leads the line.
#pragma once

#include <cstdint>
#include <string>

#include "app/RunDriver.h"

namespace veskgen::batch {

class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  // The instance in the making, shown from the next redraw on; n of 1 shows nothing.
  void SetInstance(int64_t i, int64_t n);
  // Redraws the line from status lines 1 to 4.
  void Show(const StatusLines& status);
  // Removes the line, so that what follows starts on a clean line.
  void Clear();

 private:
  bool enabled_;
  bool shown_ = false;
  std::string text_;
  std::string instance_;
};

}  // namespace veskgen::batch
