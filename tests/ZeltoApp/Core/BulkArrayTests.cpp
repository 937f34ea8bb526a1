#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "ZeltoApp/Core/BulkArray.hpp"

namespace zelto::bulkArrayTests {

using Point = std::array<float, 3>;

Point pointAt(std::size_t i) {
  const auto x = static_cast<float>(i);
  return {x, -x, 0.5f * x};
}

// Arrays on either side of the size that moves storage to system-mapped blocks behave as plain
// vectors: grown element by element, copied, resized, compared and converted.
TEST(BulkArrayTests, ArraysSmallAndLargeHoldWhatAPlainVectorHolds) {
  const std::size_t threshold = bulkStorage::directBytes / sizeof(Point);
  const std::size_t counts[] = {0, 1, 1000, threshold - 1, threshold, threshold + 1, 3 * threshold + 12'345};
  for (const std::size_t count : counts) {
    BulkArray<Point> grown;
    std::vector<Point> plain;
    for (std::size_t i = 0; i < count; ++i) {
      grown.push_back(pointAt(i));
      plain.push_back(pointAt(i));
    }
    ASSERT_EQ(grown.size(), count);
    EXPECT_TRUE(grown == plain) << count;
    EXPECT_EQ(std::vector<Point>(grown), plain) << count;

    BulkArray<Point> written;
    written.resize(count);
    for (std::size_t i = 0; i < count; ++i) written[i] = pointAt(2 * count - i);
    const BulkArray<Point> copy = written;
    EXPECT_EQ(copy, written) << count;
    if (count > 0) {
      EXPECT_FALSE(copy == grown) << count;
      EXPECT_EQ(copy.front(), pointAt(2 * count)) << count;
      EXPECT_EQ(copy.back(), pointAt(count + 1)) << count;
    }

    written.resize(count + 5, Point{1, 2, 3});
    EXPECT_EQ(written[count + 4], (Point{1, 2, 3})) << count;
    EXPECT_FALSE(written == copy) << count;

    // Large storage starts on a 2 MB boundary, where the system can back it with huge pages.
    if (copy.capacity() * sizeof(Point) >= bulkStorage::directBytes) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copy.data()) % bulkStorage::directBytes, 0u) << count;
    }
  }
}

TEST(BulkArrayTests, StorageTheSystemCannotGiveIsRefused) {
  BulkArray<std::uint32_t> array{1, 2, 3};
  EXPECT_THROW(array.reserve(array.max_size()), std::bad_alloc);
  EXPECT_EQ(array, (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace zelto::bulkArrayTests
