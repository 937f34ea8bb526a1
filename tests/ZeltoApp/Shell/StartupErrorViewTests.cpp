#include "ZeltoApp/Shell/StartupErrorView.hpp"

#include <gtest/gtest.h>

#include <QLabel>

namespace zelto::startupErrorViewTests {

TEST(StartupErrorViewTests, ShowsTheTitleAndTheFailuresDescription) {
  const AppError error = AppError::persistenceFailure(QStringLiteral("unable to open database file"));
  StartupErrorView view(error);
  EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Impossible d’ouvrir vos projets"));
  EXPECT_EQ(view.descriptionLabel()->text(),
            QStringLiteral("L’enregistrement a échoué : unable to open database file"));
  const auto* symbol = view.findChild<QLabel*>(QStringLiteral("zelto.startupError.symbol"));
  ASSERT_NE(symbol, nullptr);
  EXPECT_FALSE(symbol->pixmap().isNull());
}

}  // namespace zelto::startupErrorViewTests
