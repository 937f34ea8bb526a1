#include "ZeltoFoundation/Json/JsonTextWriter.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JSON.hpp"

namespace zelto {
namespace jsonTextWriterTests {

TEST(JsonTextWriterTests, ControlCharactersAreWrittenAsEscapesAndOtherTextAsItIs) {
  const JSON value(std::string("\x01\x1F\x7F\b\f\r\t\"\\\xE2\x82\xAC", 12));
  EXPECT_EQ(writeJsonText(value), "\"\\u0001\\u001f\x7F\\b\\f\\r\\t\\\"\\\\\xE2\x82\xAC\"");
  EXPECT_EQ(JSON::parse(writeJsonText(value)), value);
}

TEST(JsonTextWriterTests, IntegersBelowTheLimitAreWrittenWithoutFractionOthersInTheirShortestForm) {
  const struct {
    double value;
    std::string_view text;
  } cases[] = {
      {-0.0, "0"},
      {2.5, "2.5"},
      {-999999999999999.0, "-999999999999999"},
      {1e15, "1e+15"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.5e300, "-1.5e+300"},
      {123456.5, "123456.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writeJsonText(JSON(c.value)), c.text) << c.value;
  }
}

TEST(JsonTextWriterTests, EveryFiniteNumberReadsBackExactly) {
  std::mt19937_64 random(15);
  for (int round = 0; round < 20000; ++round) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    const std::string text = writeJsonText(JSON(JSON::Array{value}));
    const std::optional<double> read = (*JSON::parse(text).array())[0].number();
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(*read, value == 0 ? 0.0 : value) << text;
  }
}

TEST(JsonTextWriterTests, UnwritableNumbersAndTextsFail) {
  for (const JSON& value : {JSON(std::numeric_limits<double>::infinity()), JSON(std::string("a\xC3")),
                            JSON(JSON::Object{{"\xED\xA0\x80", 1}})}) {
    EXPECT_THROW((void)writeJsonText(value), EncodingError);
  }
}

}  // namespace jsonTextWriterTests
}  // namespace zelto
