#include "ZeltoTemplates/Model/SpacedPositions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zelto {
namespace {

TEST(SpacedPositionsTests, BothEndsAreKeptAndTheStepIsEven) {
  const struct {
    std::int64_t count;
    double from, to;
    std::vector<double> positions;
  } cases[] = {
      {0, 5, 9, {}},          {-3, 5, 9, {}},           {1, 5, 9, {7}},
      {2, 5, 9, {5, 9}},      {3, 5, 9, {5, 7, 9}},     {3, 9, 5, {9, 7, 5}},
      {5, -10, 10, {-10, -5, 0, 5, 10}},                {2, 4, 4, {4, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spacedPositions(c.count, c.from, c.to), c.positions) << c.count << " " << c.from << " " << c.to;
  }
}

}  // namespace
}  // namespace zelto
