#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto::viewDirectionTests {

TEST(ViewDirectionTests, RawValuesRoundTripAndOnlyExactNamesAreDirections) {
  for (ViewDirection direction : allViewDirections) {
    EXPECT_EQ(viewDirectionFromRawValue(rawValue(direction)), direction);
  }
  EXPECT_EQ(viewDirectionFromRawValue("bottom"), ViewDirection::bottom);
  EXPECT_EQ(viewDirectionFromRawValue("Bottom"), std::nullopt);
  EXPECT_EQ(viewDirectionFromRawValue(""), std::nullopt);
}

TEST(ViewDirectionTests, EachSideHasItsVectorUpDirectionKeyAndLabel) {
  struct Row {
    ViewDirection direction;
    Vector3f vector;
    Vector3f up;
    std::string key;
    std::string label;
  };
  const Row rows[] = {
      {ViewDirection::right, {1, 0, 0}, {0, 0, 1}, "4", "+X"},
      {ViewDirection::left, {-1, 0, 0}, {0, 0, 1}, "3", "\xE2\x88\x92X"},
      {ViewDirection::back, {0, 1, 0}, {0, 0, 1}, "2", "+Y"},
      {ViewDirection::front, {0, -1, 0}, {0, 0, 1}, "1", "\xE2\x88\x92Y"},
      {ViewDirection::top, {0, 0, 1}, {0, 1, 0}, "5", "+Z"},
      {ViewDirection::bottom, {0, 0, -1}, {0, -1, 0}, "6", "\xE2\x88\x92Z"},
  };
  std::set<std::string> keys;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(rawValue(row.direction)));
    EXPECT_EQ(vector(row.direction), row.vector);
    EXPECT_EQ(upDirection(row.direction), row.up);
    EXPECT_EQ(row.vector.dot(row.up), 0.0f);
    EXPECT_EQ(keyEquivalent(row.direction), row.key);
    EXPECT_EQ(axisLabel(row.direction), row.label);
    keys.insert(std::string(keyEquivalent(row.direction)));
  }
  EXPECT_EQ(keys.size(), 6U);
  // The minus sign, not a hyphen.
  EXPECT_EQ(axisLabel(ViewDirection::front).substr(0, 3), "\u2212");
  EXPECT_NE(axisLabel(ViewDirection::front).front(), '-');
}

}  // namespace zelto::viewDirectionTests
