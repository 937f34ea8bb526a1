#include "ZeltoIntelligence/Assistant/DesignProfile.hpp"

namespace zelto {

LanguageModelSession::DynamicProfile DesignProfile::sessionProfile() const {
  std::string instructions = base;
  if (state) instructions += "\n" + *state;
  return {std::move(instructions), model, temperature, tools};
}

}  // namespace zelto
