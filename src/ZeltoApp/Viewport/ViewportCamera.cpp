#include "ZeltoApp/Viewport/ViewportCamera.hpp"

#include <cmath>

namespace zelto {

ViewportCamera::ViewportCamera(QObject* parent) : QObject(parent) {}

void ViewportCamera::replace(const ViewportCameraState& next) {
  const ViewportCameraState previous = state_;
  state_ = next;
  if (next.zoom != previous.zoom) {
    emit zoomChanged();
  }
  if (next.spin != previous.spin) {
    emit spinChanged();
  }
  if (next.offset != previous.offset) {
    emit offsetChanged();
  }
  if (next.orientations != previous.orientations) {
    emit orientationsChanged();
  }
}

void ViewportCamera::setZoom(float zoom) {
  if (!std::isfinite(zoom)) {
    return;
  }
  ViewportCameraState next = state_;
  next.zoom = zoom;
  replace(next);
}

void ViewportCamera::setSpin(Quaternion spin) {
  if (!std::isfinite(spin.x) || !std::isfinite(spin.y) || !std::isfinite(spin.z) || !std::isfinite(spin.w)) {
    return;
  }
  ViewportCameraState next = state_;
  next.spin = spin.normalized();
  replace(next);
}

void ViewportCamera::setOffset(Vector3f offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
    return;
  }
  ViewportCameraState next = state_;
  next.offset = offset;
  replace(next);
}

void ViewportCamera::zoomBy(float factor) {
  ViewportCameraState next = state_;
  next.zoomBy(factor);
  replace(next);
}

void ViewportCamera::orient(ViewDirection direction, const CameraBasis& camera, Quaternion base) {
  ViewportCameraState next = state_;
  next.orient(direction, camera, base);
  replace(next);
}

void ViewportCamera::turn(float horizontal, float vertical, const CameraBasis& camera, Quaternion base) {
  ViewportCameraState next = state_;
  next.turn(horizontal, vertical, camera, base);
  replace(next);
}

void ViewportCamera::apply(const SixAxisValues& reading, float elapsed, float panScale) {
  ViewportCameraState next = state_;
  next.apply(reading, elapsed, panScale);
  replace(next);
}

void ViewportCamera::reset() {
  ViewportCameraState next = state_;
  next.reset();
  replace(next);
}

}  // namespace zelto
