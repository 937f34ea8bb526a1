#include <gtest/gtest.h>

#include <optional>

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Settings/GeneralSettings.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"

namespace zelto::generalSettingsTests {

// Sets the default locale for the life of the object.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
  ~LocaleScope() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

QRadioButton& checkedOption(const GeneralSettings& tab) {
  return tab.unitOption(DisplayUnit::millimeters).isChecked() ? tab.unitOption(DisplayUnit::millimeters)
                                                              : tab.unitOption(DisplayUnit::inches);
}

TEST(GeneralSettings, ShowsTheStoredUnitElseTheLocalesWithoutWriting) {
  struct Case {
    std::optional<QString> stored;
    const char* locale;
    QString checked;
  };
  const Case table[] = {
      {std::nullopt, "en_US", "Pouces"},      {std::nullopt, "fr_FR", "Millimètres"},
      {QString("cm"), "en_US", "Pouces"},     {QString("millimeters"), "en_US", "Millimètres"},
      {QString("inches"), "fr_FR", "Pouces"},
  };
  for (const Case& test : table) {
    const LocaleScope locale(test.locale);
    MemoryUserDefaults defaults;
    if (test.stored) defaults.setString(displayUnitDefaultsKey, *test.stored);
    const GeneralSettings tab(defaults);
    EXPECT_EQ(checkedOption(tab).text(), test.checked) << test.locale;
    EXPECT_TRUE(tab.unitOption(DisplayUnit::millimeters).isChecked() !=
                tab.unitOption(DisplayUnit::inches).isChecked());
    EXPECT_EQ(defaults.string(displayUnitDefaultsKey), test.stored) << test.locale;
  }
}

TEST(GeneralSettings, OffersBothUnitsUnderOneTitleWithTheExportNote) {
  MemoryUserDefaults defaults;
  const GeneralSettings tab(defaults);
  EXPECT_EQ(tab.unitOption(DisplayUnit::millimeters).text(), "Millimètres");
  EXPECT_EQ(tab.unitOption(DisplayUnit::inches).text(), "Pouces");
  auto* title = qobject_cast<QLabel*>(tab.form().itemAt(0, QFormLayout::LabelRole)->widget());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Unité d’affichage");
  EXPECT_EQ(tab.exportNote().text(),
            "Les fichiers exportés restent en millimètres, sauf choix contraire dans la fiche d’export.");
  EXPECT_EQ(tab.exportNote().font(), Font::zeltoCaption());
}

TEST(GeneralSettings, APickIsStoredAndWinsOverTheLocale) {
  MemoryUserDefaults defaults;
  {
    const LocaleScope locale("fr_FR");
    GeneralSettings tab(defaults);
    tab.show();
    QTest::mouseClick(&tab.unitOption(DisplayUnit::inches), Qt::LeftButton);
    EXPECT_EQ(defaults.string(displayUnitDefaultsKey), QString("inches"));
    EXPECT_EQ(currentDisplayUnit(defaults), DisplayUnit::inches);
  }
  const LocaleScope locale("en_US");
  GeneralSettings tab(defaults);
  tab.show();
  ASSERT_TRUE(tab.unitOption(DisplayUnit::inches).isChecked());
  QTest::mouseClick(&tab.unitOption(DisplayUnit::millimeters), Qt::LeftButton);
  EXPECT_EQ(defaults.string(displayUnitDefaultsKey), QString("millimeters"));
  EXPECT_EQ(currentDisplayUnit(defaults), DisplayUnit::millimeters);
}

TEST(GeneralSettings, FollowsAChangeMadeElsewhere) {
  const LocaleScope locale("fr_FR");
  MemoryUserDefaults defaults;
  const GeneralSettings tab(defaults);
  ASSERT_TRUE(tab.unitOption(DisplayUnit::millimeters).isChecked());
  defaults.setString(displayUnitDefaultsKey, "inches");
  EXPECT_TRUE(tab.unitOption(DisplayUnit::inches).isChecked());
  defaults.remove(displayUnitDefaultsKey);
  EXPECT_TRUE(tab.unitOption(DisplayUnit::millimeters).isChecked());
}

}  // namespace zelto::generalSettingsTests
