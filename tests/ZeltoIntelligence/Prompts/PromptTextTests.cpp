#include "ZeltoIntelligence/Prompts/PromptText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace promptTextTests {

TEST(PromptTextTests, NumbersAreWrittenTheFrenchWay) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.25, "0,25"}, {0.4, "0,4"}, {12, "12"}, {12.5, "12,5"}, {12345.678, "12\u202F345,68"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(promptNumber(testCase.value), testCase.text);
  }
}

TEST(PromptTextTests, ValueTexts) {
  EXPECT_EQ(promptValueText(ParameterValue::length(Millimeters(12.5))), "12,5 mm");
  EXPECT_EQ(promptValueText(ParameterValue::integer(-7)), "-7");
  EXPECT_EQ(promptValueText(ParameterValue::toggle(true)), "oui");
  EXPECT_EQ(promptValueText(ParameterValue::toggle(false)), "non");
  EXPECT_EQ(promptValueText(ParameterValue::choice("pressFit")), "pressFit");
  EXPECT_EQ(promptValueText(ParameterValue::angle(Degrees(45))), "45°");
}

}  // namespace promptTextTests
}  // namespace zelto
