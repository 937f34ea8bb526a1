#include <gtest/gtest.h>

#include <cmath>

#include "ZeltoApp/Support/OrthographicProjector.hpp"
#include "ZeltoApp/Viewport/OrientationTracker.hpp"

namespace zelto::orientationTrackerTests {

using testing::OrthographicProjector;

void expectVectorNear(Vector3f actual, Vector3f expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(OrientationTrackerTests, AFrontCameraAndAnUnturnedRootGiveTheFrontViewAxes) {
  OrientationTracker tracker;
  OrthographicProjector projector;
  projector.root = {0.02f, -0.01f, 0};
  const auto changes = tracker.update(projector);
  ASSERT_TRUE(changes);
  EXPECT_FALSE(changes->axes);
  EXPECT_FALSE(changes->camera);
  EXPECT_EQ(tracker.camera(), CameraBasis::identity());
  expectVectorNear(tracker.axes()[0], {1, 0, 0});
  expectVectorNear(tracker.axes()[1], {0, 0, -1});
  expectVectorNear(tracker.axes()[2], {0, 1, 0});
}

TEST(OrientationTrackerTests, TheAxesFollowTheRootAndTheCameraFollowsTheScene) {
  OrientationTracker tracker;
  OrthographicProjector projector;
  projector.rotation = {0, -0.70710677f, 0, 0.70710677f};  // model +X towards the viewer
  auto changes = tracker.update(projector);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(changes->axes);
  expectVectorNear(tracker.axes()[0], {0, 0, 1});
  expectVectorNear(tracker.axes()[1], {1, 0, 0});
  expectVectorNear(tracker.screenAxis(ViewDirection::right), {0, 0, 1});
  expectVectorNear(tracker.screenAxis(ViewDirection::front), -tracker.axes()[1]);
  expectVectorNear(tracker.screenAxis(ViewDirection::top), tracker.axes()[2]);
  expectVectorNear(tracker.screenAxis(ViewDirection::bottom), -tracker.axes()[2]);

  // The orbit controls raise the camera above the scene: the measured frame is the camera's own.
  const Quaternion pose = Quaternion::fromAxisAngle({1, 0, 0}, -0.6f);
  projector.camera = {pose.rotate({1, 0, 0}), pose.rotate({0, 1, 0}), pose.rotate({0, 0, 1})};
  projector.rotation = Quaternion::identity();
  changes = tracker.update(projector);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(changes->camera);
  expectVectorNear(tracker.camera().back, projector.camera.back);
  expectVectorNear(tracker.camera().up, projector.camera.up);
  // Model Z (scene y) now leans towards the viewer seen from above.
  expectVectorNear(tracker.axes()[2], {0, std::cos(0.6f), std::sin(0.6f)});
}

TEST(OrientationTrackerTests, MovesWithinTheToleranceAreNotWorthAChange) {
  OrientationTracker tracker;
  OrthographicProjector projector;
  projector.rotation = Quaternion::fromAxisAngle({0, 1, 0}, 0.0005f);
  auto changes = tracker.update(projector);
  ASSERT_TRUE(changes);
  EXPECT_FALSE(changes->axes);
  EXPECT_EQ(tracker.axes()[0], (Vector3f{1, 0, 0}));

  projector.rotation = Quaternion::fromAxisAngle({0, 1, 0}, 0.002f);
  changes = tracker.update(projector);
  ASSERT_TRUE(changes);
  EXPECT_TRUE(changes->axes);
  EXPECT_NEAR(tracker.axes()[0].z, -0.002f, 1e-6f);
}

TEST(OrientationTrackerTests, WithoutAProjectionOrARayNothingIsMeasured) {
  OrientationTracker tracker;
  OrthographicProjector projector;
  projector.rotation = Quaternion::fromAxisAngle({0, 1, 0}, 1);
  projector.visible = false;
  EXPECT_FALSE(tracker.update(projector));
  projector.visible = true;
  projector.castsRays = false;
  EXPECT_FALSE(tracker.update(projector));
  EXPECT_EQ(tracker.axes()[0], (Vector3f{1, 0, 0}));
  EXPECT_EQ(tracker.camera(), CameraBasis::identity());
}

}  // namespace zelto::orientationTrackerTests
