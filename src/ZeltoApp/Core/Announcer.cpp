#include "ZeltoApp/Core/Announcer.hpp"

#include <QAccessible>
#include <QLabel>

namespace zelto {

AccessibleAnnouncer::AccessibleAnnouncer(QWidget& host) : live_(new QLabel(&host)) {
  live_->setObjectName(QStringLiteral("zelto.announcement"));
  live_->setTextFormat(Qt::PlainText);
  live_->hide();
}

void AccessibleAnnouncer::announce(const QString& text) {
  live_->setText(text);
  live_->setAccessibleName(text);
  if (QAccessible::isActive()) {
    QAccessibleEvent event(live_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
  }
}

QString AccessibleAnnouncer::lastText() const { return live_->text(); }

}  // namespace zelto
