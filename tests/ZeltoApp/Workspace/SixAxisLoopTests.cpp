#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <QSignalSpy>
#include <QTest>

#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/SixAxisLoop.hpp"

namespace zelto::sixAxisLoopTests {

// A reader whose device, axes and buttons the test sets.
class FakeReader final : public SixAxisReading {
 public:
  SixAxisValues axes() const override { return axes_; }
  bool isConnected() const override { return connected_; }
  long long buttonPresses() const override { return presses_; }

  void setConnected(bool connected) {
    connected_ = connected;
    emit isConnectedChanged();
  }
  void setAxes(SixAxisValues axes) { axes_ = axes; }

 private:
  SixAxisValues axes_;
  bool connected_ = false;
  long long presses_ = 0;
};

TEST(SixAxisLoopTests, ThePanScaleFollowsThePartsDiagonal) {
  struct Case {
    const char* name;
    std::optional<BoundingBox> bounds;
    float scale;
  };
  const std::vector<Case> cases = {
      {"no part", std::nullopt, 0.1f},
      {"100 mm cube", BoundingBox{Vector3D{-50, -50, 0}, Vector3D{50, 50, 100}}, 0.1732f},
      {"flat plate", BoundingBox{Vector3D{0, 0, 0}, Vector3D{300, 400, 0}}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SixAxisLoop::scale(c.bounds), c.scale, 1e-4);
  }
}

TEST(SixAxisLoopTests, TheTimerRunsOnlyInTheActiveWindowWithAConnectedDevice) {
  struct Case {
    const char* name;
    bool hasReader;
    bool connected;
    bool active;
    bool running;
  };
  const std::vector<Case> cases = {
      {"active, connected", true, true, true, true},
      {"inactive window", true, true, false, false},
      {"no device", true, false, true, false},
      {"no reader", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewportCamera camera;
    FakeReader reader;
    reader.setConnected(c.connected);
    SixAxisLoop loop(camera, [] { return std::nullopt; });
    loop.setReader(c.hasReader ? &reader : nullptr);
    loop.setWindowActive(c.active);
    EXPECT_EQ(loop.isRunning(), c.running);
  }
}

TEST(SixAxisLoopTests, TheLoopFollowsTheDeviceAndTheWindowAsTheyChange) {
  ViewportCamera camera;
  FakeReader reader;
  SixAxisLoop loop(camera, [] { return std::nullopt; });
  loop.setReader(&reader);
  loop.setWindowActive(true);
  EXPECT_FALSE(loop.isRunning());
  reader.setConnected(true);
  EXPECT_TRUE(loop.isRunning());
  loop.setWindowActive(false);
  EXPECT_FALSE(loop.isRunning());
  loop.setWindowActive(true);
  reader.setConnected(false);
  EXPECT_FALSE(loop.isRunning());
}

TEST(SixAxisLoopTests, TicksComeFromTheTimerWhileTheLoopRuns) {
  ViewportCamera camera;
  FakeReader reader;
  reader.setConnected(true);
  reader.setAxes(SixAxisValues{Vector3f{0, 1, 0}, Vector3f{}});
  SixAxisLoop loop(camera, [] { return std::nullopt; });
  QSignalSpy steps(&loop, &SixAxisLoop::stepped);
  loop.setReader(&reader);
  loop.setWindowActive(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return steps.count() >= 3; }, 5000));
  EXPECT_LT(camera.zoom(), 1.0f);
  loop.setWindowActive(false);
  const int stopped = steps.count();
  QTest::qWait(3 * static_cast<int>(SixAxisLoop::period.count()));
  EXPECT_EQ(steps.count(), stopped);
}

TEST(SixAxisLoopTests, AStepHandsTheCameraTheTimeReallyElapsedAndThePartsScale) {
  ViewportCamera camera;
  FakeReader reader;
  reader.setConnected(true);
  // Pushing forward zooms by e^(−elapsed); pushing right pans by 0.8 × scale × elapsed.
  reader.setAxes(SixAxisValues{Vector3f{1, 1, 0}, Vector3f{}});
  const BoundingBox cube{Vector3D{-50, -50, 0}, Vector3D{50, 50, 100}};
  SixAxisLoop loop(camera, [&] { return std::optional<BoundingBox>(cube); });
  loop.setReader(&reader);
  loop.setWindowActive(true);
  // A main thread held up for 80 ms: the next step covers all of it, not just one period.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  loop.step();
  const double elapsed = -std::log(camera.zoom());
  EXPECT_GE(elapsed, 0.08);
  EXPECT_LT(elapsed, 5.0);
  EXPECT_NEAR(camera.offset().x / elapsed, ViewportCameraState::sixAxisPanRate * 0.1732, 1e-3);
}

}  // namespace zelto::sixAxisLoopTests
