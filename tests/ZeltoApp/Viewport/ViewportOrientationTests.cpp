#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ZeltoApp/Support/OrthographicProjector.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"

namespace zelto::viewportOrientationTests {

TEST(ViewportOrientationTests, ObserversHearOfChangesAndTheCallbackOfEveryMeasuredFrame) {
  ViewportOrientation orientation;
  QSignalSpy axesSpy(&orientation, &ViewportOrientation::axesChanged);
  QSignalSpy cameraSpy(&orientation, &ViewportOrientation::cameraChanged);
  int calls = 0;
  ModelAxes received{};
  orientation.setOnUpdate([&](const ModelAxes& axes) {
    ++calls;
    received = axes;
  });

  testing::OrthographicProjector projector;
  projector.rotation = Quaternion::fromAxisAngle({0, 1, 0}, 0.0005f);
  orientation.update(projector);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(axesSpy.count(), 0);
  EXPECT_EQ(received, orientation.axes());

  projector.rotation = {0, -0.70710677f, 0, 0.70710677f};
  orientation.update(projector);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(axesSpy.count(), 1);
  EXPECT_EQ(cameraSpy.count(), 0);
  EXPECT_NEAR(orientation.screenAxis(ViewDirection::right).z, 1, 1e-6f);

  projector.camera = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
  orientation.update(projector);
  EXPECT_EQ(cameraSpy.count(), 1);
  EXPECT_EQ(orientation.camera(), projector.camera);

  projector.visible = false;
  orientation.update(projector);
  EXPECT_EQ(calls, 3);
}

}  // namespace zelto::viewportOrientationTests
