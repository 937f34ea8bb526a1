#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

namespace messageBubbleDetail {

QString accessibleLabel(const ChatMessage& message) {
  const QString text = QString::fromStdString(message.text);
  switch (message.role) {
    case ChatMessage::Role::user:
      return appText("Vous : %1", text);
    case ChatMessage::Role::assistant:
      return appText("Assistant : %1", text);
    case ChatMessage::Role::error:
      break;
  }
  return appText("Erreur : %1", text);
}

QColor fill(ChatMessage::Role role, const QPalette& palette) {
  switch (role) {
    case ChatMessage::Role::user:
      return SystemColor::accent();
    case ChatMessage::Role::assistant: {
      QColor faint = palette.color(QPalette::WindowText);
      faint.setAlphaF(0.1F);
      return faint;
    }
    case ChatMessage::Role::error:
      break;
  }
  QColor red = SystemColor::red();
  red.setAlphaF(0.15F);
  return red;
}

}  // namespace messageBubbleDetail

using namespace messageBubbleDetail;

MessageBubble::MessageBubble(ChatMessage message, QWidget* parent)
    : QWidget(parent), message_(std::move(message)), content_(new QWidget(this)), text_(new QLabel(content_)) {
  setObjectName(QStringLiteral("zelto.message.") + QString::fromUtf8(rawValue(message_.role).data()));
  setAccessibleName(accessibleLabel(message_));
  // The bubble spans the list; its rounded fill hugs the text at the leading or trailing edge.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* layout = new QHBoxLayout(content_);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(6);
  if (message_.role == ChatMessage::Role::error) {
    symbol_ = new QLabel(content_);
    layout->addWidget(symbol_, 0, Qt::AlignTop);
  }
  // Messages may come from a remote model: never read as markup, never a link to follow.
  text_->setTextFormat(Qt::PlainText);
  text_->setText(QString::fromStdString(message_.text));
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(text_, 1);
  const bool trailing = message_.role == ChatMessage::Role::user;
  if (trailing) row->addStretch(1);
  row->addWidget(content_);
  if (!trailing) row->addStretch(1);
  applyColors();
}

void MessageBubble::applyColors() {
  QPalette textPalette = text_->palette();
  if (message_.role == ChatMessage::Role::user) {
    textPalette.setColor(QPalette::WindowText, currentAppearance() == Appearance::dark ? Qt::black : Qt::white);
  } else {
    textPalette.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
  }
  text_->setPalette(textPalette);
  if (symbol_) {
    const int side = fontMetrics().height();
    symbol_->setPixmap(
        SymbolIcon::pixmap("exclamationmark.triangle.fill", SystemColor::orange(), side, devicePixelRatioF()));
  }
}

void MessageBubble::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) applyColors();
}

void MessageBubble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(content_->geometry()), 16, 16);
  painter.fillPath(shape, fill(message_.role, palette()));
}

}  // namespace zelto
