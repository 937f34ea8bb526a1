#include "ZeltoApp/Viewport/OrientationTracker.hpp"

namespace zelto {

std::optional<OrientationTracker::Changes> OrientationTracker::update(const SceneProjector& projector) {
  const std::optional<ViewPoint> centre = projector.project(projector.rootPosition());
  if (!centre) {
    return std::nullopt;
  }
  // A second ray 10 points to the right tells which way the screen's right points in the scene.
  const std::optional<Ray> through = projector.ray(*centre);
  const std::optional<Ray> beside = projector.ray({centre->x + 10, centre->y});
  if (!through || !beside) {
    return std::nullopt;
  }
  const Vector3f rightHint = (beside->origin + beside->direction) - (through->origin + through->direction);
  const std::optional<CameraBasis> basis = CameraBasis::make(through->direction, rightHint);
  if (!basis) {
    return std::nullopt;
  }

  const Quaternion rotation = projector.rootRotation();
  // Model X, Y and Z in scene axes.
  const ModelAxes modelAxes = {Vector3f{1, 0, 0}, Vector3f{0, 0, -1}, Vector3f{0, 1, 0}};
  ModelAxes measured;
  bool axesMoved = false;
  for (std::size_t i = 0; i < modelAxes.size(); ++i) {
    const Vector3f v = rotation.rotate(modelAxes[i]);
    measured[i] = {v.dot(basis->right), v.dot(basis->up), v.dot(basis->back)};
    axesMoved = axesMoved || measured[i].distance(axes_[i]) > tolerance;
  }

  Changes changes;
  if (axesMoved && measured != axes_) {
    axes_ = measured;
    changes.axes = true;
  }
  const bool cameraMoved =
      basis->back.distance(camera_.back) > tolerance || basis->right.distance(camera_.right) > tolerance;
  if (cameraMoved && *basis != camera_) {
    camera_ = *basis;
    changes.camera = true;
  }
  return changes;
}

Vector3f OrientationTracker::screenAxis(ViewDirection direction) const {
  switch (direction) {
    case ViewDirection::right:
      return axes_[0];
    case ViewDirection::left:
      return -axes_[0];
    case ViewDirection::back:
      return axes_[1];
    case ViewDirection::front:
      return -axes_[1];
    case ViewDirection::top:
      return axes_[2];
    case ViewDirection::bottom:
      return -axes_[2];
  }
  return axes_[2];
}

}  // namespace zelto
