#include "ZeltoApp/Workspace/Inspector/ChangeHighlight.hpp"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

ChangeHighlight::ChangeHighlight(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), fade_(new QVariantAnimation(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->setSpacing(0);
  layout->addWidget(content_);
  fade_->setDuration(fadeMilliseconds);
  fade_->setEasingCurve(QEasingCurve::OutCubic);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    opacity_ = value.toReal();
    update();
  });
}

void ChangeHighlight::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  setAccessibleDescription(on ? appText("Modifié par l’assistant") : QString());
  content_->setAccessibleDescription(accessibleDescription());
  fade_->stop();
  fade_->setStartValue(opacity_);
  fade_->setEndValue(on ? onOpacity : 0.0);
  fade_->start();
}

void ChangeHighlight::paintEvent(QPaintEvent*) {
  if (opacity_ <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor tint = palette().color(QPalette::Highlight);
  tint.setAlphaF(static_cast<float>(opacity_));
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.fillPath(shape, tint);
}

}  // namespace zelto
