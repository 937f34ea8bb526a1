#pragma once

#include <array>
#include <optional>

#include "ZeltoApp/Viewport/CameraBasis.hpp"
#include "ZeltoApp/Viewport/Quaternion.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"

namespace zelto {

// A point of the view, in its own coordinates (device-independent pixels, y down).
struct ViewPoint {
  double x = 0;
  double y = 0;
};

struct Ray {
  Vector3f origin;
  Vector3f direction;
};

// What the tracker needs of the rendered scene: projecting world points into the view, casting rays
// from view points, and where the part's root entity stands.
class SceneProjector {
 public:
  virtual ~SceneProjector() = default;
  virtual std::optional<ViewPoint> project(Vector3f worldPoint) const = 0;
  virtual std::optional<Ray> ray(ViewPoint viewPoint) const = 0;
  virtual Vector3f rootPosition() const = 0;
  virtual Quaternion rootRotation() const = 0;
};

// The model's X, Y and Z axes as shown, each by its components along the camera's right, up and
// back: on-screen horizontal and vertical extent, and towards the viewer when positive.
using ModelAxes = std::array<Vector3f, 3>;

// Measures the scene camera's frame and the part's shown axes after each rendered frame. The scene's
// camera is moved by the viewport's orbit controls, so it is measured rather than predicted.
class OrientationTracker {
 public:
  // Moves smaller than this are not worth a redraw of the observers.
  static constexpr float tolerance = 0.001f;

  struct Changes {
    bool camera = false;
    bool axes = false;
  };

  const CameraBasis& camera() const { return camera_; }
  const ModelAxes& axes() const { return axes_; }

  // Measures the scene once; none when the root has no projection or no camera frame can be made.
  std::optional<Changes> update(const SceneProjector& projector);

  // The side's outward direction as shown: the entry of its axis, negated for left, front and
  // bottom.
  Vector3f screenAxis(ViewDirection direction) const;

 private:
  CameraBasis camera_ = CameraBasis::identity();
  ModelAxes axes_ = {Vector3f{1, 0, 0}, Vector3f{0, 0, -1}, Vector3f{0, 1, 0}};
};

}  // namespace zelto
