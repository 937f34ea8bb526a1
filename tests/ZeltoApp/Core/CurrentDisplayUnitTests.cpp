#include <gtest/gtest.h>

#include <optional>

#include <QLocale>

#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"

namespace zelto::currentDisplayUnitTests {

// Sets the default locale for one test and puts the French one back.
struct DefaultLocale {
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
};

TEST(CurrentDisplayUnitTests, TheStoredChoiceWinsAndAnythingElseFollowsTheLocale) {
  struct Case {
    std::optional<const char*> stored;
    QLocale locale;
    DisplayUnit expected;
  };
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  const QLocale france(QLocale::French, QLocale::France);
  const Case cases[] = {
      {"millimeters", us, DisplayUnit::millimeters},
      {"inches", france, DisplayUnit::inches},
      {"cm", us, DisplayUnit::inches},
      {"cm", france, DisplayUnit::millimeters},
      {"Inches", france, DisplayUnit::millimeters},
      {"Inches", us, DisplayUnit::inches},
      {std::nullopt, us, DisplayUnit::inches},
      {std::nullopt, france, DisplayUnit::millimeters},
  };
  for (const Case& c : cases) {
    const DefaultLocale locale(c.locale);
    MemoryUserDefaults defaults;
    if (c.stored) defaults.setString(displayUnitDefaultsKey, QString::fromUtf8(*c.stored));
    EXPECT_EQ(currentDisplayUnit(defaults), c.expected)
        << (c.stored ? *c.stored : "absent") << " in " << c.locale.name().toStdString();
  }
}

TEST(CurrentDisplayUnitTests, EveryReadSeesTheLatestWrite) {
  MemoryUserDefaults defaults;
  defaults.setString(displayUnitDefaultsKey, "inches");
  EXPECT_EQ(currentDisplayUnit(defaults), DisplayUnit::inches);
  defaults.setString(displayUnitDefaultsKey, "millimeters");
  EXPECT_EQ(currentDisplayUnit(defaults), DisplayUnit::millimeters);
}

}  // namespace zelto::currentDisplayUnitTests
