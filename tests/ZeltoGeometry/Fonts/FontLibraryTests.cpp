#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Fonts/FontLibrary.hpp"

namespace zelto {
namespace fontLibraryTests {

struct AliasCase {
  const char* requested;
  const char* installed;
};

class FontAliasTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(FontAliasTest, ResolvesToTheInstalledFaceOfTheSameStyle) {
  const AliasCase& alias = GetParam();
  EXPECT_EQ(FontLibrary::installedName(alias.requested), alias.installed);
  const std::optional<FontFile> file = FontLibrary::locate(alias.requested);
  ASSERT_TRUE(file.has_value()) << alias.requested;
  EXPECT_EQ(file->postScriptName, alias.installed);
  EXPECT_TRUE(Font::opening(*file, 10.0).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, FontAliasTest,
    ::testing::Values(AliasCase{"Helvetica", "NimbusSans-Regular"}, AliasCase{"Helvetica-Bold", "NimbusSans-Bold"},
                      AliasCase{"Helvetica-Oblique", "NimbusSans-Italic"}, AliasCase{"Avenir-Book", "URWGothic-Book"},
                      AliasCase{"Avenir-Heavy", "URWGothic-Demi"}, AliasCase{".AppleSystemUIFont", "DejaVuSans"},
                      AliasCase{"NimbusSans-Bold", "NimbusSans-Bold"},
                      AliasCase{"DejaVuSans-Bold", "DejaVuSans-Bold"}));

TEST(FontLibraryTest, PrefersOpenTypeFilesOverTypeOneFilesOfTheSameFace) {
  const std::optional<FontFile> file = FontLibrary::locate("NimbusSans-Bold");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->path.ends_with(".otf")) << file->path;
}

TEST(FontLibraryTest, FindsOnlyFacesThatCarryTheNameExactly) {
  for (const std::string& name : std::vector<std::string>{"NoSuchFont-Regular", "nimbussans-bold", "helvetica-bold", "",
                                                          "NimbusSans", std::string("NimbusSans-Bold\0x", 17)}) {
    EXPECT_FALSE(FontLibrary::locate(name).has_value()) << name;
    EXPECT_FALSE(Font::named(name, 10.0).has_value()) << name;
  }
}

TEST(FontLibraryTest, FallbackDrawsCharactersTheRequestedFaceLacks) {
  const std::optional<Font> nimbus = Font::named("Helvetica-Bold", 10.0);
  ASSERT_TRUE(nimbus.has_value());
  EXPECT_TRUE(nimbus->covers(U'A'));
  EXPECT_FALSE(nimbus->covers(U'\u2603'));

  const std::optional<FontFile> file = FontLibrary::fallback(U"\u2603");
  ASSERT_TRUE(file.has_value());
  const std::optional<Font> fallback = Font::opening(*file, 10.0);
  ASSERT_TRUE(fallback.has_value());
  EXPECT_TRUE(fallback->covers(U'\u2603'));

  EXPECT_FALSE(FontLibrary::fallback(U"\U0010FFFD").has_value());
  EXPECT_FALSE(FontLibrary::fallback(U"").has_value());
  // Answers are kept: asked again, the same face and the same nothing.
  EXPECT_EQ(FontLibrary::fallback(U"\u2603"), file);
  EXPECT_FALSE(FontLibrary::fallback(U"\U0010FFFD").has_value());
}

TEST(FontLibraryTest, RefusesSizesThatAreNotPositive) {
  const std::optional<FontFile> file = FontLibrary::locate("Helvetica");
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(Font::opening(*file, 0.0).has_value());
  EXPECT_FALSE(Font::opening(*file, -1.0).has_value());
  EXPECT_FALSE(Font::opening(FontFile{"/nonexistent/font.otf", 0, "X"}, 10.0).has_value());
}

}  // namespace fontLibraryTests
}  // namespace zelto
