/*
 * Pins glibc's mmap threshold at one megabyte with mallopt.
 */
#include "app/ProcessMemory.h"

#include <malloc.h>

namespace veskgen {

void ReturnLargeBlocksToTheSystem() {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace veskgen
