#include "ZeltoTemplates/Shapes/WedgeShape.hpp"

#include <gtest/gtest.h>

#include "ZeltoTemplates/Model/ScopedLocale.hpp"
#include "ZeltoTemplates/Shapes/ShapeTestSupport.hpp"

namespace zelto {
namespace {

using namespace zelto::testing;
using Parameters = WedgeShape::Parameters;

TEST(WedgeShapeTests, FormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<WedgeShape>(), (Parameters{60, 30, 20}));
  EXPECT_EQ(WedgeShape::examples().front(), defaultParameters<WedgeShape>());
}

TEST(WedgeShapeTests, AtLeastFourLayersTall) {
  const PrintProfile thick = profileWith([](PrintProfile& p) { p.layerHeight = 0.3; });
  const Lines tooLow = {"height: Coin plus bas que quatre couches. (blocking)"};
  const struct {
    PrintProfile profile;
    Millimeters height;
    Lines issues;
  } cases[] = {
      {thick, 1.1, tooLow},
      {thick, 1.2, {}},
      {PrintProfile::standard(), 1, {}},
      {PrintProfile::standard(), 0.79, tooLow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(Parameters{60, 30, c.height}.validationIssues(c.profile)), c.issues) << c.height.value;
  }
}

TEST(WedgeShapeTests, TextGivesTheRunAndTheWholeSlope) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    std::string text;
  } cases[] = {
      {{60, 30, 20}, "Coin de 60 mm à 18°"},    // 18.43°
      {{100, 40, 10}, "Coin de 100 mm à 6°"},   // 5.71°
      {{20, 20, 20}, "Coin de 20 mm à 45°"},
      {{50, 80, 30}, "Coin de 50 mm à 31°"},    // 30.96°
      {{62.5, 80, 30}, "Coin de 62,5 mm à 26°"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WedgeShape::shortDescription(c.parameters).string(), c.text);
  }
}

}  // namespace
}  // namespace zelto
