// Memory for large tables, reserved from the system zeroed and committed page by page as it is
// first touched, so that a table costs what is used of it. Spans of a large page or more can
// ask for large pages: touching memory costs one fault per page, and a fault per 2 MB is far
// cheaper than one per 4 KB (without large pages the advice changes nothing else).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace veskgen {

inline constexpr size_t kLargePage = size_t{2} << 20;

class ZeroedMemory {
 public:
  ZeroedMemory() = default;
  // Reserves bytes, starting on a large-page boundary. Throws std::bad_alloc.
  explicit ZeroedMemory(size_t bytes);
  ZeroedMemory(ZeroedMemory&& other) noexcept { *this = static_cast<ZeroedMemory&&>(other); }
  ZeroedMemory& operator=(ZeroedMemory&& other) noexcept;
  ZeroedMemory(const ZeroedMemory&) = delete;
  ZeroedMemory& operator=(const ZeroedMemory&) = delete;
  ~ZeroedMemory();

  std::byte* data() const { return base_; }
  size_t size() const { return size_; }
  // Asks for large pages for the large pages that [from, to) covers.
  void AdviseLargePages(size_t from, size_t to) const;

 private:
  void Release();

  std::byte* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  std::byte* base_ = nullptr;
  size_t size_ = 0;
};

// A table of count zero entries of a type for which all-zero bytes are a valid value. It asks
// for large pages once a user reaches far enough into it (Reach), so that a small network keeps
// the few small pages it touches.
template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  // From this many bytes in use on, large pages cost less than small ones.
  static constexpr size_t kLargePagesFrom = kLargePage / 8;

  ZeroedArray() = default;
  explicit ZeroedArray(size_t count) : memory_(count * sizeof(T)), count_(count) {}

  // Entries 0..count - 1 are about to be used.
  void Reach(size_t count) const {
    if (!largePages_ && count * sizeof(T) >= kLargePagesFrom) {
      largePages_ = true;
      memory_.AdviseLargePages(0, memory_.size());
    }
  }
  // Reach, and the first count entries.
  std::span<T> first(size_t count) const {
    Reach(count);
    return span().first(count);
  }

  T* data() const { return reinterpret_cast<T*>(memory_.data()); }
  size_t size() const { return count_; }
  T& operator[](size_t i) const { return data()[i]; }
  std::span<T> span() const { return {data(), count_}; }
  T* begin() const { return data(); }
  T* end() const { return data() + count_; }

 private:
  ZeroedMemory memory_;
  size_t count_ = 0;
  mutable bool largePages_ = false;  // advice given; it changes no content
};

}  // namespace veskgen
