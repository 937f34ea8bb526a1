#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace zelto {

// Turns the scroll wheel and two-finger scrolling over the 3D view into zoom steps. It watches the
// viewport's own wheel events, taken before the viewport sees them, and those of the area the
// viewport fills: Qt hands a scroll that no widget under the pointer took on to its parent, so the
// scrolls over the overlays floating above the viewport (triad, size label, drawing inset,
// toolbar) reach the area and zoom too, while an overlay that scrolls itself keeps its scrolls.
// Only scrolls over that area of that window arrive; each is swallowed, so nothing behind it
// scrolls. Clicks and drags pass untouched.
class WheelZoom : public QObject {
  Q_OBJECT

 public:
  // `onZoom` receives the signed step d of each scroll whose d is not zero. `area` holds the
  // viewport and its overlays; the viewport alone without one.
  WheelZoom(QWidget* viewport, std::function<void(float)> onZoom, QWidget* area = nullptr);

  void setOnZoom(std::function<void(float)> onZoom);

  // The step of one scroll: the vertical pixel delta × 0.01 when the device gives one (touchpads,
  // smooth wheels), else the vertical angle in notches of 120 × 0.1.
  static float step(QPoint pixelDelta, QPoint angleDelta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* viewport_;
  QPointer<QWidget> area_;
  std::function<void(float)> onZoom_;
};

}  // namespace zelto
