// The live progress line of veskgen-batch on a terminal: the run's status texts (stage,
// elapsed time, percentage) joined on one line of stderr, redrawn in place.
#pragma once

#include <string>

#include "app/RunDriver.h"

namespace veskgen::batch {

class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  // Redraws the line from status lines 1 to 4.
  void Show(const StatusLines& status);
  // Removes the line, so that what follows starts on a clean line.
  void Clear();

 private:
  bool enabled_;
  bool shown_ = false;
  std::string text_;
};

}  // namespace veskgen::batch
