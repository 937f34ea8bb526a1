#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ZeltoMCP/Support/FakeCatalogue.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"

namespace zelto {
namespace zeltoToolboxTests {

TEST(ZeltoToolboxTests, NamesThatAreNoToolGiveTheUnknownToolResult) {
  const auto toolbox = fakes::fakeToolbox();
  for (const char* name : {"Create_part", "nope", "", "list_templates "}) {
    EXPECT_EQ(toolbox->call(name, JSON::Object{}),
              ToolResult("Unknown tool " + std::string(name) + ".", std::nullopt, true));
  }
}

TEST(ZeltoToolboxTests, ListingIgnoresTheArguments) {
  const auto toolbox = fakes::fakeToolbox();
  const ToolResult expected = toolbox->listTemplates();
  for (const JSON& arguments : {JSON(), JSON(JSON::Array{1}), JSON(JSON::Object{{"template_id", "boxes.empty"}})}) {
    EXPECT_EQ(toolbox->call("list_templates", arguments), expected);
  }
}

TEST(ZeltoToolboxTests, NumberTextsAreThoseOfThePosixLocaleWhateverTheCurrentOne) {
  const ScopedLocale french("fr_FR");
  const struct {
    double value;
    int digits;
    std::string text;
  } cases[] = {
      {2.345, 2, "2.35"}, {1234567.891, 2, "1234567.89"},     {-2.25, 1, "-2.3"}, {60, 2, "60"}, {0.1 + 0.2, 2, "0.3"},
      {-0.5, 0, "-1"},    {1e20, 2, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::numberText(c.value, c.digits), c.text) << c.value;
  }
  EXPECT_EQ(ZeltoToolbox::millimetreText(12.5), "12.5 mm");
  EXPECT_EQ(ZeltoToolbox::pointText(Point2D{1.005, -3}), "(1.01, -3) mm");
}

TEST(ZeltoToolboxTests, CoordinatesThatRoundToZeroHaveNoSign) {
  const struct {
    Point2D point;
    std::string text;
  } cases[] = {
      {Point2D{-0.004, -0.0}, "(0, 0) mm"},
      {Point2D{0.0049, -1e-9}, "(0, 0) mm"},
      {Point2D{-0.005, 0.005}, "(-0.01, 0.01) mm"},
      {Point2D{-12.344, 7}, "(-12.34, 7) mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::pointText(c.point), c.text);
  }
}

TEST(ZeltoToolboxTests, EchoedTextsAreCutAtACharacterBoundaryPastTheTitleLimit) {
  std::string euros;  // 400 "€" of three bytes each
  for (int count = 0; count < 400; ++count) {
    euros += "\u20AC";
  }
  const struct {
    std::string text;
    std::string echoed;
  } cases[] = {
      {"", ""},
      {std::string(1024, 'a'), std::string(1024, 'a')},
      {std::string(1025, 'a'), std::string(1024, 'a') + "\u2026"},
      {euros, euros.substr(0, 1023) + "\u2026"},
      {std::string(5000000, 'b'), std::string(1024, 'b') + "\u2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZeltoToolbox::echoed(c.text), c.echoed) << c.text.size();
  }
}

}  // namespace zeltoToolboxTests
}  // namespace zelto
