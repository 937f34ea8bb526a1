#include "ZeltoIntelligence/Assistant/AssistantError.hpp"

#include <array>
#include <utility>

#include "ZeltoIntelligence/Assistant/AssistantText.hpp"

namespace zelto {

AssistantError::AssistantError(Case errorCase) : case_(errorCase) {}

AssistantError AssistantError::unavailable(AssistantAvailability availability) {
  AssistantError error(Case::unavailable);
  error.availability_ = availability;
  return error;
}

AssistantError AssistantError::refused(std::optional<std::string> reason) {
  AssistantError error(Case::refused);
  error.detail_ = std::move(reason);
  return error;
}

AssistantError AssistantError::invalidOutput(std::string reason) {
  AssistantError error(Case::invalidOutput);
  error.detail_ = std::move(reason);
  return error;
}

AssistantError AssistantError::quotaReached(std::optional<Date> resetDate) {
  AssistantError error(Case::quotaReached);
  error.resetDate_ = resetDate;
  return error;
}

AssistantError AssistantError::failed(std::string description) {
  AssistantError error(Case::failed);
  error.detail_ = std::move(description);
  return error;
}

std::string AssistantError::explanation(bool deviceAvailable) const {
  switch (case_) {
    case Case::unavailable:
      return zelto::explanation(availability_).value_or(assistantText("L’assistant est indisponible."));
    case Case::refused:
      return assistantText("Je ne peux pas répondre à cette demande. Décrivez l’objet à fabriquer.");
    case Case::invalidOutput:
      return assistantText("Je n’ai pas compris. Pouvez-vous reformuler ?");
    case Case::quotaReached:
      if (!deviceAvailable) {
        return assistantText("Vous avez atteint la limite quotidienne du cloud privé. Réessayez plus tard.");
      }
      return assistantText(
          "Vous avez atteint la limite quotidienne du cloud privé. Réessayez sur l’appareil, ou plus tard.");
    case Case::failed:
      return assistantText("L’assistant a rencontré un problème. Réessayez.");
    case Case::contextTooLong:
      return assistantText("La conversation est trop longue. Recommencez avec une demande plus courte.");
    case Case::unsupportedLanguage:
      return assistantText("Cette langue n’est pas prise en charge par le modèle sur l’appareil.");
    case Case::network:
      if (!deviceAvailable) {
        return assistantText("Le moteur distant est injoignable. Vérifiez la connexion à Internet.");
      }
      return assistantText(
          "Le moteur distant est injoignable. Vérifiez la connexion à Internet, ou réessayez sur l’appareil.");
    case Case::serviceUnavailable:
      if (!deviceAvailable) {
        return assistantText("Le moteur distant est momentanément indisponible. Réessayez plus tard.");
      }
      return assistantText("Le moteur distant est momentanément indisponible. Réessayez sur l’appareil, ou plus tard.");
    case Case::rateLimited:
      if (!deviceAvailable) {
        return assistantText("Trop de demandes en peu de temps. Patientez un instant.");
      }
      return assistantText("Trop de demandes en peu de temps. Patientez un instant, ou réessayez sur l’appareil.");
    case Case::authenticationFailed:
      return assistantText("La clé API Claude est refusée. Vérifiez-la dans Réglages > Intelligence.");
  }
  return assistantText("L’assistant a rencontré un problème. Réessayez.");
}

bool AssistantError::suggestsLocalFallback() const noexcept {
  switch (case_) {
    case Case::quotaReached:
    case Case::network:
    case Case::serviceUnavailable:
    case Case::rateLimited:
    case Case::authenticationFailed:
      return true;
    default:
      return false;
  }
}

const char* AssistantError::what() const noexcept {
  static constexpr std::array names{"unavailable",
                                    "refused",
                                    "invalidOutput",
                                    "quotaReached",
                                    "failed",
                                    "contextTooLong",
                                    "unsupportedLanguage",
                                    "network",
                                    "serviceUnavailable",
                                    "rateLimited",
                                    "authenticationFailed"};
  return names.at(static_cast<std::size_t>(case_));
}

}  // namespace zelto
