/*
 * Runs start and turns a std::bad_alloc thrown from it into an error box and false; other
 * exceptions pass on.
 */
#include "app/gui/DesktopStart.h"

#include <new>

#include "app/gui/Dialogs.h"

namespace veskgen {

bool StartOrTellNoMemory(const std::function<void()>& start, Dialogs& dialogs) {
  try {
    start();
    return true;
  } catch (const std::bad_alloc&) {
    dialogs.ShowError(nullptr, kNotEnoughMemory);
    return false;
  }
}

}  // namespace veskgen
