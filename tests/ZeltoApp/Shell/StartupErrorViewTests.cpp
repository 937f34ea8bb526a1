#include "ZeltoApp/Shell/StartupErrorView.hpp"

#include <gtest/gtest.h>

#include <QLabel>

#include "ZeltoApp/Support/WrittenNames.hpp"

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

// The failure's description may quote a path or the store's own words: shown as written.
TEST(StartupErrorViewTests, TheDescriptionShowsWhatItQuotesAsWritten) {
  for (const QString& name : writtenNames::names()) {
    SCOPED_TRACE(name.toStdString());
    StartupErrorView view(AppError::persistenceFailure(name));
    EXPECT_EQ(writtenNames::shownText(*view.descriptionLabel()), QStringLiteral("L’enregistrement a échoué : ") + name);
  }
}

}  // namespace zelto::startupErrorViewTests
