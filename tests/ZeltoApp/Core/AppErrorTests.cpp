#include <gtest/gtest.h>

#include <QFuture>

#include "ZeltoApp/Core/AppError.hpp"

namespace zelto::appErrorTests {

TEST(AppErrorTests, DescriptionsAreTheFrenchSentences) {
  const struct {
    AppError error;
    const char* description;
  } cases[] = {
      {AppError::persistenceFailure("disque plein"), "L’enregistrement a échoué : disque plein"},
      {AppError::invalidInput("la largeur manque"), "Saisie invalide : la largeur manque"},
      // A reason that looks like a placeholder is shown as it is.
      {AppError::invalidInput("%1 et %2"), "Saisie invalide : %1 et %2"},
      {AppError::unreadableDocument("Ce document est illisible."), "Ce document est illisible."},
      {AppError::assistantFailed("L’assistant ne répond pas."), "L’assistant ne répond pas."},
      {AppError::notFound(), "L’élément demandé est introuvable."},
      {AppError::generationFailed(), "La pièce ne peut pas être construite avec ces dimensions."},
      {AppError::noRecentProject(), "Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto."},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(row.error.description().toStdString(), row.description) << row.error.what();
  }
}

TEST(AppErrorTests, AnErrorCrossesAFutureWithItsCase) {
  QFuture<int> future = QtFuture::makeExceptionalFuture<int>(AppError::notFound());
  try {
    future.result();
    ADD_FAILURE() << "the future did not fail";
  } catch (const AppError& error) {
    EXPECT_TRUE(error.is<AppError::NotFound>());
    EXPECT_FALSE(error.is<AppError::GenerationFailed>());
  }
}

}  // namespace zelto::appErrorTests
