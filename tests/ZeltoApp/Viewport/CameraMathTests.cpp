#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "ZeltoApp/Viewport/CameraMath.hpp"

namespace zelto::cameraMathTests {

// An independent model of the rotations, in double precision with 3 × 3 matrices, against which the
// camera's single-precision quaternions are checked.
using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

Matrix rotation(Vector axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

Vector apply(const Matrix& m, Vector v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Matrix matrixOf(Quaternion q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
           {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
           {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

Vector toVector(Vector3f v) { return {v.x, v.y, v.z}; }

void expectMatrixNear(const Matrix& actual, const Matrix& expected, double tolerance) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << "at " << i << ", " << j;
}

void expectNear(Vector actual, Vector expected, double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Quaternions q and −q are the same rotation.
void expectSameRotation(Quaternion actual, Quaternion expected, float tolerance) {
  const float sign =
      actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(actual.x, sign * expected.x, tolerance);
  EXPECT_NEAR(actual.y, sign * expected.y, tolerance);
  EXPECT_NEAR(actual.z, sign * expected.z, tolerance);
  EXPECT_NEAR(actual.w, sign * expected.w, tolerance);
}

void expectUnit(Quaternion q) { EXPECT_NEAR(q.length(), 1.0f, 1e-6f); }

// A scene camera turned away from the default pose, to show that the results do not assume it.
CameraBasis tiltedCamera() {
  const Quaternion pose = Quaternion::fromAxisAngle({0, 1, 0}, 0.7f) * Quaternion::fromAxisAngle({1, 0, 0}, -0.4f);
  return {pose.rotate({1, 0, 0}), pose.rotate({0, 1, 0}), pose.rotate({0, 0, 1})};
}

TEST(CameraMathTests, BaseOrientationsAreTheDocumentedRotations) {
  const Quaternion perspective = ViewportCameraState::perspectiveBase();
  expectSameRotation(perspective, {0.2381078f, -0.26310518f, -0.06718179f, 0.9325057f}, 1e-6f);
  expectMatrixNear(matrixOf(perspective), multiply(rotation({1, 0, 0}, 0.5), rotation({0, 1, 0}, -0.55)), 1e-6);
  // The top view shows model +Y (scene −z) pointing up on the screen.
  expectNear(apply(matrixOf(ViewportCameraState::topBase()), {0, 0, -1}), {0, 1, 0}, 1e-6);
}

TEST(CameraMathTests, ZoomStaysWithinItsLimitsAndIgnoresUnusableFactors) {
  struct Case {
    float start;
    float factor;
    float expected;
  };
  const Case cases[] = {
      {5, 3, 10},  {1, 0.1f, 0.2f},    {2, 1.5f, 3},  {1, 0, 1},       {1, -2, 1},        {1, INFINITY, 1},
      {1, NAN, 1}, {0.3f, 0.5f, 0.2f}, {9, 1.2f, 10}, {1, 0.2f, 0.2f}, {1, -INFINITY, 1},
  };
  for (const Case& c : cases) {
    ViewportCameraState camera;
    camera.zoom = c.start;
    camera.zoomBy(c.factor);
    EXPECT_FLOAT_EQ(camera.zoom, c.expected) << c.start << " × " << c.factor;
  }
}

TEST(CameraMathTests, OrientingShowsTheSideFacingTheViewerWithItsUpDirectionUp) {
  struct Case {
    std::string name;
    CameraBasis camera;
    Quaternion base;
  };
  const Case cases[] = {
      {"default camera, perspective", CameraBasis::identity(), ViewportCameraState::perspectiveBase()},
      {"default camera, top", CameraBasis::identity(), ViewportCameraState::topBase()},
      {"tilted camera, perspective", tiltedCamera(), ViewportCameraState::perspectiveBase()},
  };
  for (const Case& c : cases) {
    for (ViewDirection direction : allViewDirections) {
      SCOPED_TRACE(c.name + ", " + std::string(rawValue(direction)));
      ViewportCameraState camera;
      camera.spin = Quaternion::fromAxisAngle({0.6f, 0, 0.8f}, 1.1f);
      camera.orient(direction, c.camera, c.base);
      expectUnit(camera.spin);
      EXPECT_EQ(camera.orientations, 1);
      const Matrix shown = matrixOf(camera.spin * c.base);
      const Vector3f side = vector(direction);
      const Vector3f up = upDirection(direction);
      // Model (x, y, z) is the scene vector (x, z, −y).
      expectNear(apply(shown, {side.x, side.z, -side.y}), toVector(c.camera.back), 2e-6);
      expectNear(apply(shown, {up.x, up.z, -up.y}), toVector(c.camera.up), 2e-6);
    }
  }
}

TEST(CameraMathTests, OrientingWithTheDefaultCameraGivesTheDocumentedRotations) {
  const CameraBasis camera = CameraBasis::identity();
  const Quaternion perspective = ViewportCameraState::perspectiveBase();
  struct Case {
    ViewDirection direction;
    Quaternion base;
    Quaternion shown;
  };
  const Case cases[] = {
      {ViewDirection::front, perspective, Quaternion::identity()},
      {ViewDirection::right, perspective, {0, -0.70710677f, 0, 0.70710677f}},
      {ViewDirection::back, perspective, {0, 1, 0, 0}},
      {ViewDirection::top, ViewportCameraState::topBase(), ViewportCameraState::topBase()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.direction)));
    ViewportCameraState state;
    state.orient(c.direction, camera, c.base);
    expectSameRotation(state.spin * c.base, c.shown, 1e-6f);
  }
  ViewportCameraState state;
  state.orient(ViewDirection::front, camera, perspective);
  expectSameRotation(state.spin, {-0.2381078f, 0.26310518f, 0.06718179f, 0.9325057f}, 1e-6f);
  state = {};
  state.orient(ViewDirection::top, camera, ViewportCameraState::topBase());
  expectSameRotation(state.spin, Quaternion::identity(), 1e-6f);
  // Asking again for the side already shown is still counted.
  state.orient(ViewDirection::top, camera, ViewportCameraState::topBase());
  EXPECT_EQ(state.orientations, 2);
}

TEST(CameraMathTests, ADragTurnsAboutTheShownVerticalAxisThenTheScreensHorizontalOne) {
  const Quaternion base = ViewportCameraState::perspectiveBase();
  const Quaternion tilts[] = {Quaternion::identity(), Quaternion::fromAxisAngle({1, 0, 0}, 0.9f),
                              Quaternion::fromAxisAngle({0.48f, 0.6f, 0.64f}, 2.3f)};
  for (const CameraBasis& camera : {CameraBasis::identity(), tiltedCamera()}) {
    for (Quaternion tilt : tilts) {
      for (auto [dx, dy] : {std::pair{0.3f, 0.0f}, std::pair{-0.7f, 0.25f}, std::pair{0.0f, -1.2f}}) {
        ViewportCameraState state;
        state.spin = tilt;
        const Matrix before = matrixOf(tilt * base);
        const Vector vertical = apply(before, {0, 1, 0});
        state.turn(dx, dy, camera, base);
        expectUnit(state.spin);
        const Matrix expected =
            multiply(multiply(rotation(toVector(camera.right), dy), rotation(vertical, dx)), before);
        expectMatrixNear(matrixOf(state.spin * base), expected, 2e-6);
        if (dy == 0) {
          expectNear(apply(matrixOf(state.spin * base), {0, 1, 0}), vertical, 1e-6);
        }
      }
    }
  }
}

TEST(CameraMathTests, UnusableDragsLeaveTheCameraUnchanged) {
  for (auto [dx, dy] : {std::pair{NAN, 0.0f}, std::pair{0.1f, INFINITY}, std::pair{-INFINITY, NAN}}) {
    ViewportCameraState state;
    state.spin = Quaternion::fromAxisAngle({0, 1, 0}, 0.4f);
    const ViewportCameraState before = state;
    state.turn(dx, dy, CameraBasis::identity(), ViewportCameraState::perspectiveBase());
    EXPECT_EQ(state, before);
  }
}

TEST(CameraMathTests, ThreeDMouseStepsZoomPanAndTurnAboutTheScreensAxes) {
  {
    ViewportCameraState state;
    state.apply({{0, 1, 0}, {0, 0, 0}}, 0.016f, 1);
    EXPECT_NEAR(state.zoom, 0.98413f, 1e-5f);
    EXPECT_NEAR(state.zoom, std::exp(-0.016), 1e-6);
    EXPECT_EQ(state.offset, Vector3f{});
    EXPECT_EQ(state.spin, Quaternion::identity());
  }
  const SixAxisValues reading{{0.5f, -0.25f, 0.75f}, {0.3f, -0.6f, 0.9f}};
  const float dt = 0.02f;
  const float scale = 1.5f;
  ViewportCameraState state;
  state.spin = Quaternion::fromAxisAngle({0, 0, 1}, 0.5f);
  state.offset = {0.01f, 0.02f, 0.03f};
  const Matrix before = matrixOf(state.spin);
  state.apply(reading, dt, scale);
  expectUnit(state.spin);
  EXPECT_NEAR(state.zoom, std::exp(0.25 * 0.02), 1e-6);
  EXPECT_NEAR(state.offset.x, 0.01 + 0.5 * 0.8 * 1.5 * 0.02, 1e-7);
  EXPECT_NEAR(state.offset.y, 0.02 - 0.75 * 0.8 * 1.5 * 0.02, 1e-7);
  EXPECT_FLOAT_EQ(state.offset.z, 0.03f);
  const double a = 2.094395 * 0.02;
  const Matrix expected = multiply(
      multiply(multiply(rotation({0, 1, 0}, -0.9 * a), rotation({1, 0, 0}, 0.3 * a)), rotation({0, 0, 1}, 0.6 * a)),
      before);
  expectMatrixNear(matrixOf(state.spin), expected, 2e-6);
}

TEST(CameraMathTests, RestingReadingsAndEmptyTimeStepsDoNothing) {
  struct Case {
    SixAxisValues reading;
    float elapsed;
    float scale;
  };
  const Case cases[] = {
      {{}, 0.016f, 1},
      {{{0, 1, 0}, {0, 0, 0}}, 0, 1},
      {{{0, 1, 0}, {0, 0, 0}}, -0.016f, 1},
      {{{0, 1, 0}, {0, 0, 0}}, NAN, 1},
      {{{0, 1, 0}, {NAN, 0, 0}}, 0.016f, 1},
      {{{1, 0, 0}, {0, 0, 0}}, 0.016f, INFINITY},
  };
  for (const Case& c : cases) {
    ViewportCameraState state;
    state.zoom = 2;
    const ViewportCameraState before = state;
    state.apply(c.reading, c.elapsed, c.scale);
    EXPECT_EQ(state, before);
  }
}

TEST(CameraMathTests, ResetKeepsTheOrientationCount) {
  ViewportCameraState state;
  state.zoom = 3;
  state.offset = {1, 2, 3};
  state.orient(ViewDirection::left, CameraBasis::identity(), ViewportCameraState::perspectiveBase());
  state.reset();
  EXPECT_EQ(state.zoom, 1);
  EXPECT_EQ(state.spin, Quaternion::identity());
  EXPECT_EQ(state.offset, Vector3f{});
  EXPECT_EQ(state.orientations, 1);
}

}  // namespace zelto::cameraMathTests
