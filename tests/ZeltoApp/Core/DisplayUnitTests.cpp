#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "ZeltoApp/Core/DisplayUnit.hpp"

namespace zelto::displayUnitTests {

TEST(DisplayUnitTests, RawValuesRoundTripAndOtherTextsAreNoUnit) {
  for (DisplayUnit unit : allDisplayUnits) {
    EXPECT_EQ(displayUnitFromRawValue(rawValue(unit)), unit);
  }
  EXPECT_EQ(rawValue(DisplayUnit::millimeters), "millimeters");
  EXPECT_EQ(rawValue(DisplayUnit::inches), "inches");
  for (std::string_view other : {"", "Inches", "mm", "in", "inches "}) {
    EXPECT_EQ(displayUnitFromRawValue(other), std::nullopt) << other;
  }
}

TEST(DisplayUnitTests, AStoredChoiceWinsOverTheLocaleAndAnythingElseFallsBackToIt) {
  struct Case {
    std::optional<std::string_view> stored;
    bool usLocale;
    DisplayUnit expected;
  };
  const Case cases[] = {
      {"millimeters", true, DisplayUnit::millimeters}, {"inches", false, DisplayUnit::inches},
      {std::nullopt, true, DisplayUnit::inches},       {std::nullopt, false, DisplayUnit::millimeters},
      {"Millimeters", true, DisplayUnit::inches},      {"", false, DisplayUnit::millimeters},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(currentDisplayUnit(c.stored, c.usLocale), c.expected) << c.stored.value_or("<absent>") << c.usLocale;
  }
}

}  // namespace zelto::displayUnitTests
