// The furniture riser: measures, the tipping warning, the flared body against the prismatoid formula
// less its cup, the leg's play, bevel, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Home/FurnitureRiser.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/OffsetLoftVolume.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace furnitureRiserTests {

using namespace zelto::testing;
using Riser = FurnitureRiser::Parameters;
using Shape = FurnitureRiser::Shape;

const Riser standard{Shape::round, 50, 50, 15, 5};
const double flare = std::tan(10 * std::numbers::pi / 180);

// The flared body with a bevel c as its first slab, less the cup.
double riserVolume(const Riser& p, double c) {
  const double H = p.totalHeight();
  const Profile2D base = p.cupOutline().offset(p.wallThickness.value + H * flare);
  return leaningBodyVolume(base, -flare, H, c) - p.cupOutline().signedArea().value * p.cupDepth.value;
}

TEST(FurnitureRiserTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<FurnitureRiser>(), standard);
  EXPECT_EQ(FurnitureRiser::examples().front(), standard);
}

TEST(FurnitureRiserTests, CupTopAndBaseFollowTheLeg) {
  const auto examples = FurnitureRiser::examples();
  const struct {
    Riser parameters;
    double cup;
    double top;
    double height;
    double base;
  } cases[] = {
      {standard, 52, 62, 65, 84.923},
      {examples[1], 42, 52, 100, 87.27},
      {examples[2], 32, 40, 42, 54.81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.legSize.value);
    EXPECT_NEAR(c.parameters.cupSize(), c.cup, 1e-12);
    EXPECT_NEAR(c.parameters.topSize(), c.top, 1e-12);
    EXPECT_NEAR(c.parameters.totalHeight(), c.height, 1e-12);
    EXPECT_NEAR(c.parameters.baseSize(), c.base, 5e-3);
  }
}

TEST(FurnitureRiserTests, ATallNarrowRiserIsWarned) {
  const std::string tipping = "lift: Rehausseur étroit pour sa hauteur : il peut basculer. (warning)";
  const struct {
    Riser parameters;
    double ratio;
    Lines issues;
  } cases[] = {
      {standard, 0.77, {}},
      {{Shape::round, 15, 150, 40, 5}, 2.02, {tipping}},
      {{Shape::square, 15, 45, 30, 3}, 1.517, {tipping}},
      {{Shape::square, 15, 42, 30, 3}, 1.488, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.lift.value);
    EXPECT_NEAR(c.parameters.totalHeight() / c.parameters.baseSize(), c.ratio, 5e-3);
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues);
  }
}

TEST(FurnitureRiserTests, TheRiserIsThePrismatoidLessItsCup) {
  const auto examples = FurnitureRiser::examples();
  const struct {
    Riser parameters;
    double edgeRadius;
    double bevel;
  } cases[] = {
      {standard, 0, 0},
      {examples[1], 0, 0},
      {examples[2], 0, 0},
      {standard, 2, 2},
      // A third of the lift.
      {{Shape::square, 40, 10, 20, 5}, 5, 10.0 / 3},
  };
  for (const auto& c : cases) {
    const Riser& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.shape)) + " " + std::to_string(c.edgeRadius));
    const Solid riser = build<FurnitureRiser>(p, edgeRadius(c.edgeRadius));
    expectPrintableBody(riser, 0);
    expectVolume(riser, riserVolume(p, c.bevel), 1e-6);
    const double H = p.totalHeight();
    const auto box = riser.boundingBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->max.z.value, H, 1e-9);
    if (c.bevel == 0) {
      EXPECT_NEAR(box->max.x.value - box->min.x.value, p.baseSize(), 0.02);
    }
  }
}

TEST(FurnitureRiserTests, TheCupTakesTheLegWithAMillimetreOfPlayOnEachSide) {
  for (const Shape shape : FurnitureRiser::allShapes) {
    SCOPED_TRACE(std::string(rawValue(shape)));
    const Riser p{shape, 50, 50, 15, 5};
    const Solid riser = build<FurnitureRiser>(p, PrintProfile::standard());
    // Below the cup the section is whole; in it, the cup is a hole of 52 with its floor at the lift.
    EXPECT_EQ(riser.section(49.9).contours.size(), 1u);
    const Profile2D inCup = riser.section(57);
    ASSERT_EQ(inCup.contours.size(), 2u);
    const double outer = p.cupOutline().offset(5 + 8 * flare).signedArea().value;
    EXPECT_NEAR(outer - inCup.signedArea().value, p.cupOutline().signedArea().value, 1e-3);
    const auto cupBounds = p.cupOutline().bounds();
    ASSERT_TRUE(cupBounds.has_value());
    EXPECT_NEAR(cupBounds->max.x.value - cupBounds->min.x.value, 52, 1e-9);
  }
}

TEST(FurnitureRiserTests, EveryExampleBuildsWithAWideEdgeRadius) {
  for (const Riser& p : FurnitureRiser::examples()) {
    SCOPED_TRACE(std::string(rawValue(p.shape)));
    expectPrintableBody(build<FurnitureRiser>(p, edgeRadius(5, true)), 0);
  }
}

TEST(FurnitureRiserTests, SizesThatAreNotPositiveAreRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)FurnitureRiser::makeSolid({Shape::round, 50, 0, 15, 5}, PrintProfile::standard());
            }),
            "lift: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([] {
              (void)FurnitureRiser::makeSolid({Shape::square, 50, 50, 15, -2}, PrintProfile::standard());
            }),
            "wallThickness: doit être strictement positif (reçu -2.0 mm).");
}

TEST(FurnitureRiserTests, TheDrawingShowsLiftCupAndDepth) {
  const auto dimensions = FurnitureRiser::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 3u);
  const double values[] = {50, 52, 15};
  const char* keys[] = {"lift", "legSize", "cupDepth"};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-12);
    EXPECT_EQ(dimensions[i].parameter, keys[i]);
  }
  EXPECT_EQ(dimensions[1].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_EQ(FurnitureRiser::dimensions(FurnitureRiser::examples()[1], PrintProfile::standard())[1].symbol,
            std::nullopt);
  EXPECT_EQ(FurnitureRiser::sectionPlane(standard, PrintProfile::standard()), Millimeters(0));
}

TEST(FurnitureRiserTests, TheDescriptionNamesTheLegsShape) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(FurnitureRiser::shortDescription(standard).string(), "Rehausseur de 50 mm pour pied Ø 50 mm");
  EXPECT_EQ(FurnitureRiser::shortDescription(FurnitureRiser::examples()[1]).string(),
            "Rehausseur de 80 mm pour pied carré de 40 mm");
  EXPECT_EQ(FurnitureRiser::shortDescription({Shape::round, 32.5, 30, 12, 4}).string(),
            "Rehausseur de 30 mm pour pied Ø 32,5 mm");
}

}  // namespace furnitureRiserTests
}  // namespace zelto
