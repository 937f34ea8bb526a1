#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <utility>

#include "ZeltoFoundation/KeyTable.hpp"

namespace zelto {
namespace keyTableTests {

// Random inserts, look-ups and erasures over a small key range, so that keys come back after
// being erased and erased slots are reused, with growth from empty and tables that shrink back.
TEST(KeyTableTests, AgreesWithAMapThroughInsertsAndErasures) {
  std::mt19937_64 random(7);
  KeyTable<std::uint32_t> table;
  std::unordered_map<std::uint64_t, std::uint32_t> reference;
  for (int round = 0; round < 200000; ++round) {
    // Edge-like keys: two indices, the upper half never all ones.
    const std::uint64_t key = ((random() % 300) << 32) | (random() % 300);
    const auto value = static_cast<std::uint32_t>(round);
    switch (random() % 3) {
      case 0: {
        const auto [slot, inserted] = table.insert(key, value);
        const auto [place, added] = reference.emplace(key, value);
        ASSERT_EQ(inserted, added);
        ASSERT_EQ(*slot, place->second);
        break;
      }
      case 1:
        table.erase(key);
        reference.erase(key);
        break;
      default: {
        const std::uint32_t* found = table.find(key);
        const auto known = reference.find(key);
        ASSERT_EQ(found != nullptr, known != reference.end());
        if (found != nullptr) {
          ASSERT_EQ(*found, known->second);
        }
      }
    }
  }
  for (const auto& [key, value] : reference) {
    const std::uint32_t* found = std::as_const(table).find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
}

TEST(KeyTableTests, EmptyAndReservedTablesFindNothing) {
  KeyTable<int> table;
  EXPECT_EQ(table.find(0), nullptr);
  table.erase(0);
  table.reserve(1000);
  EXPECT_EQ(table.find(12), nullptr);
  *table.insert(12, 0).first = 5;
  EXPECT_EQ(*table.find(12), 5);
  EXPECT_FALSE(table.insert(12, 9).second);
  EXPECT_EQ(*table.find(12), 5);
}

}  // namespace keyTableTests
}  // namespace zelto
