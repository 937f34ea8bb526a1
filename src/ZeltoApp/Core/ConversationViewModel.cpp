#include "ZeltoApp/Core/ConversationViewModel.hpp"

#include <algorithm>

namespace zelto {

ConversationViewModel::ConversationViewModel(std::vector<ChatMessage> messages, ConversationState state,
                                             QObject* parent)
    : QObject(parent), messages_(std::move(messages)), state_(std::move(state)) {}

void ConversationViewModel::setMessages(std::vector<ChatMessage> messages) {
  if (messages != messages_) {
    messages_ = std::move(messages);
    emit messagesChanged();
  }
}

void ConversationViewModel::setState(ConversationState state) {
  if (!(state == state_)) {
    state_ = std::move(state);
    emit stateChanged();
  }
}

void ConversationViewModel::setThinking(bool thinking) {
  if (thinking != isThinking_) {
    isThinking_ = thinking;
    emit thinkingChanged();
  }
}

void ConversationViewModel::setEngine(AssistantEngine engine) {
  if (engine != engine_) {
    engine_ = engine;
    emit engineChanged();
  }
}

void ConversationViewModel::setFailedRequest(std::optional<std::string> request) {
  if (request != failedRequest_) {
    failedRequest_ = std::move(request);
    emit failedRequestChanged();
  }
}

void ConversationViewModel::setRetryEngines(std::vector<AssistantEngine> engines) {
  if (engines != retryEngines_) {
    retryEngines_ = std::move(engines);
    emit retryEnginesChanged();
  }
}

void ConversationViewModel::setDraft(const QString& draft) {
  if (draft != draft_) {
    draft_ = draft;
    emit draftChanged();
  }
}

bool ConversationViewModel::canSend() const { return !isThinking_ && !draft_.trimmed().isEmpty(); }

void ConversationViewModel::append(ChatMessage::Role role, std::string text) {
  messages_.push_back(ChatMessage::make(role, std::move(text)));
  emit messagesChanged();
}

void ConversationViewModel::startRequest(AssistantEngine engine) {
  setEngine(engine);
  setFailedRequest(std::nullopt);
  setRetryEngines({});
  setThinking(true);
}

void ConversationViewModel::appendUserMessage(const std::string& text, AssistantEngine engine) {
  append(ChatMessage::Role::user, text);
  startRequest(engine);
}

std::optional<std::string> ConversationViewModel::retry(AssistantEngine engine) {
  if (!failedRequest_ || isThinking_) {
    return std::nullopt;
  }
  const std::optional<std::string> request = failedRequest_;
  if (!messages_.empty() && messages_.back().role == ChatMessage::Role::error) {
    messages_.pop_back();
    emit messagesChanged();
  }
  startRequest(engine);
  return request;
}

void ConversationViewModel::receive(const AssistantReply& reply) {
  append(ChatMessage::Role::assistant, reply.message);
  setState(reply.conversation);
  setThinking(false);
}

void ConversationViewModel::fail(const AssistantError& error, std::optional<std::string> request,
                                 std::vector<AssistantEngine> engines) {
  const bool offersDevice = std::find(engines.begin(), engines.end(), AssistantEngine::onDevice) != engines.end();
  append(ChatMessage::Role::error, error.explanation(offersDevice));
  setFailedRequest(engines.empty() ? std::nullopt : std::move(request));
  setRetryEngines(std::move(engines));
  setThinking(false);
}

}  // namespace zelto
