#include "ZeltoApp/Viewport/WheelZoom.hpp"

#include <utility>

#include <QWheelEvent>
#include <QWidget>

namespace zelto {

WheelZoom::WheelZoom(QWidget* viewport, std::function<void(float)> onZoom, QWidget* area)
    : QObject(viewport), viewport_(viewport), area_(area), onZoom_(std::move(onZoom)) {
  viewport_->installEventFilter(this);
  if (area_) area_->installEventFilter(this);
}

void WheelZoom::setOnZoom(std::function<void(float)> onZoom) { onZoom_ = std::move(onZoom); }

float WheelZoom::step(QPoint pixelDelta, QPoint angleDelta) {
  const double d = pixelDelta.isNull() ? angleDelta.y() / 120.0 * 0.1 : pixelDelta.y() * 0.01;
  return static_cast<float>(d);
}

bool WheelZoom::eventFilter(QObject* watched, QEvent* event) {
  if ((watched != viewport_ && watched != area_) || event->type() != QEvent::Wheel) {
    return false;
  }
  auto* wheel = static_cast<QWheelEvent*>(event);
  const float d = step(wheel->pixelDelta(), wheel->angleDelta());
  if (d != 0 && onZoom_) {
    onZoom_(d);
  }
  wheel->accept();
  return true;
}

}  // namespace zelto
