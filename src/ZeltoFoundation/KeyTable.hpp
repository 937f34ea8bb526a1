#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zelto {

// Values by 64-bit key, filed by open addressing in two flat arrays: mesh code looks up millions
// of edges and edge-face pairs, where a hash map's node per entry costs an allocation, and as much
// again to free. Keys whose upper half is all ones are reserved; edges and pairs of 32-bit indices
// below UINT32_MAX never are.
template <class Value>
class KeyTable {
 public:
  // Room for `count` keys without growing.
  void reserve(std::size_t count) {
    if (2 * count > keys_.size()) rehash(2 * count);
  }

  // The key's value, and whether the key was new (its value then `initial`).
  std::pair<Value*, bool> insert(std::uint64_t key, const Value& initial) {
    if (2 * (used_ + 1) > keys_.size()) rehash(std::max(kLeast, 4 * live_));
    const std::size_t mask = keys_.size() - 1;
    std::size_t erased = kNoSlot;
    std::size_t i = slotOf(key);
    for (;; i = (i + 1) & mask) {
      if (keys_[i] == key) return {&values_[i], false};
      if (keys_[i] == kErased && erased == kNoSlot) erased = i;
      if (keys_[i] == kFree) break;
    }
    if (erased != kNoSlot) {
      i = erased;
    } else {
      ++used_;
    }
    keys_[i] = key;
    values_[i] = initial;
    ++live_;
    return {&values_[i], true};
  }

  Value* find(std::uint64_t key) {
    const std::size_t i = find_(key);
    return i == kNoSlot ? nullptr : &values_[i];
  }
  const Value* find(std::uint64_t key) const {
    const std::size_t i = find_(key);
    return i == kNoSlot ? nullptr : &values_[i];
  }

  void erase(std::uint64_t key) {
    const std::size_t i = find_(key);
    if (i == kNoSlot) return;
    keys_[i] = kErased;
    --live_;
  }

 private:
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};
  static constexpr std::uint64_t kErased = kFree - 1;
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  static constexpr std::size_t kLeast = 64;

  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }

  // Every probe ends at a free slot: `used_` (filled and erased slots) stays under half.
  std::size_t find_(std::uint64_t key) const {
    if (keys_.empty()) return kNoSlot;
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask) {
      if (keys_[i] == key) return i;
      if (keys_[i] == kFree) return kNoSlot;
    }
  }

  // The live keys again, in at least `least` slots, without the erased ones.
  void rehash(std::size_t least) {
    std::size_t capacity = kLeast;
    int bits = 6;
    while (capacity < least) {
      capacity *= 2;
      ++bits;
    }
    std::vector<std::uint64_t> keys(capacity, kFree);
    // A value is read only where its key is filed: no need to clear them.
    std::unique_ptr<Value[]> values(new Value[capacity]);
    std::swap(keys, keys_);
    std::swap(values, values_);
    shift_ = 64 - bits;
    used_ = live_;
    const std::size_t mask = capacity - 1;
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (keys[j] == kFree || keys[j] == kErased) continue;
      std::size_t i = slotOf(keys[j]);
      while (keys_[i] != kFree) i = (i + 1) & mask;
      keys_[i] = keys[j];
      values_[i] = values[j];
    }
  }

  std::vector<std::uint64_t> keys_;
  std::unique_ptr<Value[]> values_;
  std::size_t used_ = 0;  // filled and erased slots
  std::size_t live_ = 0;  // filled slots
  int shift_ = 58;
};

}  // namespace zelto
