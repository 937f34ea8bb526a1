#include "ZeltoApp/Main/ImageProjectState.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto::imageProjectStateTests {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ImageProjectState state() {
  ParameterValues values;
  values.set("side", ParameterValue::length(Millimeters(42)));
  values.set("inverted", ParameterValue::toggle(true));
  return ImageProjectState{values, LuminanceGrid(2, 1, {0, 255})};
}

TEST(ImageProjectStateTests, RoundTripsWithTheValuesFirst) {
  const std::string json = state().json();
  EXPECT_TRUE(json.starts_with("{\"values\":{")) << json;
  EXPECT_NE(json.find(",\"image\":{"), std::string::npos) << json;
  EXPECT_EQ(json.find('\n'), std::string::npos);
  EXPECT_EQ(ImageProjectState::fromJson(bytesOf(json)), state());
  // Either order reads, and other keys are ignored.
  const std::string swapped = "{\"image\":{\"width\":1,\"height\":1,\"pixels\":\"AA==\"},\"extra\":1,\"values\":" +
                              jsonText(nlohmann::json(ParameterValues{})) + "}";
  EXPECT_EQ(ImageProjectState::fromJson(bytesOf(swapped)).image, LuminanceGrid(1, 1, {0}));
}

TEST(ImageProjectStateTests, BothKeysAreRequired) {
  const std::string image = "{\"width\":1,\"height\":1,\"pixels\":\"AA==\"}";
  const std::vector<std::string> texts = {"{\"values\":{}}", "{\"image\":" + image + "}",
                                          "{\"values\":{},\"image\":{\"width\":2,\"height\":2,\"pixels\":\"AA==\"}}",
                                          "[]", "{"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ImageProjectState::fromJson(bytesOf(text)), DecodingError);
  }
}

TEST(ImageProjectStateTests, ValuesJsonCannotHoldAreRefused) {
  ImageProjectState broken = state();
  broken.values.set("side", ParameterValue::length(Millimeters(std::numeric_limits<double>::infinity())));
  EXPECT_THROW(static_cast<void>(broken.json()), EncodingError);
}

}  // namespace zelto::imageProjectStateTests
