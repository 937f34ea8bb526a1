#include "ZeltoApp/Viewport/ViewportOrientation.hpp"

#include <utility>

namespace zelto {

ViewportOrientation::ViewportOrientation(QObject* parent) : QObject(parent) {}

void ViewportOrientation::setOnUpdate(std::function<void(const ModelAxes&)> onUpdate) {
  onUpdate_ = std::move(onUpdate);
}

void ViewportOrientation::update(const SceneProjector& projector) {
  const std::optional<OrientationTracker::Changes> changes = tracker_.update(projector);
  if (!changes) {
    return;
  }
  if (changes->axes) {
    emit axesChanged();
  }
  if (changes->camera) {
    emit cameraChanged();
  }
  if (onUpdate_) {
    onUpdate_(tracker_.axes());
  }
}

}  // namespace zelto
