#include "ZeltoDesignSystem/BusyIndicator.hpp"

#include <QPainter>
#include <QTimerEvent>

namespace zelto {

namespace {
constexpr int steps = 12;
constexpr int stepMilliseconds = 80;
}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(palette().color(QPalette::PlaceholderText), 2, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
  // Qt measures arcs in sixteenths of a degree, counter-clockwise.
  painter.drawArc(ring, -step_ * (360 / steps) * 16, 270 * 16);
}

void BusyIndicator::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timer_) {
    step_ = (step_ + 1) % steps;
    update();
  }
}

void BusyIndicator::showEvent(QShowEvent*) {
  if (timer_ == 0) {
    timer_ = startTimer(stepMilliseconds);
  }
}

void BusyIndicator::hideEvent(QHideEvent*) {
  if (timer_ != 0) {
    killTimer(timer_);
    timer_ = 0;
  }
}

}  // namespace zelto
