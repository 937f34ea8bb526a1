#include "ZeltoImport/ProfileFormat.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zelto {
namespace {

TEST(ProfileFormatTests, ExtensionsIgnoreCaseAndRawValuesDoNot) {
  EXPECT_EQ(profileFormatFromFileExtension("SVG"), ProfileFormat::svg);
  EXPECT_EQ(profileFormatFromFileExtension("Dxf"), ProfileFormat::dxf);
  EXPECT_EQ(profileFormatFromFileExtension("svgz"), std::nullopt);
  EXPECT_EQ(profileFormatFromFileExtension(""), std::nullopt);
  EXPECT_EQ(profileFormatFromRawValue("SVG"), std::nullopt);
  EXPECT_EQ(profileFormatFromRawValue("dxf"), ProfileFormat::dxf);
}

TEST(ProfileFormatTests, JsonIsTheRawValue) {
  for (ProfileFormat format : allProfileFormats) {
    const nlohmann::json json = format;
    EXPECT_EQ(json.get<std::string>(), rawValue(format));
    EXPECT_EQ(json.get<ProfileFormat>(), format);
  }
  EXPECT_ANY_THROW(nlohmann::json("SVG").get<ProfileFormat>());
}

}  // namespace
}  // namespace zelto
