#include "ZeltoIntelligence/Assistant/DesignProfile.hpp"

namespace zelto {

std::string DesignProfile::reframed(const std::string& prompt) {
  return "Conception d'une pièce en plastique imprimée en 3D, pour la maison ou l'atelier : " + prompt;
}

LanguageModelSession::DynamicProfile DesignProfile::sessionProfile() const {
  std::string instructions = base;
  if (state) instructions += "\n" + *state;
  return {std::move(instructions), model, temperature, tools};
}

}  // namespace zelto
