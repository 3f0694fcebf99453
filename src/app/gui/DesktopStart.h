// The desktop program's start: everything it allocates up front (the network tables at full
// capacity, the windows and their bitmaps) is made inside one call, so that a failed
// allocation ends the start with a message box instead of an uncaught exception.
#pragma once

#include <functional>

namespace veskgen {

class Dialogs;

inline constexpr const char* kNotEnoughMemory =
    "Not enough memory for the network tables and windows. VeskGen cannot start.";

// Runs start; when an allocation in it fails, tells the user through dialogs and returns
// false (whatever start had made is released by then).
bool StartOrTellNoMemory(const std::function<void()>& start, Dialogs& dialogs);

}  // namespace veskgen
