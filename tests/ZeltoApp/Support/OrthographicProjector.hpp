#pragma once

#include <optional>

#include "ZeltoApp/Viewport/OrientationTracker.hpp"

namespace zelto::testing {

// A scene seen through an orthographic camera with the given frame, 100 points per metre, the
// view's centre at (200, 150); rays start on the camera's plane, 5 m back from the origin.
struct OrthographicProjector : SceneProjector {
  CameraBasis camera = CameraBasis::identity();
  Vector3f root;
  Quaternion rotation = Quaternion::identity();
  bool visible = true;
  bool castsRays = true;

  std::optional<ViewPoint> project(Vector3f world) const override {
    if (!visible) {
      return std::nullopt;
    }
    return ViewPoint{200 + 100.0 * world.dot(camera.right), 150 - 100.0 * world.dot(camera.up)};
  }

  std::optional<Ray> ray(ViewPoint point) const override {
    if (!castsRays) {
      return std::nullopt;
    }
    const Vector3f origin = camera.back * 5 + camera.right * static_cast<float>((point.x - 200) / 100) +
                            camera.up * static_cast<float>((150 - point.y) / 100);
    return Ray{origin, -camera.back};
  }

  Vector3f rootPosition() const override { return root; }
  Quaternion rootRotation() const override { return rotation; }
};

}  // namespace zelto::testing
