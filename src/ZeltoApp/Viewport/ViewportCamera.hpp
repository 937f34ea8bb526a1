#pragma once

#include <QObject>

#include "ZeltoApp/Viewport/CameraMath.hpp"

namespace zelto {

// The camera of one workspace window, observed by its viewport and triad. Each field has its own
// signal, emitted only when a write changes it.
class ViewportCamera : public QObject {
  Q_OBJECT

 public:
  explicit ViewportCamera(QObject* parent = nullptr);

  const ViewportCameraState& state() const { return state_; }
  float zoom() const { return state_.zoom; }
  Quaternion spin() const { return state_.spin; }
  Vector3f offset() const { return state_.offset; }
  long long orientations() const { return state_.orientations; }

  // Direct writes, as an animation or a reset makes them: values that are not finite are ignored,
  // and a spin is stored normalised.
  void setZoom(float zoom);
  void setSpin(Quaternion spin);
  void setOffset(Vector3f offset);

  void zoomBy(float factor);
  void orient(ViewDirection direction, const CameraBasis& camera, Quaternion base);
  void turn(float horizontal, float vertical, const CameraBasis& camera, Quaternion base);
  void apply(const SixAxisValues& reading, float elapsed, float panScale);
  void reset();

 signals:
  void zoomChanged();
  void spinChanged();
  void offsetChanged();
  void orientationsChanged();

 private:
  void replace(const ViewportCameraState& next);

  ViewportCameraState state_;
};

}  // namespace zelto
