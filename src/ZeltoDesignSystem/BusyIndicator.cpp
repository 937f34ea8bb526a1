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
    if (firstStep_) {
      firstStep_ = false;
      killTimer(timer_);
      timer_ = startTimer(stepMilliseconds, Qt::PreciseTimer);
    }
  }
}

void BusyIndicator::showEvent(QShowEvent*) {
  if (timer_ == 0) {
    // The first step comes half a step after the indicator appears, the next ones a whole step
    // apart. Shown when an edit starts the workspace's 80 ms wait, the indicator would otherwise
    // step just as the wait ends, and repainting the window then delays the part's generation.
    firstStep_ = true;
    timer_ = startTimer(stepMilliseconds / 2, Qt::PreciseTimer);
  }
}

void BusyIndicator::hideEvent(QHideEvent*) {
  if (timer_ != 0) {
    killTimer(timer_);
    timer_ = 0;
  }
}

}  // namespace zelto
