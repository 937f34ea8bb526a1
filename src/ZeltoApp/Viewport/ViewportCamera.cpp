#include "ZeltoApp/Viewport/ViewportCamera.hpp"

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
  ViewportCameraState next = state_;
  next.zoom = zoom;
  replace(next);
}

void ViewportCamera::setSpin(Quaternion spin) {
  ViewportCameraState next = state_;
  next.spin = spin;
  replace(next);
}

void ViewportCamera::setOffset(Vector3f offset) {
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
