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

}  // namespace zeltoToolboxTests
}  // namespace zelto
