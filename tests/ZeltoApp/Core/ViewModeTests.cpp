#include <gtest/gtest.h>

#include "ZeltoApp/Core/ViewMode.hpp"

namespace zelto::viewModeTests {

TEST(ViewModeTests, RawValuesAreExactAndInOrder) {
  const char* raw[] = {"perspective", "top", "section"};
  ASSERT_EQ(allViewModes.size(), 3u);
  for (std::size_t i = 0; i < allViewModes.size(); ++i) {
    EXPECT_EQ(rawValue(allViewModes[i]), raw[i]);
    EXPECT_EQ(viewModeFromRawValue(raw[i]), allViewModes[i]);
  }
  for (const char* other : {"Section", "", "TOP", " top", "perspective "})
    EXPECT_FALSE(viewModeFromRawValue(other).has_value()) << other;
}

}  // namespace zelto::viewModeTests
