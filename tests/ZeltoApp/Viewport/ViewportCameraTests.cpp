#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Viewport/ViewportCamera.hpp"

namespace zelto::viewportCameraTests {

struct Spies {
  explicit Spies(ViewportCamera& camera)
      : zoom(&camera, &ViewportCamera::zoomChanged),
        spin(&camera, &ViewportCamera::spinChanged),
        offset(&camera, &ViewportCamera::offsetChanged),
        orientations(&camera, &ViewportCamera::orientationsChanged) {}
  QSignalSpy zoom;
  QSignalSpy spin;
  QSignalSpy offset;
  QSignalSpy orientations;
};

TEST(ViewportCameraTests, EachFieldSignalsOnlyWhenItChanges) {
  ViewportCamera camera;
  Spies spies(camera);
  camera.setZoom(1);
  camera.setSpin(Quaternion::identity());
  camera.setOffset({});
  camera.zoomBy(0);
  camera.zoomBy(NAN);
  camera.apply({}, 0.016f, 1);
  EXPECT_EQ(spies.zoom.count() + spies.spin.count() + spies.offset.count() + spies.orientations.count(), 0);

  camera.zoomBy(2);
  camera.zoomBy(20);
  camera.zoomBy(3);  // already at the top
  EXPECT_EQ(spies.zoom.count(), 2);
  EXPECT_FLOAT_EQ(camera.zoom(), 10);

  camera.apply({{0.5f, 0, 0}, {0, 0, 0}}, 0.016f, 1);
  EXPECT_EQ(spies.offset.count(), 1);
  EXPECT_EQ(spies.spin.count(), 0);
  EXPECT_EQ(spies.zoom.count(), 2);
}

TEST(ViewportCameraTests, DirectWritesIgnoreValuesThatAreNotFiniteAndKeepTheSpinOfUnitLength) {
  ViewportCamera camera;
  Spies spies(camera);
  camera.setZoom(NAN);
  camera.setSpin({NAN, 0, 0, 1});
  camera.setOffset({0, INFINITY, 0});
  EXPECT_EQ(camera.state(), ViewportCameraState{});
  EXPECT_EQ(spies.zoom.count() + spies.spin.count() + spies.offset.count(), 0);

  camera.setSpin({0, 0, 3, 4});
  EXPECT_FLOAT_EQ(camera.spin().z, 0.6f);
  EXPECT_FLOAT_EQ(camera.spin().w, 0.8f);
  camera.setZoom(4);
  EXPECT_EQ(camera.zoom(), 4);
  EXPECT_EQ(spies.zoom.count(), 1);
  EXPECT_EQ(spies.spin.count(), 1);
}

TEST(ViewportCameraTests, OrientingCountsEveryRequestEvenWithoutATurn) {
  ViewportCamera camera;
  Spies spies(camera);
  const Quaternion base = ViewportCameraState::perspectiveBase();
  camera.orient(ViewDirection::right, CameraBasis::identity(), base);
  EXPECT_EQ(spies.spin.count(), 1);
  camera.orient(ViewDirection::right, CameraBasis::identity(), base);
  EXPECT_EQ(spies.spin.count(), 1);
  EXPECT_EQ(spies.orientations.count(), 2);
  EXPECT_EQ(camera.orientations(), 2);

  camera.turn(0.3f, 0, CameraBasis::identity(), base);
  EXPECT_EQ(spies.spin.count(), 2);

  camera.setOffset({0.1f, 0, 0});
  camera.reset();
  EXPECT_EQ(camera.state(), (ViewportCameraState{1, Quaternion::identity(), {}, 2}));
  EXPECT_EQ(spies.spin.count(), 3);
  EXPECT_EQ(spies.offset.count(), 2);
  EXPECT_EQ(spies.orientations.count(), 2);
}

}  // namespace zelto::viewportCameraTests
