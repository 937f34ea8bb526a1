#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ZeltoApp/Core/ChatMessage.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"
#include "ZeltoIntelligence/Assistant/ConversationState.hpp"

// How a conversation is kept with a project: its messages and the assistant's memory as JSON.
// Data that is missing or unreadable opens as an empty conversation, never as an error.
namespace zelto {

std::vector<std::uint8_t> encodeMessages(const std::vector<ChatMessage>& messages);
std::vector<ChatMessage> decodeMessages(const std::optional<std::vector<std::uint8_t>>& bytes);

std::vector<std::uint8_t> encodeConversationState(const ConversationState& state);
ConversationState decodeConversationState(const std::optional<std::vector<std::uint8_t>>& bytes);

// The messages a native document keeps: the user's and the assistant's, in order.
std::vector<ZeltoDocument::Message> documentMessages(const std::vector<ChatMessage>& messages);

}  // namespace zelto
