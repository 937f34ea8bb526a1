#include <gtest/gtest.h>

#include <QLabel>

#include "ZeltoApp/Settings/AboutView.hpp"

namespace zelto::aboutViewTests {

TEST(AboutViewTests, SiteLanguagePathFollowsTheLocale) {
  const std::vector<std::pair<QLocale, QString>> table{{QLocale(QLocale::French), ""},
                                                       {QLocale(QLocale::English), "/en"},
                                                       {QLocale(QLocale::German), "/de"},
                                                       {QLocale(QLocale::Italian), "/it"},
                                                       {QLocale(QLocale::Spanish), "/es"},
                                                       {QLocale(QLocale::Portuguese), ""},
                                                       {QLocale::c(), ""}};
  for (const auto& [locale, path] : table) {
    EXPECT_EQ(siteLanguagePath(locale), path) << locale.name().toStdString();
  }
}

TEST(AboutViewTests, ProductComponentOfTheIdentifier) {
  EXPECT_EQ(siteProductComponent("io.zelto.Zelto"), "zelto");
  EXPECT_EQ(siteProductComponent("zelto.app.com"), "zelto");
  EXPECT_EQ(siteProductComponent(".."), "");
  EXPECT_EQ(siteProductComponent(""), "");
}

QString textOf(const AboutView& view, const char* name) {
  const auto* label = view.findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

TEST(AboutViewTests, TheViewShowsNameRightsVersionAndLinks) {
  const AboutView view("Zelto", "https://zelto.io/zelto", QDate(2031, 5, 1));
  EXPECT_EQ(view.width(), 340);
  EXPECT_EQ(textOf(view, "name"), "Zelto");
  EXPECT_EQ(textOf(view, "rights"), "© 2031 : L’équipe Zelto");
  EXPECT_TRUE(textOf(view, "version").startsWith("Version " + shortVersion() + " (build "));
  EXPECT_TRUE(textOf(view, "Support").contains("https://zelto.io/zelto/support"));
  EXPECT_TRUE(textOf(view, "Confidentialité").contains("https://zelto.io/zelto/privacy"));
}

TEST(AboutViewTests, LinksWhoseAddressIsNoURLAreLeftOut) {
  const AboutView view("Zelto", "not an address", QDate(2031, 5, 1));
  EXPECT_EQ(view.findChild<QLabel*>("Support"), nullptr);
  EXPECT_EQ(view.findChild<QLabel*>("Confidentialité"), nullptr);
  EXPECT_FALSE(textOf(view, "rights").isEmpty());
  EXPECT_NE(view.findChild<QLabel*>("https://zelto.io"), nullptr);
}

}  // namespace zelto::aboutViewTests
