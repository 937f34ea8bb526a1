#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QPointF>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace zelto::testing {

// Turns the wheel over `at` in `target` (its middle by default) as the desktop does: the event
// goes to the target's window, which hands it to the widget under the pointer and, while none
// takes it, on to that widget's parents. A notch is 120 in `angleDelta`.
inline void turnWheelOver(QWidget& target, QPoint angleDelta, QPoint at = QPoint(-1, -1)) {
  QWidget* window = target.window();
  const QPointF local = at == QPoint(-1, -1) ? QPointF(target.width() / 2.0, target.height() / 2.0) : QPointF(at);
  const QPointF inWindow = target.mapTo(window, local);
  QWheelEvent event(inWindow, window->mapToGlobal(inWindow), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // Sent on, the event would lose its mark of coming from the desktop, which alone lets Qt hand
  // it from a widget to its parents.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

}  // namespace zelto::testing
