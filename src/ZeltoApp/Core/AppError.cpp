#include "ZeltoApp/Core/AppError.hpp"

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoFoundation/Overloaded.hpp"

namespace zelto {

QString AppError::description() const {
  return std::visit(
      Overloaded{
          [](const PersistenceFailure& failure) {
            return appText("L’enregistrement a échoué : %1", failure.underlying);
          },
          [](const InvalidInput& input) { return appText("Saisie invalide : %1", input.reason); },
          [](const UnreadableDocument& document) { return document.reason; },
          [](const AssistantFailed& failure) { return failure.explanation; },
          [](const NotFound&) { return appText("L’élément demandé est introuvable."); },
          [](const GenerationFailed&) { return appText("La pièce ne peut pas être construite avec ces dimensions."); },
          [](const NoRecentProject&) {
            return appText("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto.");
          },
      },
      case_);
}

const char* AppError::what() const noexcept {
  static constexpr const char* names[] = {"persistenceFailure", "invalidInput", "unreadableDocument",
                                          "assistantFailed",    "notFound",     "generationFailed",
                                          "noRecentProject"};
  return names[case_.index()];
}

}  // namespace zelto
