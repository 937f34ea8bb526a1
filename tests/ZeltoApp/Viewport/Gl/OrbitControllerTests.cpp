#include "ZeltoApp/Viewport/Gl/OrbitController.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace zelto::orbitControllerTests {

TEST(OrbitControllerTests, startsOnThePositiveZAxisLookingAtItsTarget) {
  OrbitController orbit;
  orbit.fitDiagonal(0.311f);
  EXPECT_NEAR(orbit.distance(), 1.45f * 0.311f, 1e-6);
  EXPECT_LT(orbit.eye().distance({0, 0, orbit.distance()}), 1e-6f);
  EXPECT_LT(orbit.up().distance({0, 1, 0}), 1e-6f);

  orbit.setTarget({0.01f, 0, 0});
  EXPECT_LT(orbit.eye().distance({0.01f, 0, orbit.distance()}), 1e-6f);
}

TEST(OrbitControllerTests, dragsTurnAboutTheTargetAtAFixedDistance) {
  OrbitController orbit;
  orbit.setTarget({0.02f, 0.01f, 0});
  orbit.drag(100, -40);
  EXPECT_NEAR(orbit.yaw(), -0.8f, 1e-6);
  EXPECT_NEAR(orbit.pitch(), 0.32f, 1e-6);
  EXPECT_NEAR(orbit.eye().distance(orbit.target()), orbit.distance(), 1e-6);
  // The camera's up stays square to its line of sight.
  EXPECT_NEAR(orbit.up().dot(orbit.eye() - orbit.target()), 0, 1e-6);

  // Never over the pole, and bad input changes nothing.
  orbit.drag(0, -10000);
  EXPECT_FLOAT_EQ(orbit.pitch(), OrbitController::maximumPitch);
  orbit.drag(std::numeric_limits<float>::quiet_NaN(), 5);
  EXPECT_NEAR(orbit.yaw(), -0.8f, 1e-6);
  orbit.reset();
  EXPECT_EQ(orbit.yaw(), 0);
  EXPECT_EQ(orbit.target(), (Vector3f{}));
}

TEST(OrbitControllerTests, anUnusableDiagonalKeepsTheDefaultDistance) {
  for (const float diagonal : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
    OrbitController orbit;
    orbit.fitDiagonal(diagonal);
    EXPECT_EQ(orbit.distance(), OrbitController::defaultDistance) << diagonal;
  }
}

}  // namespace zelto::orbitControllerTests
