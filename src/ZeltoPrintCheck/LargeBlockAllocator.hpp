#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zelto {

// An allocator for the per-triangle arrays of a print check. A mesh of a million triangles has arrays
// of tens of megabytes, each touched for the first time within one check; on a virtual machine every
// 4 KB page fault costs several microseconds, more than the work done on the page. Blocks of 8 MB or
// more are therefore aligned to 2 MB, padded to whole 2 MB pages and handed to the kernel's
// transparent huge pages (advice only: without them the block works the same), so one fault maps
// 2 MB. Smaller blocks come from the heap as usual: there a check run again and again reuses pages the
// heap already holds, which a fresh huge page, cleared on its first touch, would cost more than.
template <typename T>
class LargeBlockAllocator {
 public:
  using value_type = T;

  static constexpr std::size_t hugePage = std::size_t{1} << 21;
  static constexpr std::size_t largeBlock = std::size_t{1} << 23;

  LargeBlockAllocator() noexcept = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T) - hugePage) {
      throw std::bad_array_new_length();
    }
    const std::size_t bytes = count * sizeof(T);
    if (bytes < largeBlock) {
      return std::allocator<T>().allocate(count);
    }
    const std::size_t padded = paddedSize(bytes);
    void* block = ::operator new (padded, std::align_val_t{hugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, padded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < largeBlock) {
      std::allocator<T>().deallocate(block, count);
      return;
    }
    ::operator delete (block, std::align_val_t{hugePage});
  }

  template <typename U>
  friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
    return true;
  }

 private:
  static std::size_t paddedSize(std::size_t bytes) { return (bytes + hugePage - 1) / hugePage * hugePage; }
};

// A vector whose storage, once large, lies in huge pages.
template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace zelto
