// Packing the dimensions of one side into rows, and the crossings between rows.

#include <gtest/gtest.h>

#include "ZeltoExport/Drawings/DimensionRows.hpp"

namespace zelto {
namespace dimensionRowsTests {

using DimensionRows::Item;

TEST(DimensionRowsTests, ExtentsCoverLineArrowsAndFigures) {
  const struct {
    Item item;
    double low;
    double high;
  } cases[] = {
      {{10, 15, 8, false}, 10 - 4, 15 + 12.5},  // figures beyond the high end
      {{10, 15, 8, true}, 10 - 12.5, 15 + 4},
      {{10, 15, 3, false}, 6, 19},   // figures fit: outside arrows only
      {{0, 20, 30, false}, -5, 25},  // long span, figures wider than it
      {{0, 20, 4, false}, 0, 20},
  };
  for (const auto& c : cases) {
    const DimensionRows::Extent e = DimensionRows::extent(c.item);
    EXPECT_DOUBLE_EQ(e.low, c.low);
    EXPECT_DOUBLE_EQ(e.high, c.high);
  }
}

TEST(DimensionRowsTests, ItemsShareARowOnlyWithOneMillimetreBetween) {
  // The shorter second item is placed first.
  const struct {
    double secondLow;
    std::vector<int> rows;
  } cases[] = {{25, {0, 0}}, {21, {0, 0}}, {20.5, {1, 0}}};
  for (const auto& c : cases) {
    const auto a = DimensionRows::assign({{0, 20, 2, false}, {c.secondLow, 40, 2, false}});
    EXPECT_EQ(a.rows, c.rows) << c.secondLow;
    EXPECT_EQ(a.count, c.rows[0] + 1);
  }
}

TEST(DimensionRowsTests, ShortestGoesInnermostAndSharedEndsDoNotCross) {
  const auto shared = DimensionRows::assign({{0, 30, 2, false}, {0, 10, 2, false}});
  EXPECT_EQ(shared.rows, (std::vector<int>{1, 0}));
  EXPECT_EQ(shared.count, 2);
  EXPECT_TRUE(shared.crossings.empty());
  // The outer dimension's end at 5 runs through the inner one's figures.
  const auto crossing = DimensionRows::assign({{5, 30, 2, false}, {0, 10, 2, false}});
  EXPECT_EQ(crossing.rows, (std::vector<int>{1, 0}));
  EXPECT_EQ(crossing.crossings, (std::vector<std::size_t>{0}));
  EXPECT_EQ(DimensionRows::assign({}).count, 0);
}

}  // namespace dimensionRowsTests
}  // namespace zelto
