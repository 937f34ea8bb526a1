// The brick: form, checks, texts, drawing and the bricks, plates and tiles it builds.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickTests {

using namespace zelto::testing;
using Parameters = Brick::Parameters;
using Top = Brick::Top;
using Underside = Brick::Underside;

Parameters brick(std::int64_t nx, std::int64_t ny, std::int64_t plates, Top top = Top::studs,
                 Underside underside = Underside::tubes, BrickScale scale = BrickScale::x1,
                 BrickClutch clutch = BrickClutch::standard) {
  return {nx, ny, plates, top, underside, scale, clutch};
}

// The volume from the measures alone: walls, tubes and pins up to the roof, the roof, the studs.
double closedFormVolume(const Parameters& p) {
  const double s = BrickGrid::factor(p.scale);
  const double d = BrickGrid::clutchOffset(p.clutch);
  const double lx = 8 * s * static_cast<double>(p.studsX) - 0.2 * s;
  const double ly = 8 * s * static_cast<double>(p.studsY) - 0.2 * s;
  const double h = 3.2 * s * static_cast<double>(p.plates);
  const double studs = p.top == Top::studs
                           ? static_cast<double>(p.studsX * p.studsY) * standardCircleArea((4.8 * s + d) / 2) * 1.7 * s
                           : 0;
  if (p.underside == Underside::solid) {
    return lx * ly * h + studs;
  }
  const double w = 1.2 * s;
  const double f = s;
  double underside = lx * ly - (lx - 2 * w) * (ly - 2 * w);
  if (p.studsX >= 2 && p.studsY >= 2) {
    underside += static_cast<double>((p.studsX - 1) * (p.studsY - 1)) *
                 (standardCircleArea((6.51 * s + d) / 2) - standardCircleArea(2.4 * s));
  } else if (p.studsX >= 2 || p.studsY >= 2) {
    underside += static_cast<double>(std::max(p.studsX, p.studsY) - 1) * standardCircleArea((3.2 * s + d) / 2);
  }
  return underside * (h - f) + lx * ly * f + studs;
}

TEST(BrickTests, IdentityFormAndExamples) {
  EXPECT_EQ(Brick::id().rawValue, "bricks.brick");
  EXPECT_EQ(Brick::family(), TemplateFamily::bricks);
  EXPECT_EQ(Brick::level(), 3);
  std::vector<std::string> keys;
  for (const ParameterField& field : Brick::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"studsX", "studsY", "plates", "top", "underside", "scale", "clutch"}));
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  EXPECT_EQ(defaultParameters<Brick>(), brick(4, 2, 3));
  EXPECT_EQ(Brick::examples().front(), defaultParameters<Brick>());
}

TEST(BrickTests, DescriptionsNameThePartAndItsScale) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    const char* text;
  } cases[] = {
      {brick(4, 2, 3), "Brique 4 × 2"},
      {brick(2, 2, 1, Top::smooth), "Tuile 2 × 2"},
      {brick(2, 2, 1, Top::smooth, Underside::tubes, BrickScale::x1_5), "Tuile 2 × 2 à l'échelle ×1,5"},
      {brick(6, 2, 1), "Plaque 6 × 2"},
      {brick(4, 2, 3, Top::studs, Underside::tubes, BrickScale::x2), "Brique 4 × 2 à l'échelle ×2"},
      {brick(2, 1, 6), "Brique 2 × 1 de 6 plaques"},
      {brick(2, 1, 2, Top::smooth, Underside::solid, BrickScale::x10), "Brique 2 × 1 de 2 plaques à l'échelle ×10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Brick::shortDescription(c.parameters).string(), c.text);
  }
}

