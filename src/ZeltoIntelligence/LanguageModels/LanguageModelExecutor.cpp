#include "ZeltoIntelligence/LanguageModels/LanguageModelExecutor.hpp"

#include <limits>
#include <utility>

namespace zelto {

void LanguageModelChannel::appendText(const std::string& text, std::int64_t tokenCount) {
  text_ += text;
  // Counts come from the model's service: saturate rather than overflow.
  if (tokenCount > 0) {
    textTokenCount_ = tokenCount > std::numeric_limits<std::int64_t>::max() - textTokenCount_
                          ? std::numeric_limits<std::int64_t>::max()
                          : textTokenCount_ + tokenCount;
  }
}

void LanguageModelChannel::toolCall(std::string id, std::string toolName, std::string argumentsJSON) {
  toolCalls_.push_back({std::move(id), std::move(toolName), std::move(argumentsJSON)});
}

}  // namespace zelto
