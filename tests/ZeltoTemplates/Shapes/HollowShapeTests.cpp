// The tube and the flat ring: forms, checks, texts and dimensions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace hollowShapeTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

TEST(HollowShapeTests, FormDefaultsAreTheFirstExamples) {
  EXPECT_EQ(defaultParameters<TubeShape>(), (TubeShape::Parameters{30, 2, 40, false}));
  EXPECT_EQ(defaultParameters<FlatRingShape>(), (FlatRingShape::Parameters{30, 15, 3}));
  EXPECT_EQ(TubeShape::examples().front(), defaultParameters<TubeShape>());
  EXPECT_EQ(FlatRingShape::examples().front(), defaultParameters<FlatRingShape>());
}

TEST(HollowShapeTests, TheTubeReportsOnlyItsFirstBrokenRule) {
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 1; });
  const Lines tooThick = {"wallThickness: Paroi trop épaisse pour le diamètre. (blocking)"};
  const Lines bottomTooThick = {"height: Fond plus épais que la hauteur du tube. (blocking)"};
  const Lines thin = {"wallThickness: Paroi plus fine que deux lignes de buse. (warning)"};
  const Lines pierced = {"wallThickness: Paroi percée par le trou compensé. (blocking)"};
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const struct {
    TubeShape::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{5, 2, 40, false}, PrintProfile::standard(), {}},  // a bore of exactly 1 mm
      {{5, 2.01, 40, false}, PrintProfile::standard(), tooThick},
      {{5, 3, 2, true}, PrintProfile::standard(), tooThick},  // also thicker than tall
      {{30, 1.5, 1.2, true}, wideNozzle, bottomTooThick},     // also thinner than two lines
      {{30, 1.5, 1.5, true}, PrintProfile::standard(), bottomTooThick},
      {{30, 1.5, 1.5, false}, PrintProfile::standard(), {}},
      {{30, 0.79, 40, false}, PrintProfile::standard(), thin},
      {{30, 0.8, 40, false}, PrintProfile::standard(), {}},
      {{30, 1.5, 40, true}, wideNozzle, thin},
      // A four-sided polyhole of radius 1.1 has its corners at 1.56, past the body's side.
      {{3, 0.4, 10, false}, PrintProfile::standard(), thin},
      {{3, 0.4, 10, false}, polyholes, pierced},
      {{3, 0.6, 10, false}, polyholes, thin},  // corners at 1.27
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.outerDiameter.value << " " << c.parameters.wallThickness.value << " "
        << c.parameters.height.value;
  }
}

TEST(HollowShapeTests, TheRingMustBeTwoLinesWide) {
  const PrintProfile halfMillimetreNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.5; });
  const Lines narrow = {"innerDiameter: Anneau plus étroit que deux lignes de buse. (blocking)"};
  const Lines pierced = {"innerDiameter: Anneau percé par le trou compensé. (blocking)"};
  const PrintProfile fineNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.2; });
  const PrintProfile finePolyholes = profileWith([](PrintProfile& p) {
    p.nozzleDiameter = 0.2;
    p.polyholes = true;
  });
  const struct {
    FlatRingShape::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{10, 8.5, 2}, PrintProfile::standard(), narrow},  // 0.75 mm wide
      {{10, 8, 2}, PrintProfile::standard(), {}},        // 1 mm
      {{10, 8, 2}, halfMillimetreNozzle, {}},            // exactly two lines
      {{10, 8.5, 2}, halfMillimetreNozzle, narrow},
      {{10, 10, 2}, PrintProfile::standard(), narrow},
      {{10, 12, 2}, PrintProfile::standard(), narrow},
      // 0.425 mm wide as drawn, but a four-sided polyhole's corners stand at 1.52 of a 1.5 radius.
      {{3, 2.15, 2}, fineNozzle, {}},
      {{3, 2.15, 2}, finePolyholes, pierced},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.parameters.innerDiameter.value;
  }
}