TEST(BrickTests, ChecksWarnOnTheScaleAndNeverBlock) {
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.5; });
  const PrintProfile narrowBed = profileWith([](PrintProfile& p) {
    p.bedWidth = 120;
    p.bedDepth = 230;
  });
  const std::string bed = "scale: Trop grand pour le plateau de l'imprimante : réduisez l'échelle. (warning)";
  const std::string walls =
      "scale: Parois du dessous plus fines que deux lignes de buse : augmentez l'échelle. (warning)";
  const struct {
    Parameters parameters;
    PrintProfile profile;
    Lines lines;
  } cases[] = {
      {brick(4, 2, 3), PrintProfile::standard(), {}},
      {brick(4, 2, 3, Top::studs, Underside::tubes, BrickScale::x7), PrintProfile::standard(), {bed}},
      // 222.6 × 110.6 lies on a 120 × 230 bed turned by a quarter.
      {brick(4, 2, 3, Top::studs, Underside::tubes, BrickScale::x7), narrowBed, {}},
      {brick(4, 2, 3), wideNozzle, {walls}},
      {brick(4, 2, 3, Top::studs, Underside::solid), wideNozzle, {}},
      // Pins only: the outer wall of 1.2 is the thinnest.
      {brick(4, 1, 3), wideNozzle, {}},
      {brick(16, 16, 12, Top::studs, Underside::tubes, BrickScale::x10, BrickClutch::loose), wideNozzle, {bed}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.lines);
  }
}

TEST(BrickTests, TheDefaultBrickMatchesItsClosedForm) {
  const Parameters p = brick(4, 2, 3);
  const Solid solid = Brick::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(solid, 0);
  expectBounds(solid, {-15.9, -7.9, 0}, {15.9, 7.9, 11.3}, 1e-6);
  expectVolume(solid, closedFormVolume(p), 1e-6);
  EXPECT_NEAR(solid.volume().value, 2071.57, 0.01);
  // The wall ring and the three tubes, each a ring of two contours, at x = -8, 0, 8.
  const std::vector<Profile2D::Bounds> contours = sectionContours(solid, 5);
  ASSERT_EQ(contours.size(), 8u);
  std::vector<double> tubeCentres;
  for (const Profile2D::Bounds& b : contours) {
    if (b.max.x.value - b.min.x.value > 6 && b.max.x.value - b.min.x.value < 7) {
      tubeCentres.push_back((b.min.x.value + b.max.x.value) / 2);
    }
  }
  std::sort(tubeCentres.begin(), tubeCentres.end());
  ASSERT_EQ(tubeCentres.size(), 3u);
  EXPECT_NEAR(tubeCentres[0], -8, 1e-6);
  EXPECT_NEAR(tubeCentres[1], 0, 1e-6);
  EXPECT_NEAR(tubeCentres[2], 8, 1e-6);
}

TEST(BrickTests, ATileLiesOnItsSmoothFace) {
  const Parameters p = brick(2, 2, 1, Top::smooth);
  const Solid solid = Brick::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(solid, 0);
  expectBounds(solid, {-7.9, -7.9, 0}, {7.9, 7.9, 3.2}, 1e-6);
  expectVolume(solid, closedFormVolume(p), 1e-6);
  EXPECT_NEAR(solid.volume().value, 437.19, 0.01);
  // Whole at the bed, open at the top: the wall ring and one tube.
  const Profile2D bottom = solid.section(Millimeters(0.1));
  ASSERT_EQ(bottom.contours.size(), 1u);
  EXPECT_NEAR(bottom.signedArea().value, 15.8 * 15.8, 1e-6);
  const std::vector<Profile2D::Bounds> top = sectionContours(solid, 3);
  ASSERT_EQ(top.size(), 4u);
  EXPECT_NEAR(top[0].max.x.value - top[0].min.x.value, 15.8, 1e-6);
  EXPECT_NEAR(top[1].max.x.value - top[1].min.x.value, 13.4, 1e-6);
  EXPECT_NEAR(top[2].max.x.value - top[2].min.x.value, 6.51, 1e-6);
}

