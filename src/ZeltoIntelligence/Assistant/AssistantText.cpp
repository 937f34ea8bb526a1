#include "ZeltoIntelligence/Assistant/AssistantText.hpp"

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

std::string assistantText(const char* frenchSentence) {
  return LocalizedText::inDomain("ZeltoIntelligence", frenchSentence).string();
}

}  // namespace zelto
