#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/LanguageModel.hpp"
#include "ZeltoIntelligence/LanguageModels/LanguageModelSession.hpp"
#include "ZeltoIntelligence/LanguageModels/Tool.hpp"

namespace zelto {

// What a values or design session is made of: the assistant's model, the standing instructions,
// those about the current design and conversation, and the tools the model may call.
struct DesignProfile {
  // Sessions that fill values or design parts sample a little, for wording, not for numbers.
  static constexpr double temperature = 0.2;

  std::shared_ptr<LanguageModel> model;
  std::string base;
  std::optional<std::string> state;
  std::vector<std::shared_ptr<Tool>> tools;

  // A prompt the model declined, asked again with the setting that makes it harmless.
  static std::string reframed(const std::string& prompt);

  // Instructions `base` then `state`, one line apart; the tools follow in the session's
  // instructions entry, each under its name.
  LanguageModelSession::DynamicProfile sessionProfile() const;
};

}  // namespace zelto