TEST(BrickTests, OtherExamplesMatchTheirClosedForms) {
  const struct {
    Parameters parameters;
    double volume;
    Vector3D max;
  } cases[] = {
      {brick(4, 1, 3, Top::studs, Underside::tubes, BrickScale::x1, BrickClutch::firm), 1362.68, {15.9, 3.9, 11.3}},
      {brick(4, 2, 3, Top::studs, Underside::tubes, BrickScale::x2), 16578.64, {31.8, 15.8, 22.6}},
  };
  for (const auto& c : cases) {
    const Solid solid = Brick::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectBounds(solid, {-c.max.x, -c.max.y, 0}, c.max, 1e-6);
    expectVolume(solid, closedFormVolume(c.parameters), 1e-6);
    EXPECT_NEAR(solid.volume().value, c.volume, 0.01);
  }
  // The firm brick's pins are 3.3 across and its studs 4.9.
  const Solid firm = Brick::makeSolid(cases[0].parameters, PrintProfile::standard());
  const std::vector<Profile2D::Bounds> pins = sectionContours(firm, 5);
  ASSERT_EQ(pins.size(), 5u);  // the wall ring's two contours and three pins
  EXPECT_NEAR(pins[4].max.y.value - pins[4].min.y.value, 3.3, 0.01);
  const std::vector<Profile2D::Bounds> studs = sectionContours(firm, 10.5);
  ASSERT_EQ(studs.size(), 4u);
  EXPECT_NEAR(studs[0].max.y.value - studs[0].min.y.value, 4.9, 0.01);
}

TEST(BrickTests, EveryExtremeOfTheFormBuildsAClosedBody) {
  const PrintProfile bevelled = profileWith([](PrintProfile& p) { p.edgeRadius = 1; });
  const Parameters cases[] = {
      brick(1, 1, 1),
      brick(1, 1, 1, Top::smooth, Underside::tubes, BrickScale::x10, BrickClutch::firm),
      brick(1, 16, 1, Top::studs, Underside::tubes, BrickScale::x1, BrickClutch::loose),
      brick(16, 1, 12, Top::studs, Underside::solid, BrickScale::x1_5),
      brick(3, 16, 1, Top::smooth, Underside::tubes, BrickScale::x1, BrickClutch::loose),
  };
  for (const Parameters& p : cases) {
    SCOPED_TRACE(Brick::shortDescription(p).string());
    EXPECT_TRUE(blockingIssues(p.validationIssues(bevelled)).empty());
    const Solid solid = Brick::makeSolid(p, bevelled);
    expectPrintableBody(solid, 0);
  }
}

TEST(BrickTests, CountsOutsideTheFormAreRefused) {
  EXPECT_EQ(refusalOf([] { Brick::makeSolid(brick(17, 2, 3), PrintProfile::standard()); }),
            "studsX: doit être compris entre 1 et 16 (reçu 17).");
  EXPECT_EQ(refusalOf([] { Brick::makeSolid(brick(4, -1, 3), PrintProfile::standard()); }),
            "studsY: doit être compris entre 1 et 16 (reçu -1).");
  EXPECT_EQ(refusalOf([] { Brick::makeSolid(brick(4, 2, 13), PrintProfile::standard()); }),
            "plates: doit être compris entre 1 et 12 (reçu 13).");
}

TEST(BrickTests, TheDrawingOfATileIsTurnedWithIt) {
  const std::vector<FunctionalDimension> upright = Brick::dimensions(brick(2, 2, 1), PrintProfile::standard());
  ASSERT_EQ(upright.size(), 5u);
  EXPECT_EQ(upright[3].parameter, "scale");
  EXPECT_EQ(upright[3].count, 1);
  EXPECT_NEAR(upright[4].value().value, 4.8, 1e-9);
  const std::vector<FunctionalDimension> tile =
      Brick::dimensions(brick(2, 2, 1, Top::smooth), PrintProfile::standard());
  ASSERT_EQ(tile.size(), 3u);
  // The height now runs down from the bed face, still 3.2 long; the width runs the other way.
  EXPECT_NEAR(tile[2].from.z.value, 3.2, 1e-9);
  EXPECT_NEAR(tile[2].to.z.value, 0, 1e-9);
  EXPECT_NEAR(tile[2].value().value, 3.2, 1e-9);
  EXPECT_NEAR(tile[1].from.y.value, 7.9, 1e-9);
  EXPECT_EQ(Brick::sectionPlane(brick(4, 2, 3), PrintProfile::standard()), Millimeters(-8));
  EXPECT_EQ(Brick::sectionPlane(brick(1, 3, 3), PrintProfile::standard()), Millimeters(0));
}

}  // namespace brickTests
}  // namespace zelto
