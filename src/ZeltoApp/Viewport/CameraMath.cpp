#include "ZeltoApp/Viewport/CameraMath.hpp"

#include <cmath>

namespace zelto {
namespace {

// Model millimetres (Z up) to scene axes (y up): (x, y, z) → (x, z, −y).
Vector3f sceneDirection(Vector3f model) { return {model.x, model.z, -model.y}; }

bool isFinite(Vector3f v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFinite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

Quaternion ViewportCameraState::perspectiveBase() {
  return Quaternion::fromAxisAngle({1, 0, 0}, 0.5f) * Quaternion::fromAxisAngle({0, 1, 0}, -0.55f);
}

Quaternion ViewportCameraState::topBase() { return {0.70710677f, 0, 0, 0.70710683f}; }

void ViewportCameraState::zoomBy(float factor) {
  if (!std::isfinite(factor) || !(factor > 0)) {
    return;
  }
  float value = zoom * factor;
  if (value <= minimumZoom) {
    value = minimumZoom;
  }
  if (value > maximumZoom) {
    value = maximumZoom;
  }
  zoom = value;
}

void ViewportCameraState::orient(ViewDirection direction, const CameraBasis& camera, Quaternion base) {
  const Vector3f d = sceneDirection(vector(direction));
  const Vector3f h = sceneDirection(upDirection(direction));
  const Vector3f side = h.cross(d);
  // The columns of [right up back] · [side h d]ᵀ: the side's frame carried onto the camera's.
  const auto column = [&](float sideComponent, float upComponent, float dComponent) {
    return camera.right * sideComponent + camera.up * upComponent + camera.back * dComponent;
  };
  const Quaternion target =
      Quaternion::fromMatrixColumns(column(side.x, h.x, d.x), column(side.y, h.y, d.y), column(side.z, h.z, d.z));
  const Quaternion turned = (target * base.inverse()).normalized();
  if (isFinite(turned)) {
    spin = turned;
  }
  orientations += 1;
}

void ViewportCameraState::turn(float horizontal, float vertical, const CameraBasis& camera, Quaternion base) {
  if (!std::isfinite(horizontal) || !std::isfinite(vertical) || !isFinite(camera.right) || !isFinite(base)) {
    return;
  }
  const Quaternion shown = spin * base;
  const Vector3f vertical3 = shown.rotate({0, 1, 0});
  const float length = vertical3.length();
  const Vector3f axis = length > 0 ? vertical3 * (1 / length) : Vector3f{0, 1, 0};
  const Quaternion yaw = Quaternion::fromAxisAngle(axis, horizontal);
  const Quaternion pitch = Quaternion::fromAxisAngle(camera.right, vertical);
  spin = (pitch * yaw * spin).normalized();
}

void ViewportCameraState::apply(const SixAxisValues& reading, float elapsed, float panScale) {
  if (reading.isZero() || !(elapsed > 0) || !std::isfinite(elapsed) || !std::isfinite(panScale) ||
      !reading.isFinite()) {
    return;
  }
  const Vector3f t = reading.translation;
  const Vector3f r = reading.rotation;
  zoomBy(std::exp(-t.y * elapsed));
  const float pan = sixAxisPanRate * panScale * elapsed;
  offset = offset + Vector3f{t.x * pan, -t.z * pan, 0};
  const float angle = sixAxisTurnRate * elapsed;
  const Quaternion qx = Quaternion::fromAxisAngle({1, 0, 0}, r.x * angle);
  const Quaternion qz = Quaternion::fromAxisAngle({0, 0, 1}, -r.y * angle);
  const Quaternion qy = Quaternion::fromAxisAngle({0, 1, 0}, -r.z * angle);
  spin = (qy * qx * qz * spin).normalized();
}

void ViewportCameraState::reset() {
  zoom = 1;
  spin = Quaternion::identity();
  offset = {};
}

}  // namespace zelto
