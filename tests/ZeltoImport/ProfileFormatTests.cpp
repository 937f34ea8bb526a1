#include "ZeltoImport/ProfileFormat.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zelto {
namespace profileFormatTests {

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

TEST(ProfileFormatTests, SniffingLooksAtTheFirstMeaningfulByte) {
  struct Case {
    std::string bytes;
    ProfileFormat format;
  };
  const Case cases[] = {
      {"<svg/>", ProfileFormat::svg},
      {"\xEF\xBB\xBF\r\n \t<svg/>", ProfileFormat::svg},
      {"\xBF\xEF <?xml?>", ProfileFormat::svg},
      {"0\nSECTION", ProfileFormat::dxf},
      {std::string(1024, ' ') + "<svg/>", ProfileFormat::dxf},
      {std::string(1023, ' ') + "<svg/>", ProfileFormat::svg},
      {"\v<svg/>", ProfileFormat::dxf},
      {"\f<svg/>", ProfileFormat::dxf},
      {"", ProfileFormat::dxf},
      {"  \n", ProfileFormat::dxf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sniffProfileFormat(c.bytes), c.format) << c.bytes.substr(0, 20);
  }
}

}  // namespace profileFormatTests
}  // namespace zelto