// Just clear of the side, the polyhole's corners leave one body.
TEST(HollowShapeTests, APolyholeNearTheSideLeavesOneBody) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const Solid tube = TubeShape::makeSolid({3, 0.6, 10, false}, polyholes);
  expectPrintableBody(tube, 1);
  EXPECT_EQ(tube.toMesh().bodies().size(), 1u);
}

TEST(HollowShapeTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(TubeShape::shortDescription({30, 2, 40, false}).string(), "Tube Ø 30 × 40 mm");
  EXPECT_EQ(TubeShape::shortDescription({70, 2, 80.5, true}).string(), "Pot Ø 70 × 80,5 mm");
  EXPECT_EQ(FlatRingShape::shortDescription({20, 10.5, 2}).string(), "Anneau Ø 20 / 10,5 × 2 mm");
}

TEST(HollowShapeTests, TheTubeDimensionsItsWallAndAPotsBottom) {
  const FunctionalDimension wall(Vector3D{13, 0, 40}, Vector3D{15, 0, 40}, Axis::x, {View::top, View::sectionA}, 1,
                                 false, "wallThickness", false, false, false, std::nullopt, std::nullopt);
  const FunctionalDimension bottom(Vector3D{0, 0, 0}, Vector3D{0, 0, 2}, Axis::z, {View::sectionB}, 1, false,
                                   "wallThickness", false, false, false, std::nullopt, std::nullopt);
  // Nominal values: the profile's hole compensation does not show.
  const PrintProfile compensated = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  EXPECT_EQ(TubeShape::dimensions({30, 2, 40, false}, compensated), std::vector{wall});
  EXPECT_EQ(TubeShape::dimensions({30, 2, 40, true}, compensated), (std::vector{wall, bottom}));
  EXPECT_EQ(TubeShape::sectionPlane({30, 2, 40, true}, compensated), Millimeters(0));
}

TEST(HollowShapeTests, TheRingDimensionsItsNominalHole) {
  const PrintProfile compensated = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const FunctionalDimension hole(Vector3D{-5.25, 0, 2}, Vector3D{5.25, 0, 2}, Axis::x, {View::top}, 1, false,
                                 "innerDiameter", false, false, false, FunctionalDimension::Symbol::diameter,
                                 std::nullopt);
  EXPECT_EQ(FlatRingShape::dimensions({20, 10.5, 2}, compensated), std::vector{hole});
  EXPECT_EQ(FlatRingShape::sectionPlane(FlatRingShape::Parameters{20, 10.5, 2}, compensated), std::nullopt);
}

TEST(HollowShapeTests, TubesAndPotsAreHollowedToTheirWall) {
  const struct {
    TubeShape::Parameters parameters;
    double volume;
    int genus;
  } cases[] = {
      {{30, 2, 40, false}, (standardCircleArea(15) - standardCircleArea(13)) * 40, 1},
      {{70, 2, 80, true}, standardCircleArea(35) * 80 - standardCircleArea(33) * 78, 0},
      {{8, 1.2, 50, false}, (standardCircleArea(4) - standardCircleArea(2.8)) * 50, 1},
      {{100, 3, 20, false}, (standardCircleArea(50) - standardCircleArea(47)) * 20, 1},
  };
  for (const auto& c : cases) {
    const Solid solid = TubeShape::makeSolid(c.parameters, PrintProfile::standard());
    const double r = c.parameters.outerDiameter.value / 2;
    expectPrintableBody(solid, c.genus);
    expectVolume(solid, c.volume, 1e-6);
    expectBounds(solid, {-r, -r, 0}, {r, r, c.parameters.height}, 1e-9 * r);
  }
}

TEST(HollowShapeTests, APotKeepsABottomOneWallThick) {
  const Solid pot = TubeShape::makeSolid({70, 2, 80, true}, PrintProfile::standard());
  EXPECT_EQ(pot.section(1.9).contours.size(), 1u);
  EXPECT_EQ(pot.section(2.1).contours.size(), 2u);
}

