// How both programs ask the C library for memory.
#pragma once

namespace veskgen {

// Working tables of a megabyte or more (the measures', the views') come and go with each
// network. Each becomes a mapping of its own that goes back to the system when freed, so that
// the peak is that of the largest pass and not that pass plus the heap's leftovers of the
// passes before it: glibc otherwise raises its threshold each time such a block is freed and
// keeps the next ones in a heap it rarely gives back. Call first in main.
void ReturnLargeBlocksToTheSystem();

}  // namespace veskgen
