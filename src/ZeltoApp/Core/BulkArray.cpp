#include "ZeltoApp/Core/BulkArray.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <new>

namespace zelto::bulkStorage {

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

std::size_t pageSize() {
  static const std::size_t size = [] {
    const long reported = ::sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::size_t>(reported) : std::size_t{4096};
  }();
  return size;
}

// Whole small pages: a tail shorter than a huge page stays on small pages, so a block holds at
// most one small page more than it needs.
std::size_t mappedLength(std::size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

}  // namespace

void* map(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - 2 * hugePage) throw std::bad_alloc();
  const std::size_t length = mappedLength(bytes);
  // A huge page more than needed, so that the block can start on a huge-page boundary; the excess
  // on either side goes back at once.
  const std::size_t span = length + hugePage - pageSize();
  void* const mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (first + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t end = start + length;
  if (start > first) ::munmap(mapped, start - first);
  if (first + span > end) ::munmap(reinterpret_cast<void*>(end), first + span - end);
#if defined(MADV_HUGEPAGE)
  // Refused where huge pages are off or unsupported: the block then keeps small pages.
  ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(start);
}

void unmap(void* block, std::size_t bytes) noexcept { ::munmap(block, mappedLength(bytes)); }

}  // namespace zelto::bulkStorage
