#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

class QWidget;

namespace zelto {

// Turns the scroll wheel and two-finger scrolling over the viewport into zoom steps. It watches the
// viewport widget's own wheel events, so only scrolls over that viewport of that window arrive;
// each is swallowed, so nothing behind the viewport scrolls. Clicks and drags pass untouched.
class WheelZoom : public QObject {
  Q_OBJECT

 public:
  // `onZoom` receives the signed step d of each scroll whose d is not zero.
  WheelZoom(QWidget* viewport, std::function<void(float)> onZoom);

  void setOnZoom(std::function<void(float)> onZoom);

  // The step of one scroll: the vertical pixel delta × 0.01 when the device gives one (touchpads,
  // smooth wheels), else the vertical angle in notches of 120 × 0.1.
  static float step(QPoint pixelDelta, QPoint angleDelta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* viewport_;
  std::function<void(float)> onZoom_;
};

}  // namespace zelto
