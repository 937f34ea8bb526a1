#include "ZeltoTemplates/Shapes/WedgeShape.hpp"

#include <gtest/gtest.h>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace wedgeShapeTests {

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
      {{60, 30, 20}, "Coin de 60 mm à 18°"},                                             // 18.43°
      {{100, 40, 10}, "Coin de 100 mm à 6°"},                                            // 5.71°
      {{20, 20, 20}, "Coin de 20 mm à 45°"},     {{50, 80, 30}, "Coin de 50 mm à 31°"},  // 30.96°
      {{62.5, 80, 30}, "Coin de 62,5 mm à 26°"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WedgeShape::shortDescription(c.parameters).string(), c.text);
  }
}

TEST(WedgeShapeTests, ARampWithALipTwoLayersTall) {
  const PrintProfile thick = profileWith([](PrintProfile& p) { p.layerHeight = 0.3; });
  for (const PrintProfile& profile : {PrintProfile::standard(), thick}) {
    const double lip = 2 * profile.layerHeight.value;
    for (const Parameters& wedge : WedgeShape::examples()) {
      const auto [length, width, height] = wedge;
      const Solid solid = WedgeShape::makeSolid(wedge, profile);
      expectPrintableBody(solid, 0);
      expectVolume(solid, width.value * length.value * (height.value + lip) / 2);
      expectBounds(solid, {-width / 2, -length / 2, 0}, {width / 2, length / 2, height}, 1e-9 * length.value);

      // The tall face stands at the back (y = -length/2), the lip at the front.
      const auto nearTop = solid.section(height * 0.99).bounds();
      ASSERT_TRUE(nearTop.has_value());
      EXPECT_NEAR(nearTop->min.y.value, -length.value / 2, 1e-6);
      EXPECT_LT(nearTop->max.y.value, -length.value / 2 + length.value * 0.02);
      const auto underLip = solid.section(lip * 0.9).bounds();
      ASSERT_TRUE(underLip.has_value());
      EXPECT_NEAR(underLip->max.y.value, length.value / 2, 1e-6);
      EXPECT_NEAR(underLip->max.x.value, width.value / 2, 1e-6);
    }
  }
}

}  // namespace wedgeShapeTests
}  // namespace zelto
