#include "ZeltoApp/Profiles/ProfileFormRules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelto::profileFormRulesTests {

PrintProfile withNozzle(double nozzle) {
  PrintProfile profile = PrintProfile::standard();
  profile.nozzleDiameter = Millimeters(nozzle);
  return profile;
}

struct CommitCase {
  ProfileLength length;
  double nozzle;
  const char* typed;
  std::optional<double> stored;
};

TEST(ProfileFormRulesTests, CommittedTextIsReadForTheLocaleAndBroughtIntoTheRowsRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CommitCase cases[] = {
      {ProfileLength::bedWidth, 0.4, "1200", 1000},
      {ProfileLength::bedWidth, 0.4, "10", 50},
      {ProfileLength::bedDepth, 0.4, "1 000", 1000},
      {ProfileLength::holeCompensation, 0.4, "-1", -0.5},
      {ProfileLength::holeCompensation, 0.4, "0,25", 0.25},
      {ProfileLength::layerHeight, 0.4, "0,5", 0.32},
      {ProfileLength::layerHeight, 0.4, "0,01", 0.04},
      {ProfileLength::layerHeight, 0.2, "0,5", 0.16},
      {ProfileLength::fitClearance, 0.4, "1,5", 1},
      {ProfileLength::edgeRadius, 0.4, "2,75", 2.75},
      // A received nozzle so fine that 0.8 × nozzle lies under 0.04: the row holds 0.04 alone.
      {ProfileLength::layerHeight, 0.01, "0,2", 0.04},
      {ProfileLength::layerHeight, 0.01, "0,01", 0.04},
      {ProfileLength::layerHeight, nan, "0,2", 0.04},
      {ProfileLength::layerHeight, 0.4, "inf", std::nullopt},
      {ProfileLength::bedWidth, 0.4, "nan", std::nullopt},
      {ProfileLength::bedWidth, 0.4, "1e999", std::nullopt},
      {ProfileLength::fitClearance, 0.4, "0,2 mm", std::nullopt},
      {ProfileLength::fitClearance, 0.4, "", std::nullopt},
  };
  for (const CommitCase& test : cases) {
    SCOPED_TRACE(std::string(profileLengthLabel(test.length)) + " ← " + test.typed);
    const std::optional<double> stored =
        committedLength(test.typed, profileLengthRange(test.length, withNozzle(test.nozzle)), "fr_FR");
    ASSERT_EQ(stored.has_value(), test.stored.has_value());
    if (stored) {
      EXPECT_DOUBLE_EQ(*stored, *test.stored);
    }
  }
}

TEST(ProfileFormRulesTests, ClampingAnInvertedRangeKeepsTheLowerBound) {
  EXPECT_EQ(clampedInto(3, {0.04, 0.008}), 0.04);
  EXPECT_EQ(clampedInto(-3, {0.04, 0.008}), 0.04);
  EXPECT_EQ(clampedInto(0.5, {0, 1}), 0.5);
}

TEST(ProfileFormRulesTests, HelpTextsGiveTheBoundsWithOneFractionDigitAtMost) {
  const PrintProfile standard = withNozzle(0.4);
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::edgeRadius, standard), "fr_FR"), "De 0 à 5");
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::layerHeight, standard), "fr_FR"), "De 0 à 0,3");
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::holeCompensation, standard), "fr_FR"),
            "De -0,5 à 0,5");
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::bedWidth, standard), "fr_FR"), "De 50 à 1\u202f000");
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::layerHeight, withNozzle(0.01)), "fr_FR"), "De 0 à 0");
  EXPECT_EQ(rangeHelpText(profileLengthRange(ProfileLength::layerHeight, withNozzle(0.4)), "en_US"), "De 0 à 0.3");
}

TEST(ProfileFormRulesTests, NozzleOptionsFollowTheDisplayUnit) {
  std::vector<std::string> millimeters;
  std::vector<std::string> inches;
  for (double nozzle : nozzleOptions) {
    millimeters.push_back(nozzleOptionText(nozzle, DisplayUnit::millimeters, "fr_FR"));
    inches.push_back(nozzleOptionText(nozzle, DisplayUnit::inches, "fr_FR"));
  }
  EXPECT_EQ(millimeters, (std::vector<std::string>{"0,2 mm", "0,4 mm", "0,6 mm", "0,8 mm"}));
  EXPECT_EQ(inches, (std::vector<std::string>{"0,008 in", "0,016 in", "0,024 in", "0,031 in"}));
}

TEST(ProfileFormRulesTests, LengthFieldsShowTwoFractionDigitsAtMostAndEveryRowWritesItsOwnSetting) {
  EXPECT_EQ(lengthFieldText(0.125, "fr_FR"), "0,12");
  EXPECT_EQ(lengthFieldText(1.5, "fr_FR"), "1,5");
  EXPECT_EQ(lengthFieldText(220, "fr_FR"), "220");
  double value = 1;
  for (ProfileLength length : allProfileLengths) {
    const PrintProfile changed = withProfileLength(PrintProfile::standard(), length, value);
    EXPECT_EQ(profileLengthValue(length, changed), value) << profileLengthLabel(length);
    for (ProfileLength other : allProfileLengths) {
      if (other != length) {
        EXPECT_EQ(profileLengthValue(other, changed), profileLengthValue(other, PrintProfile::standard()));
      }
    }
    value += 1;
  }
}

TEST(ProfileFormRulesTests, MaterialsShowTheirRawTextInCapitals) {
  std::vector<std::string> texts;
  for (Material material : allMaterials) texts.push_back(materialOptionText(material));
  EXPECT_EQ(texts, (std::vector<std::string>{"PLA", "PETG", "ABS", "TPU"}));
}

}  // namespace zelto::profileFormRulesTests
