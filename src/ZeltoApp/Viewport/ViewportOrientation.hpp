#pragma once

#include <functional>

#include <QObject>

#include "ZeltoApp/Viewport/OrientationTracker.hpp"

namespace zelto {

// The observable form of the orientation tracker, one per workspace window: the viewport feeds it
// after each painted frame; the triad reads `axes`, the workspace view passes `camera` to the
// camera's orient and turn operations.
class ViewportOrientation : public QObject {
  Q_OBJECT

 public:
  explicit ViewportOrientation(QObject* parent = nullptr);

  const CameraBasis& camera() const { return tracker_.camera(); }
  const ModelAxes& axes() const { return tracker_.axes(); }
  Vector3f screenAxis(ViewDirection direction) const { return tracker_.screenAxis(direction); }

  // Called with the axes after every measured frame, whether they changed or not (the viewport
  // shows or hides the ruler's edges from them).
  void setOnUpdate(std::function<void(const ModelAxes&)> onUpdate);

  // Measures one painted frame; on the main thread.
  void update(const SceneProjector& projector);

 signals:
  void cameraChanged();
  void axesChanged();

 private:
  OrientationTracker tracker_;
  std::function<void(const ModelAxes&)> onUpdate_;
};

}  // namespace zelto
