#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "ZeltoApp/Core/ChatMessage.hpp"
#include "ZeltoIntelligence/Assistant/AssistantEngine.hpp"
#include "ZeltoIntelligence/Assistant/AssistantError.hpp"
#include "ZeltoIntelligence/Assistant/AssistantReply.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"

namespace zelto {

// A window's conversation with the assistant: the messages shown, the assistant's memory, whether
// a request runs and on which engine, and what a retry on another engine needs. The window's view
// model drives it; the start screen and the assistant panel show it and edit its draft. Main
// thread only; a field set to its current value notifies nothing.
class ConversationViewModel : public QObject {
  Q_OBJECT

 public:
  ConversationViewModel(std::vector<ChatMessage> messages, ConversationState state, QObject* parent = nullptr);

  const std::vector<ChatMessage>& messages() const { return messages_; }
  const ConversationState& state() const { return state_; }
  bool isThinking() const { return isThinking_; }
  AssistantEngine engine() const { return engine_; }
  const std::optional<std::string>& failedRequest() const { return failedRequest_; }
  const std::vector<AssistantEngine>& retryEngines() const { return retryEngines_; }
  const QString& draft() const { return draft_; }

  void setMessages(std::vector<ChatMessage> messages);
  void setState(ConversationState state);
  void setThinking(bool thinking);
  void setEngine(AssistantEngine engine);
  void setFailedRequest(std::optional<std::string> request);
  void setRetryEngines(std::vector<AssistantEngine> engines);
  void setDraft(const QString& draft);

  // A request can be sent: nothing runs and the draft is not only white space.
  bool canSend() const;

  // The user's request, as typed (the caller trims it), sent on `engine`.
  void appendUserMessage(const std::string& text, AssistantEngine engine);
  // Prepares the failed request again on `engine` and gives its text; nothing while a request
  // runs or when no retry was offered.
  std::optional<std::string> retry(AssistantEngine engine);
  void receive(const AssistantReply& reply);
  // Records a failure; the request is kept for a retry only when engines are offered. Its text
  // advises trying again on the device only when the device is one of them.
  void fail(const AssistantError& error, std::optional<std::string> request, std::vector<AssistantEngine> engines);

 signals:
  void messagesChanged();
  void stateChanged();
  void thinkingChanged();
  void engineChanged();
  void failedRequestChanged();
  void retryEnginesChanged();
  void draftChanged();

 private:
  void startRequest(AssistantEngine engine);
  void append(ChatMessage::Role role, std::string text);

  std::vector<ChatMessage> messages_;
  ConversationState state_;
  bool isThinking_ = false;
  AssistantEngine engine_ = AssistantEngine::onDevice;
  std::optional<std::string> failedRequest_;
  std::vector<AssistantEngine> retryEngines_;
  QString draft_;
};

}  // namespace zelto
