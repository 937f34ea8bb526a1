#include "ZeltoDesignSystem/TextScale.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>

#include "ZeltoDesignSystem/Support/ScopedTextScale.hpp"

namespace zelto::textScaleTests {

using designSystemSupport::ScopedTextScale;

TEST(TextScaleTests, FollowsTheApplicationFontFromItsStartingSize) {
  EXPECT_DOUBLE_EQ(TextScale::factor(), 1.0);
  EXPECT_FALSE(TextScale::isAccessibilitySize());
  EXPECT_EQ(TextScale::scaled(120), 120);
  {
    const ScopedTextScale largest(1.35);
    EXPECT_NEAR(TextScale::factor(), 1.35, 1e-9);
    EXPECT_FALSE(TextScale::isAccessibilitySize());
    EXPECT_EQ(TextScale::scaled(72), 97);  // 97.2
  }
  {
    const ScopedTextScale accessibility(1.6);
    EXPECT_TRUE(TextScale::isAccessibilitySize());
    EXPECT_EQ(TextScale::scaled(120), 192);
    EXPECT_EQ(TextScale::scaled(22), 35);  // 35.2
  }
  EXPECT_DOUBLE_EQ(TextScale::factor(), 1.0);
}

}  // namespace zelto::textScaleTests
