// What a stop leaves unwritten, said in one line: the line a second stop signal prints as it
// ends the process at once (noted ahead, before each instance), and the line of a set that a
// first stop ended, with its exit status.
#pragma once

#include <cstdint>
#include <vector>

#include "app/batch/SetPlan.h"

namespace veskgen::batch {

// Where a stop finds a maker: the instance in hand (0 before the first, whose names may not be
// known yet), its outputs written so far and the seed of its names.
struct StopPoint {
  int64_t instance = 0;
  const std::vector<bool>* written = nullptr;
  int32_t seed = 0;
};

// Notes what a second stop signal would leave: at is the first instance not finished,
// settings its seed settings.
void NoteWhatAStopLeaves(const SetPlan& plan, int64_t at, const GeneratorSettings& settings);

// Prints the stop line and returns the exit status of the signal. madeBeyond: instances after
// the one cut short whose files are written all the same.
int StoppedAt(const SetPlan& plan, const StopPoint& point, int64_t madeBeyond = 0);

// The same line for a set that a file or row that could not be written ended, naming the
// instances after it whose files are written without a row; returns the exit status of a
// failed export.
int EndedByFailedWrite(const SetPlan& plan, const StopPoint& point,
                       const std::vector<int64_t>& madeBeyond = {});

}  // namespace veskgen::batch
