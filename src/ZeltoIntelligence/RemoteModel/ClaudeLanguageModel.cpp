#include "ZeltoIntelligence/RemoteModel/ClaudeLanguageModel.hpp"

#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

namespace zelto {

std::shared_ptr<LanguageModelExecutor> ClaudeLanguageModel::executor() const {
  return std::make_shared<ClaudeExecutor>(configuration_);
}

}  // namespace zelto
