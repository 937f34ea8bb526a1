#include <gtest/gtest.h>

#include "ZeltoApp/Viewport/CameraBasis.hpp"

namespace zelto::cameraBasisTests {

TEST(CameraBasisTests, AForwardVectorAndARoughRightHintMakeARightHandedFrame) {
  const auto basis = CameraBasis::make({0, 0, -3}, {2, 0, 0.7f});
  ASSERT_TRUE(basis);
  EXPECT_EQ(*basis, CameraBasis::identity());

  const auto tilted = CameraBasis::make({1, -1, -1}, {1, 1, -1});
  ASSERT_TRUE(tilted);
  EXPECT_NEAR(tilted->right.length(), 1, 1e-6f);
  EXPECT_NEAR(tilted->right.dot(tilted->back), 0, 1e-6f);
  const Vector3f up = tilted->back.cross(tilted->right);
  EXPECT_NEAR(up.distance(tilted->up), 0, 1e-6f);
  EXPECT_NEAR(tilted->right.cross(tilted->up).distance(tilted->back), 0, 1e-6f);
}

TEST(CameraBasisTests, NoFrameWithoutADirectionOrWithAHintAlongIt) {
  EXPECT_FALSE(CameraBasis::make({0, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(CameraBasis::make({0, 0, -1}, {0, 0, 4}));
  EXPECT_FALSE(CameraBasis::make({0, 0, -1}, {0, 0, 0}));
  EXPECT_FALSE(CameraBasis::make({NAN, 0, -1}, {1, 0, 0}));
}

}  // namespace zelto::cameraBasisTests
