#include "ZeltoIntelligence/Assistant/AssistantAvailability.hpp"

#include "ZeltoIntelligence/Assistant/AssistantText.hpp"

namespace zelto {

bool isAvailable(AssistantAvailability availability) { return availability == AssistantAvailability::available; }

std::optional<std::string> explanation(AssistantAvailability availability) {
  switch (availability) {
    case AssistantAvailability::available:
      return std::nullopt;
    case AssistantAvailability::deviceNotEligible:
      // Said of the on-device model and of the private cloud alike.
      return assistantText(
          "Cet ordinateur ne prend pas en charge l’intelligence intégrée : utilisez les curseurs et le catalogue.");
    case AssistantAvailability::appleIntelligenceDisabled:
      return assistantText(
          "Activez les fonctions d’intelligence dans les réglages de l’ordinateur pour décrire vos objets.");
    case AssistantAvailability::modelNotReady:
      return assistantText("Le modèle se prépare (téléchargement en cours). Réessayez dans quelques minutes.");
    case AssistantAvailability::serviceNotReady:
      return assistantText("Le cloud privé n’est pas prêt. Réessayez plus tard, ou revenez au modèle sur l’appareil.");
    case AssistantAvailability::missingAPIKey:
      return assistantText("Saisissez votre clé API Claude dans Réglages > Intelligence.");
  }
  return std::nullopt;
}

}  // namespace zelto