TEST(HollowShapeTests, HolesAreWidenedByTheCompensation) {
  PrintProfile compensated = PrintProfile::standard();
  compensated.holeCompensation = 0.2;
  const Solid tube = TubeShape::makeSolid({30, 2, 40, false}, compensated);
  expectVolume(tube, (standardCircleArea(15) - standardCircleArea(13.1)) * 40, 1e-6);
  const Solid ring = FlatRingShape::makeSolid({20, 10.5, 2}, compensated);
  expectVolume(ring, (standardCircleArea(10) - standardCircleArea(5.35)) * 2, 1e-6);
}

TEST(HollowShapeTests, TheBottomChamferStaysInTheWallAsPrinted) {
  // A 0.4 mm wall loses half of itself to a 0.4 mm compensation: the bevel must fit what is left.
  PrintProfile compensated = PrintProfile::standard();
  compensated.holeCompensation = 0.4;
  compensated.edgeRadius = 1;
  for (const bool polyholes : {false, true}) {
    compensated.polyholes = polyholes;
    const TubeShape::Parameters thin{30, 0.4, 40, false};
    EXPECT_EQ(issueLines(thin.validationIssues(compensated)),
              Lines{"wallThickness: Paroi plus fine que deux lignes de buse. (warning)"});
    const Solid tube = TubeShape::makeSolid(thin, compensated);
    expectClosedSolid(tube);
    EXPECT_EQ(tube.genus(), 1) << polyholes;
  }
}

TEST(HollowShapeTests, PolyholesTouchTheCircleWithTheirFlats) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const Solid tube = TubeShape::makeSolid({30, 2, 40, false}, polyholes);
  const double boreCircumradius = 13 / std::cos(std::numbers::pi / 52);
  expectPrintableBody(tube, 1);
  expectVolume(tube, (standardCircleArea(15) - polygonArea(52, boreCircumradius)) * 40, 1e-6);
  const Profile2D section = tube.section(20);
  ASSERT_EQ(section.contours.size(), 2u);
  std::vector<std::size_t> corners;
  for (const Profile2D::Contour& contour : section.contours) {
    corners.push_back(Profile2D::removingCollinearPoints(contour).size());
  }
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::size_t>{52, 88}));

  // A radius of 0.5 mm would give 2 sides; a hole keeps at least 3.
  const Solid ring = FlatRingShape::makeSolid({12, 1, 5}, polyholes);
  expectPrintableBody(ring, 1);
  expectVolume(ring, (standardCircleArea(6) - polygonArea(3, 0.5 / std::cos(std::numbers::pi / 3))) * 5, 1e-6);
}

TEST(HollowShapeTests, RingsAreDiscsWithAHole) {
  for (const FlatRingShape::Parameters& ring : FlatRingShape::examples()) {
    const Solid solid = FlatRingShape::makeSolid(ring, PrintProfile::standard());
    const double r = ring.outerDiameter.value / 2;
    expectPrintableBody(solid, 1);
    expectVolume(
        solid, (standardCircleArea(r) - standardCircleArea(ring.innerDiameter.value / 2)) * ring.thickness.value, 1e-6);
    expectBounds(solid, {-r, -r, 0}, {r, r, ring.thickness}, 1e-9 * r);
  }
}

TEST(HollowShapeTests, AHoleShrunkToNothingIsRefused) {
  PrintProfile shrinking = PrintProfile::standard();
  shrinking.holeCompensation = -26;
  EXPECT_EQ(refusalOf([&] {
              (void)TubeShape::makeSolid({30, 2, 40, false}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  shrinking.holeCompensation = -16;
  EXPECT_EQ(refusalOf([&] {
              (void)FlatRingShape::makeSolid({30, 15, 3}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu -0.5 mm).");
}

}  // namespace hollowShapeTests
}  // namespace zelto
