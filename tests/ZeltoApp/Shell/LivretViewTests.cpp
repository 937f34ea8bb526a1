#include <gtest/gtest.h>

#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "ZeltoApp/Shell/LivretView.hpp"

namespace zelto::livretViewTests {

const QString resources = ZELTO_RESOURCES;

TEST(LivretViewTests, OnlyFrenchHasABooklet) {
  EXPECT_EQ(LivretView::langue(QLocale(QLocale::French, QLocale::Canada)), QString("fr"));
  for (const QLocale& locale :
       {QLocale(QLocale::English), QLocale(QLocale::German), QLocale(QLocale::Chinese), QLocale::c()}) {
    EXPECT_EQ(LivretView::langue(locale), std::nullopt) << locale.name().toStdString();
  }
  EXPECT_EQ(LivretView::pageAccueil(QLocale(QLocale::French), resources),
            QUrl::fromLocalFile(resources + "/Livret/fr/index.html"));
  EXPECT_EQ(LivretView::pageAccueil(QLocale(QLocale::French), "/nonexistent"), std::nullopt);
  EXPECT_EQ(LivretView::pageAccueil(QLocale(QLocale::English), resources), std::nullopt);
}

TEST(LivretViewTests, LinksOutOfTheBookletGoToTheDesktop) {
  std::vector<QUrl> opened;
  const LivretNavigation navigation{[&](const QUrl& url) { opened.push_back(url); }};
  EXPECT_TRUE(navigation.follow(QUrl::fromLocalFile("/x/page.html")));
  EXPECT_TRUE(navigation.follow(QUrl("about:blank")));
  for (const char* address : {"https://zelto.io", "mailto:a@b.c", "x"}) {
    EXPECT_FALSE(navigation.follow(QUrl(address))) << address;
  }
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl("https://zelto.io"), QUrl("mailto:a@b.c"), QUrl("x")}));
}

TEST(LivretViewTests, HistoryDrivesTheButtonsAndSurvivesShowingAgain) {
  std::vector<QUrl> opened;
  LivretView view(*LivretView::pageAccueil(QLocale(QLocale::French), resources),
                  [&](const QUrl& url) { opened.push_back(url); });
  EXPECT_TRUE(view.browser()->source().isEmpty()) << "nothing loads before the view is shown";
  view.show();
  EXPECT_EQ(view.browser()->source().fileName(), "index.html");
  EXPECT_EQ(view.pageTitle(), "Livret de Zelto");
  EXPECT_FALSE(view.backButton()->isEnabled());
  EXPECT_FALSE(view.forwardButton()->isEnabled());

  emit view.browser()->anchorClicked(view.browser()->source().resolved(QUrl("premiers-pas.html")));
  EXPECT_EQ(view.pageTitle(), "Premiers pas");
  EXPECT_TRUE(view.backButton()->isEnabled());
  view.backButton()->click();
  EXPECT_EQ(view.browser()->source().fileName(), "index.html");
  EXPECT_TRUE(view.forwardButton()->isEnabled());

  emit view.browser()->anchorClicked(QUrl("https://zelto.io/support"));
  EXPECT_EQ(view.browser()->source().fileName(), "index.html");
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://zelto.io/support")});

  view.hide();
  view.show();
  EXPECT_TRUE(view.forwardButton()->isEnabled()) << "showing again does not reload";
}

TEST(LivretViewTests, APageWithoutTitleIsTheHelp) {
  LivretView view(QUrl("about:blank"), {});
  view.browser()->setHtml("<p>x</p>");
  EXPECT_EQ(view.pageTitle(), "Aide de Zelto");
}

}  // namespace zelto::livretViewTests
