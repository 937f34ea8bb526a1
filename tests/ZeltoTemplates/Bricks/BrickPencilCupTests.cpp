// The brick pencil cup: form, checks, texts and the cups it builds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"
#include "ZeltoTemplates/Support/DimensionLines.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickPencilCupTests {

using namespace zelto::testing;
using Parameters = BrickPencilCup::Parameters;

double closedFormVolume(const Parameters& p) {
  const double s = BrickGrid::factor(p.scale);
  const double n = static_cast<double>(p.studs);
  const double side = 8 * s * n - 0.2 * s;
  const double opening = 8 * s * (n - 2) + 0.2 * s;
  const double h = p.height.value;
  const double studArea = standardCircleArea((4.8 * s + BrickGrid::clutchOffset(p.clutch)) / 2);
  return side * side * h - opening * opening * (h - 3.2 * s) + 4 * (n - 1) * studArea * 1.7 * s;
}

TEST(BrickPencilCupTests, IdentityFormAndTexts) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(BrickPencilCup::id().rawValue, "bricks.pencilcup");
  EXPECT_EQ(BrickPencilCup::level(), 3);
  std::vector<std::string> keys;
  for (const ParameterField& field : BrickPencilCup::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"studs", "height", "scale", "clutch"}));
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  EXPECT_EQ(defaultParameters<BrickPencilCup>(), (Parameters{6, 96, BrickScale::x1, BrickClutch::standard}));
  EXPECT_EQ(BrickPencilCup::examples().front(), defaultParameters<BrickPencilCup>());
  EXPECT_EQ(BrickPencilCup::shortDescription(defaultParameters<BrickPencilCup>()).string(),
            "Pot à crayons brique 6 × 6, 96 mm de haut");
  EXPECT_EQ(BrickPencilCup::shortDescription({4, 100.5, BrickScale::x1_5, BrickClutch::firm}).string(),
            "Pot à crayons brique 4 × 4 à l'échelle ×1,5, 100,5 mm de haut");
}

TEST(BrickPencilCupTests, Checks) {
  const std::string narrow = "studs: Ouverture de moins de 20 mm : trop étroite pour des crayons. (warning)";
  const std::string low = "height: Pot trop bas pour son fond. (blocking)";
  const std::string bed = "scale: Trop grand pour le plateau de l'imprimante : réduisez l'échelle. (warning)";
  const struct {
    Parameters parameters;
    Lines lines;
  } cases[] = {
      {{6, 96, BrickScale::x1, BrickClutch::standard}, {}},
      {{4, 96, BrickScale::x1, BrickClutch::standard}, {narrow}},
      {{3, 120, BrickScale::x4, BrickClutch::standard}, {}},
      {{6, 60, BrickScale::x10, BrickClutch::standard}, {bed, low}},
      {{6, 64, BrickScale::x10, BrickClutch::standard}, {bed}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.lines);
  }
}

TEST(BrickPencilCupTests, CupsMatchTheirClosedForm) {
  const Parameters cases[] = {
      {6, 96, BrickScale::x1, BrickClutch::standard},
      {8, 80, BrickScale::x1, BrickClutch::firm},
      {3, 120, BrickScale::x4, BrickClutch::standard},
  };
  for (const Parameters& p : cases) {
    SCOPED_TRACE(BrickPencilCup::shortDescription(p).string());
    const Solid solid = BrickPencilCup::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, closedFormVolume(p), 1e-6);
  }
  const Solid cup = BrickPencilCup::makeSolid(cases[0], PrintProfile::standard());
  EXPECT_NEAR(cup.volume().value, 123738.0, 0.1);
  expectBounds(cup, {-23.9, -23.9, 0}, {23.9, 23.9, 97.7}, 1e-6);
  // The opening, 32.2 square, seen in a section through the wall.
  const Profile2D wall = cup.section(Millimeters(50));
  ASSERT_EQ(wall.contours.size(), 2u);
  EXPECT_NEAR(wall.signedArea().value, 47.8 * 47.8 - 32.2 * 32.2, 1e-6);
  // 20 studs on the rim.
  EXPECT_EQ(cup.section(Millimeters(97)).contours.size(), 20u);
  EXPECT_EQ(refusalOf([] {
              BrickPencilCup::makeSolid({13, 96, BrickScale::x1, BrickClutch::standard}, PrintProfile::standard());
            }),
            "studs: doit être compris entre 3 et 12 (reçu 13).");
}

TEST(BrickPencilCupTests, ACupNotAboveItsFloorIsRefused) {
  EXPECT_EQ(refusalOf([] {
              BrickPencilCup::makeSolid({6, 3, BrickScale::x1, BrickClutch::standard}, PrintProfile::standard());
            }),
            "height: pot trop bas pour son fond.");
}

TEST(BrickPencilCupTests, Drawing) {
  const Parameters p = defaultParameters<BrickPencilCup>();
  EXPECT_EQ(dimensionLines(BrickPencilCup::dimensions(p, PrintProfile::standard())),
            (std::vector<std::string>{"studs 47.80 1", "studs 32.20 1", "height 96.00 1", "- 3.20 1"}));
  EXPECT_EQ(BrickPencilCup::sectionPlane(p, PrintProfile::standard()), Millimeters(0));
}

}  // namespace brickPencilCupTests
}  // namespace zelto
