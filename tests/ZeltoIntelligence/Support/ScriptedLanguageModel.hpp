#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"

namespace zelto::testing {

// A model that replays recorded turns in order and records every request it receives.
class ScriptedLanguageModel : public LanguageModel {
 public:
  struct Text {
    std::string text;
  };
  struct ToolCalls {
    std::vector<Transcript::ToolCall> calls;
  };
  using Turn = std::variant<Text, ToolCalls, LanguageModelError>;

  explicit ScriptedLanguageModel(std::vector<Turn> turns)
      : executor_(std::make_shared<Executor>(std::deque<Turn>(turns.begin(), turns.end()))) {}

  Availability availability() const override { return Availability::available; }
  std::shared_ptr<LanguageModelExecutor> executor() const override { return executor_; }

  const std::vector<LanguageModelRequest>& requests() const { return executor_->requests; }

 private:
  struct Executor : LanguageModelExecutor {
    explicit Executor(std::deque<Turn> turns) : turns(std::move(turns)) {}
    void respond(const LanguageModelRequest& request, LanguageModelChannel& channel) override {
      requests.push_back(request);
      if (turns.empty()) throw LanguageModelError::other("the script has no more turns");
      Turn turn = std::move(turns.front());
      turns.pop_front();
      if (auto* text = std::get_if<Text>(&turn)) {
        channel.appendText(text->text, static_cast<std::int64_t>(text->text.size()));
      } else if (auto* calls = std::get_if<ToolCalls>(&turn)) {
        for (auto& call : calls->calls) channel.toolCall(call.id, call.toolName, call.argumentsJSON);
      } else {
        throw std::get<LanguageModelError>(turn);
      }
      channel.updateUsage({1, 1});
    }
    std::deque<Turn> turns;
    std::vector<LanguageModelRequest> requests;
  };

  std::shared_ptr<Executor> executor_;
};

}  // namespace zelto::testing
