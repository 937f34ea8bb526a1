#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

TEST(NumberText, WritesTheShortestRoundTripFormWithADecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.0, "12.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e20, "1e+20"},
      {123456789.0, "123456789.0"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(numberText(testCase.value), testCase.text);
  }
}

TEST(NumberText, WritesIntegersInPlainDecimal) {
  EXPECT_EQ(integerText(0), "0");
  EXPECT_EQ(integerText(-12), "-12");
  EXPECT_EQ(integerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

}  // namespace zelto
