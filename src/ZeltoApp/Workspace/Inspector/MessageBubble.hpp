#pragma once

#include <QWidget>

#include "ZeltoApp/Core/ChatMessage.hpp"

class QLabel;

namespace zelto {

// One message of the conversation: the user's on the accent colour at the trailing edge, the
// assistant's on a faint fill and errors on a faint red with a warning symbol, both at the leading
// edge. The text is shown as written, never as markup, and can be selected and copied.
class MessageBubble : public QWidget {
  Q_OBJECT

 public:
  explicit MessageBubble(ChatMessage message, QWidget* parent = nullptr);

  const ChatMessage& message() const { return message_; }
  const QLabel& textLabel() const { return *text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyColors();

  ChatMessage message_;
  QWidget* content_;
  QLabel* text_;
  QLabel* symbol_ = nullptr;
};

}  // namespace zelto
