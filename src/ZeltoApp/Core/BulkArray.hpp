#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zelto {

namespace bulkStorage {

// Blocks of at least this size are mapped straight from the system and given straight back.
inline constexpr std::size_t directBytes = std::size_t{2} << 20;

// A block of `bytes` (at least `directBytes`) fresh from the system, starting on a 2 MB boundary
// and on huge pages where the system allows them, so that it is faulted in and cleared in a few
// large pages rather than hundreds of small ones. Throws `std::bad_alloc` when nothing is mapped.
void* map(std::size_t bytes);

// Gives a block from `map` of the same size back to the system.
void unmap(void* block, std::size_t bytes) noexcept;

}  // namespace bulkStorage

// An allocator for arrays that may be large and are written once: small blocks come from the
// ordinary heap, large ones from `bulkStorage`. Elements made without a value (`resize(n)`, a
// count constructor) are default-initialised, so trivial ones are not filled before their one
// write.
template <class T>
class BulkAllocator {
 public:
  using value_type = T;

  BulkAllocator() = default;
  template <class U>
  BulkAllocator(const BulkAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < bulkStorage::directBytes) return std::allocator<T>().allocate(count);
    static_assert(alignof(T) <= 4096, "mapped blocks are page-aligned");
    return static_cast<T*>(bulkStorage::map(bytes));
  }

  void deallocate(T* block, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < bulkStorage::directBytes) {
      std::allocator<T>().deallocate(block, count);
    } else {
      bulkStorage::unmap(block, bytes);
    }
  }

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    std::construct_at(place, std::forward<Arguments>(arguments)...);
  }

  friend bool operator==(const BulkAllocator&, const BulkAllocator&) noexcept { return true; }
};

// A contiguous array (a `std::vector` in every use) whose large storage comes straight from the
// system and goes straight back when freed. `resize(n)` leaves trivial elements unwritten.
template <class T>
class BulkArray : public std::vector<T, BulkAllocator<T>> {
  using Base = std::vector<T, BulkAllocator<T>>;

 public:
  using Base::Base;
  using Base::operator=;

  // A copy as a plain vector, for code that keeps its elements in one.
  operator std::vector<T>() const { return std::vector<T>(this->begin(), this->end()); }

  friend bool operator==(const BulkArray& left, const BulkArray& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
  }
  friend bool operator==(const BulkArray& left, const std::vector<T>& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end());
  }
};

}  // namespace zelto
