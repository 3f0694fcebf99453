// View switches shared by the windows and the run driver (toggled by F1, F3, F4, F5),
// and the node pressed or selected in the table or the graph view.
#pragma once

#include <cstdint>

namespace veskgen {

struct ViewFlags {
  bool hintsOn = false;
  bool synchronizing = false;
  bool filtersOn = false;
  bool levelsOn = false;
  int32_t pressedNode = 0;
};

}  // namespace veskgen
