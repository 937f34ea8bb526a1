#include "ZeltoApp/Workspace/Inspector/MessageBubble.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "ZeltoApp/Shell/AppText.hpp"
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
    : QWidget(parent), message_(std::move(message)), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("zelto.message.") + QString::fromUtf8(rawValue(message_.role).data()));
  setAccessibleName(accessibleLabel(message_));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(6);
  if (message_.role == ChatMessage::Role::error) {
    symbol_ = new QLabel(this);
    layout->addWidget(symbol_, 0, Qt::AlignTop);
  }
  // Messages may come from a remote model: never read as markup, never a link to follow.
  text_->setTextFormat(Qt::PlainText);
  text_->setText(QString::fromStdString(message_.text));
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(text_, 1);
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
  shape.addRoundedRect(QRectF(rect()), 16, 16);
  painter.fillPath(shape, fill(message_.role, palette()));
}

}  // namespace zelto
