#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"
#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

namespace zelto {

class Announcer;
class ConversationViewModel;
class MessageBubble;
class PanelSectionHeader;
class RetryButtons;
class StatusBadge;

// The chat with the assistant at the foot of the inspector: which engine answers, the messages,
// a spinner while it thinks, the retry buttons, a notice when the engine cannot be used, and the
// field with its send button. It owns no conversation state: it edits the conversation's draft
// and hands the text to send, or the engine to retry on, to its creator.
class AssistantPanel : public QWidget {
  Q_OBJECT

 public:
  // A flag the window sets to ask for the field to take the focus; the panel clears it.
  struct FocusRequest {
    std::function<bool()> get;
    std::function<void(bool)> set;
  };
  using SendAction = std::function<void(const QString&)>;
  using RetryAction = std::function<void(AssistantEngine)>;

  static constexpr int maximumListHeight = 220;
  static constexpr int maximumInputLines = 4;

  AssistantPanel(ConversationViewModel& conversation, AssistantAvailability availability, AssistantEngine engine,
                 FocusRequest focusRequest, SendAction onSend, RetryAction onRetry, Announcer& announcer,
                 QWidget* parent = nullptr);

  // The engine that answers and whether it can be used now, as the engine settings change.
  void setAvailability(AssistantAvailability availability);
  void setEngine(AssistantEngine engine);
  AssistantAvailability availability() const { return availability_; }

  // Scrolling to a new message jumps instead of gliding.
  void setReducesMotion(bool reduces) { reducesMotion_ = reduces; }
  bool reducesMotion() const { return reducesMotion_; }
  // The window changed its focus request; honoured now if the panel is on screen, else when it
  // comes on screen.
  void focusRequestChanged();
  // Sends the draft as it stands when a request can be sent; what the button, Entrée in the field
  // and Ctrl+Entrée do.
  void send();

  PanelSectionHeader* header() const { return header_; }
  QScrollArea* messageList() const { return list_; }
  const std::vector<MessageBubble*>& bubbles() const { return bubbles_; }
  QProgressBar* thinkingIndicator() const { return thinking_; }
  RetryButtons* retryButtons() const { return retry_; }
  // The notice of an engine that cannot be used, null when it can.
  StatusBadge* availabilityBadge() const { return availabilityBadge_; }
  QWidget* inputRow() const { return inputRow_; }
  QPlainTextEdit* input() const { return input_; }
  QToolButton* sendButton() const { return send_; }
  QShortcut* sendShortcut() const { return shortcut_; }
  bool isScrollAnimating() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshMessages();
  void refreshDraft();
  void refreshSendability();
  void refreshAvailability();
  void fitInputHeight();
  void fitListHeight();
  void followConversation();
  void honourFocusRequest();

  ConversationViewModel& conversation_;
  AssistantAvailability availability_;
  FocusRequest focusRequest_;
  SendAction onSend_;
  Announcer& announcer_;
  bool reducesMotion_ = false;
  PanelSectionHeader* header_;
  QScrollArea* list_;
  QWidget* listContent_;
  QVBoxLayout* listLayout_;
  std::vector<MessageBubble*> bubbles_;
  QProgressBar* thinking_;
  RetryButtons* retry_;
  StatusBadge* availabilityBadge_ = nullptr;
  QWidget* inputRow_;
  QPlainTextEdit* input_;
  QToolButton* send_;
  QShortcut* shortcut_;
  QVariantAnimation* scroll_;
};

}  // namespace zelto
