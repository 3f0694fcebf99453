/*
 * Reserves anonymous private memory with mmap without a swap reservation, so pages are committed
 * when first touched and read as zero, and moves the usable start to the next large-page boundary
 * inside a mapping one large page longer. Move assignment takes all four fields and empties the
 * source, so only one object unmaps. Release unmaps once.
 */
#include "model/ZeroedMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

namespace veskgen {

namespace {

constexpr size_t kPage = 4096;

}  // namespace

ZeroedMemory::ZeroedMemory(size_t bytes) {
  // Zero bytes maps nothing; every field stays null or zero, so Release later unmaps nothing.
  if (bytes == 0) return;
  // Rounds up to whole small pages: 5000 bytes become 8192.
  size_ = (bytes + kPage - 1) / kPage * kPage;
  // Reserved, not committed; the extra large page lets the start move to a boundary.
  mappingSize_ = size_ + kLargePage;
  void* mapping = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  mapping_ = static_cast<std::byte*>(mapping);
  const uintptr_t address = reinterpret_cast<uintptr_t>(mapping_);
  // Distance to the next boundary: an address 4096 past one moves forward 2 MB minus 4096; an
  // aligned address gives 2 MB % 2 MB = 0.
  base_ = mapping_ + (kLargePage - address % kLargePage) % kLargePage;
}

ZeroedMemory& ZeroedMemory::operator=(ZeroedMemory&& other) noexcept {
  if (this != &other) {
    // Unmaps this object's own mapping first, otherwise it would leak when overwritten.
    Release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = std::exchange(other.mappingSize_, 0);
    base_ = std::exchange(other.base_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ZeroedMemory::~ZeroedMemory() {
  Release();
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr) ::munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
}

void ZeroedMemory::AdviseLargePages(size_t from, size_t to) const {
  // The range widens outward to large-page bounds and is clipped to size_: 3 MB..3.5 MB becomes 2
  // MB..4 MB.
  from = from / kLargePage * kLargePage;
  to = std::min((to + kLargePage - 1) / kLargePage * kLargePage, size_);
  if (from < to) ::madvise(base_ + from, to - from, MADV_HUGEPAGE);
}

}  // namespace veskgen
