#include "ZeltoIntelligence/LanguageModels/PrivateCloudComputeLanguageModel.hpp"

#include "ZeltoIntelligence/LanguageModels/SystemLanguageModel.hpp"

namespace zelto {

const char* PrivateCloudComputeLanguageModel::Error::what() const noexcept {
  switch (kind_) {
    case Kind::networkFailure:
      return "networkFailure";
    case Kind::quotaLimitReached:
      return "quotaLimitReached";
    case Kind::serviceUnavailable:
      return "serviceUnavailable";
  }
  return "unknown";
}

std::shared_ptr<LanguageModelExecutor> PrivateCloudComputeLanguageModel::executor() const {
  return std::make_shared<UnavailableModelExecutor>();
}

}  // namespace zelto
