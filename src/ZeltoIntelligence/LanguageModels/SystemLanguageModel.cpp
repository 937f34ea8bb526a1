#include "ZeltoIntelligence/LanguageModels/SystemLanguageModel.hpp"

#include "ZeltoIntelligence/LanguageModels/LanguageModelError.hpp"

namespace zelto {

namespace {

[[noreturn]] void failUnavailable() { throw LanguageModelError::other("modèle indisponible sur ce système"); }

}  // namespace

std::shared_ptr<SystemLanguageModel> SystemLanguageModel::defaultModel() {
  static const auto model = std::make_shared<SystemLanguageModel>();
  return model;
}

std::shared_ptr<LanguageModelExecutor> SystemLanguageModel::executor() const {
  return std::make_shared<UnavailableModelExecutor>();
}

std::int64_t SystemLanguageModel::tokenCount(const std::vector<Transcript::Entry>& /*entries*/) const {
  failUnavailable();
}

void UnavailableModelExecutor::respond(const LanguageModelRequest& /*request*/, LanguageModelChannel& /*channel*/) {
  failUnavailable();
}

}  // namespace zelto
