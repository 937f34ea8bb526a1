#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "ZeltoApp/Core/ValueTexts.hpp"

namespace zelto::valueTextsTests {

using namespace std::chrono_literals;

constexpr const char* french = "fr_FR";

ParameterField lengthField() {
  return ParameterField("width", "Largeur", "Largeur.", ParameterField::Kind::length({1, 300}, 0.5, 40));
}

ParameterField choiceField() {
  return ParameterField(
      "anchor", "Origine", "Origine.",
      ParameterField::Kind::choice({ChoiceOption("corner", "Coin"), ChoiceOption("centre", "Centre")}, "corner"));
}

BoundingBox box(Vector3D min, Vector3D max) { return BoundingBox{min, max}; }

TEST(ValueTextsTests, FrenchTexts) {
  struct Case {
    const char* what;
    std::function<std::string()> text;
    const char* expected;
  };
  const BoundingBox part = box({0, 0, 0}, {20, 35.5, 12});
  const Case cases[] = {
      {"25.4 mm in inches",
       [] { return displayText(ParameterValue::length(25.4), lengthField(), DisplayUnit::inches, french); }, "1 in"},
      {"10 mm in inches",
       [] { return displayText(ParameterValue::length(10), lengthField(), DisplayUnit::inches, french); }, "0,394 in"},
      {"12.25 mm, half to even",
       [] { return displayText(ParameterValue::length(12.25), lengthField(), DisplayUnit::millimeters, french); },
       "12,2 mm"},
      {"12.35 mm, half to even",
       [] { return displayText(ParameterValue::length(12.35), lengthField(), DisplayUnit::millimeters, french); },
       "12,4 mm"},
      {"12 mm", [] { return displayText(ParameterValue::length(12), lengthField(), DisplayUnit::millimeters, french); },
       "12 mm"},
      {"angle",
       [] { return displayText(ParameterValue::angle(Degrees(90)), lengthField(), DisplayUnit::millimeters, french); },
       "90°"},
      {"angle with a fraction",
       [] { return displayText(ParameterValue::angle(Degrees(22.46)), lengthField(), DisplayUnit::inches, french); },
       "22,5°"},
      {"offered choice",
       [] { return displayText(ParameterValue::choice("centre"), choiceField(), DisplayUnit::millimeters, french); },
       "Centre"},
      {"choice no longer offered",
       [] { return displayText(ParameterValue::choice("legacy"), choiceField(), DisplayUnit::millimeters, french); },
       "legacy"},
      {"choice value on another field",
       [] { return displayText(ParameterValue::choice("centre"), lengthField(), DisplayUnit::millimeters, french); },
       "centre"},
      {"true",
       [] { return displayText(ParameterValue::toggle(true), lengthField(), DisplayUnit::millimeters, french); },
       "oui"},
      {"false",
       [] { return displayText(ParameterValue::toggle(false), lengthField(), DisplayUnit::millimeters, french); },
       "non"},
      {"grouped integer",
       [] { return displayText(ParameterValue::integer(12345), lengthField(), DisplayUnit::millimeters, french); },
       "12\u202F345"},
      {"size", [&] { return sizeText(part, DisplayUnit::millimeters, french); }, "20 \u00D7 35,5 \u00D7 12 mm"},
      {"size in inches",
       [] {
         return sizeText(box({0, 0, 0}, {25.4, 50.8, 10}), DisplayUnit::inches, french);
       },
       "1 \u00D7 2 \u00D7 0,394 in"},
      {"flat size",
       [] {
         return sizeText(box({-5, 2, 3}, {5, 2, 4}), DisplayUnit::millimeters, french);
       },
       "10 \u00D7 0 \u00D7 1 mm"},
      {"spoken size", [&] { return spokenSizeText(part, DisplayUnit::millimeters, french); },
       "20 par 35,5 par 12 millimètres"},
      {"spoken size in inches",
       [] {
         return spokenSizeText(box({0, 0, 0}, {25.4, 25.4, 25.4}), DisplayUnit::inches, french);
       },
       "1 par 1 par 1 pouces"},
      {"no volume", [] { return volumeText(CubicMillimeters(0), french); }, "0,0 cm³"},
      {"volume", [] { return volumeText(CubicMillimeters(12345), french); }, "12,3 cm³"},
      {"light part", [] { return massText(Material::pla, 9.94, french); }, "env. 9,9 g de PLA"},
      {"heavier part", [] { return massText(Material::petg, 27, french); }, "env. 27 g de PETG"},
      {"ten grams", [] { return massText(Material::pla, 10, french); }, "env. 10 g de PLA"},
      {"under ten grams, rounding to ten", [] { return massText(Material::tpu, 9.96, french); }, "env. 10,0 g de TPU"},
      {"no time", [] { return printTimeText(0s); }, "1 min"},
      {"89 s", [] { return printTimeText(89s); }, "1 min"},
      {"90 s, half up", [] { return printTimeText(90s); }, "2 min"},
      {"59.5 min", [] { return printTimeText(3570s); }, "1 h 00"},
      {"3 h 5 min", [] { return printTimeText(3h + 5min); }, "3 h 05"},
      {"10 h 30", [] { return printTimeText(10h + 30min); }, "10 h 30"},
      {"negative", [] { return printTimeText(-5min); }, "1 min"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text(), c.expected) << c.what;
  }
}

TEST(ValueTextsTests, UnitNames) {
  EXPECT_EQ(unitSuffix(DisplayUnit::millimeters), "mm");
  EXPECT_EQ(unitSuffix(DisplayUnit::inches), "in");
  EXPECT_EQ(spokenUnitWord(DisplayUnit::millimeters), "millimètres");
  EXPECT_EQ(spokenUnitWord(DisplayUnit::inches), "pouces");
}

TEST(ValueTextsTests, NumbersFollowTheLocale) {
  EXPECT_EQ(sizeText(box({0, 0, 0}, {1234.5, 1, 1}), DisplayUnit::millimeters, "en_US"),
            "1,234.5 \u00D7 1 \u00D7 1 mm");
  EXPECT_EQ(volumeText(CubicMillimeters(1500), "de_DE"), "1,5 cm³");
}

}  // namespace zelto::valueTextsTests
