#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZeltoApp/Controls/LengthFieldModel.hpp"

namespace zelto::lengthFieldModelTests {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(LengthFieldModelTests, StoredValuesAreWholeStepsHalvesAwayFromZeroThenClamped) {
  struct Case {
    double lo, hi, step, written;
    std::optional<double> stored;
  };
  const Case cases[] = {
      {0, 100, 0.5, 0.25, 0.5},
      {-10, 10, 0.5, -0.25, -0.5},
      {0, 100, 0.5, 0.24, 0},
      {0, 100, 0.5, 42.74, 42.5},
      {10, 100, 0.5, 1000, 100},
      {10, 100, 0.5, 3, 10},
      {0, 100, 0, 12.345, 12.345},
      {0, 100, -1, 12.345, 12.345},
      {0, 100, nan, 7.7, 7.7},
      {0, 100, infinity, 7.7, 7.7},
      {0, 100, 0.5, infinity, std::nullopt},
      {0, 100, 0.5, nan, std::nullopt},
      {0, 100, 1e-300, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " " << c.written);
    const LengthFieldModel model{{c.lo, c.hi}, c.step, 1};
    const std::optional<double> stored = model.storable(c.written);
    ASSERT_EQ(stored.has_value(), c.stored.has_value());
    if (stored) {
      EXPECT_DOUBLE_EQ(*stored, *c.stored);
    }
  }
}

TEST(LengthFieldModelTests, InchesAreConvertedBeforeRoundingInMillimetres) {
  const LengthFieldModel model{{0, 200}, 0.5, 25.4};
  EXPECT_DOUBLE_EQ(*model.storableFromDisplayed(1), 25.5);
  EXPECT_NEAR(model.displayed(25.5), 1.003937, 1e-6);
  EXPECT_DOUBLE_EQ(*model.storableFromDisplayed(100), 200);
}

TEST(LengthFieldModelTests, ReadingFallsBackToTheLowerBoundOnlyForMissingOrOtherKinds) {
  const LengthFieldModel model{{3, 9}, 1, 1};
  EXPECT_EQ(model.storedNumber(ParameterValue::length(Millimeters(5))), 5);
  EXPECT_EQ(model.storedNumber(std::nullopt), 3);
  EXPECT_EQ(model.storedNumber(ParameterValue::integer(5)), 3);
  EXPECT_EQ(model.storedNumber(ParameterValue::angle(Degrees(5))), 3);
  EXPECT_EQ(model.storedNumber(ParameterValue::angle(Degrees(5)), true), 5);
  EXPECT_EQ(model.storedNumber(ParameterValue::length(Millimeters(5)), true), 3);
}

TEST(LengthFieldModelTests, TypedNumbersAreReadForTheLocaleAndOnlyWhenFinite) {
  struct Case {
    const char* locale;
    const char* text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"fr_FR", "12,5", 12.5},
      {"fr_FR", " 0,25 ", 0.25},
      {"fr_FR", "1 000", 1000},
      {"fr_FR", "1\u202f000,5", 1000.5},
      {"fr_FR", "-3", -3},
      {"en_US", "12.5", 12.5},
      {"en_US", "1,000", 1000},
      {"fr_FR", "abc", std::nullopt},
      {"fr_FR", "inf", std::nullopt},
      {"fr_FR", "∞", std::nullopt},
      {"fr_FR", "NaN", std::nullopt},
      {"fr_FR", "1e999", std::nullopt},
      {"fr_FR", "", std::nullopt},
      {"fr_FR", "12 mm", std::nullopt},
      {"fr_FR", "1,2,3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.locale << " '" << c.text << "'");
    EXPECT_EQ(readLocalizedDecimal(c.text, c.locale), c.number);
  }
}

TEST(LengthFieldModelTests, TypedIntegersAreWholeAndStorable) {
  EXPECT_EQ(readLocalizedInteger("12", "fr_FR"), 12);
  EXPECT_EQ(readLocalizedInteger("-4", "fr_FR"), -4);
  EXPECT_EQ(readLocalizedInteger("1 000", "fr_FR"), 1000);
  EXPECT_EQ(readLocalizedInteger("2,5", "fr_FR"), std::nullopt);
  EXPECT_EQ(readLocalizedInteger("99999999999999999999", "fr_FR"), std::nullopt);
  EXPECT_EQ(readLocalizedInteger("x", "fr_FR"), std::nullopt);
}

}  // namespace zelto::lengthFieldModelTests
