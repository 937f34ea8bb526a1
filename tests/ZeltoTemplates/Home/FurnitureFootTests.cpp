// The furniture foot: measures, checks, the tapered body against the prismatoid formula less its
// cutters, the screw's seat, countersink and counterbore, the felt recess, bevel, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Home/FurnitureFoot.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/OffsetLoftVolume.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace furnitureFootTests {

using namespace zelto::testing;
using Foot = FurnitureFoot::Parameters;
using Shape = FurnitureFoot::Shape;

const Foot standard{Shape::round, 40, 25, 10, MetricSize::m4, true, true};

double tangent(double degrees) { return std::tan(degrees * std::numbers::pi / 180); }

double offsetArea(const Foot& p, double by) { return testing::offsetArea(p.baseOutline(), by); }

// The tapered body with a bevel c as its first slab.
double bodyVolume(const Foot& p, double c) {
  return leaningBodyVolume(p.baseOutline(), -tangent(p.taper.value), p.height.value, c);
}

// The screw's way is one revolution, so its circles share the counterbore's division.
double wayCircleArea(const Foot& p, double radius) {
  return polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(p.counterbore() / 2)), radius);
}

// What the cutters take from a foot taller than its seat: the clearance hole up to the
// countersink, the 45° countersink up to the seat, the counterbore up to the felt recess and the
// recess, which holds the counterbore's end.
double cuttersVolume(const Foot& p) {
  const double H = p.height.value;
  const double s = p.seat();
  const double k = p.sink();
  const double r = p.holeDiameter() / 2;
  const double sink = std::numbers::pi / 3 * k * (r * r + r * (r + k) + (r + k) * (r + k));
  const double felt = p.feltRecess ? 1.5 : 0;
  const double recess = p.feltRecess ? offsetArea(p, -H * tangent(p.taper.value) - 2) * 1.5 : 0;
  return wayCircleArea(p, r) * (s - k) + sink + wayCircleArea(p, p.counterbore() / 2) * (H - s - felt) + recess;
}

TEST(FurnitureFootTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<FurnitureFoot>(), standard);
  EXPECT_EQ(FurnitureFoot::examples().front(), standard);
}

TEST(FurnitureFootTests, FloorFaceSeatCounterboreAndSinkFollowTheScrew) {
  const auto examples = FurnitureFoot::examples();
  const struct {
    Foot parameters;
    double floor;
    double seat;
    double counterbore;
    double sink;
  } cases[] = {
      {standard, 31.184, 8, 10, 2.45},
      {examples[1], 50, 9.5, 12, 0},  // not countersunk
      {examples[2], 19.50, 8, 10, 2.45},
      {examples[3], 31.89, 11, 14, 3},
      // Lower than the seat: the head's seat is the whole height.
      {{Shape::round, 40, 6, 10, MetricSize::m4, true, true}, 37.884, 6, 10, 2.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.parameters.shape)) + " " + std::to_string(c.parameters.height.value));
    EXPECT_NEAR(c.parameters.floorSize(), c.floor, 5e-3);
    EXPECT_NEAR(c.parameters.seat(), c.seat, 1e-12);
    EXPECT_NEAR(c.parameters.counterbore(), c.counterbore, 1e-12);
    EXPECT_NEAR(c.parameters.sink(), c.sink, 1e-12);
  }
  // The square's corners keep a radius of 4 up to the floor face.
  EXPECT_NEAR(Foot({Shape::square, 40, 25, 10, MetricSize::m4, true, true}).cornerRadius(), 4 + 25 * tangent(10),
              1e-12);
}

TEST(FurnitureFootTests, ATaperThatLeavesNoRoomForTheScrewBlocksAndALowFootWarns) {
  const std::string tooTapered = "taper: Pied trop effilé pour le logement de la vis. (blocking)";
  const std::string tooLow = "height: Pied trop bas pour noyer la tête de vis. (warning)";
  const struct {
    Foot parameters;
    Lines issues;
  } cases[] = {
      {standard, {}},
      // A floor face of 8.2 cannot hold a counterbore of 10.
      {{Shape::round, 30, 30, 20, MetricSize::m4, true, true}, {tooTapered}},
      // The counterbore needs 10 and three nozzle lines on each side: 12.4.
      {{Shape::round, 12.5, 30, 0, MetricSize::m4, true, true}, {}},
      {{Shape::round, 12.3, 30, 0, MetricSize::m4, true, true}, {tooTapered}},
      {{Shape::round, 40, 6, 10, MetricSize::m4, true, true}, {tooLow}},
      {{Shape::round, 40, 10, 10, MetricSize::m4, true, true}, {}},
      {{Shape::hexagon, 20, 9, 30, MetricSize::m8, true, true}, {tooTapered, tooLow}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.diameter.value << " " << c.parameters.height.value;
  }
}

// The way of an M3 opens on the floor face, 7.5 from the sides of a square or a hexagon 15 across,
// 7.491 from the flats of a round foot of Ø 15 (64 sides). The counterbore (Ø 8) widened by 6.95 as
// a polyhole of 30 sides reaches 7.5162; by 6.9, 7.4910; by 6.85, 7.4659; as a circle widened by
// 6.95, 7.475. Under a floor face at the seat the countersink's cone opens there instead, a
// revolution for polyholes too: the M3 head (Ø 6.3) widened by 8.75 reaches 7.525, by 8.65 7.475;
// without it the Ø 3.4 hole, a polyhole of 30 sides, 7.5162 widened by 11.55 and 7.4910 by 11.5.
// The default foot's floor face, tapered by 10° over 25 mm, lies 15.582 from its axis: the M4
// counterbore widened by 21.15 reaches 15.595, by 21.1 15.570.
TEST(FurnitureFootTests, TheCompensatedWayMustLeaveTheFloorFaceAWall) {
  const std::string pierced = "diameter: Pied percé par le trou compensé. (blocking)";
  const std::string tooTapered = "taper: Pied trop effilé pour le logement de la vis. (blocking)";
  const std::string tooLow = "height: Pied trop bas pour noyer la tête de vis. (warning)";
  const Foot square{Shape::square, 15, 15, 0, MetricSize::m3, true, true};
  const Foot hexagon{Shape::hexagon, 15, 15, 0, MetricSize::m3, true, true};
  const Foot round{Shape::round, 15, 15, 0, MetricSize::m3, true, true};
  const Foot lowSunk{Shape::square, 15, 5, 0, MetricSize::m3, true, true};
  const Foot lowPlain{Shape::square, 15, 5, 0, MetricSize::m3, false, true};
  const struct {
    Foot parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {square, polyholeProfile(6.95), {pierced}},
      {square, polyholeProfile(6.9), {}},
      {square, roundHoleProfile(6.95), {}},
      {hexagon, polyholeProfile(6.95), {pierced}},
      {hexagon, polyholeProfile(6.9), {}},
      {round, polyholeProfile(6.95), {pierced}},
      {round, polyholeProfile(6.85), {}},
      {round, roundHoleProfile(6.95), {}},
      {lowSunk, roundHoleProfile(8.75), {pierced, tooLow}},
      {lowSunk, polyholeProfile(8.75), {pierced, tooLow}},
      {lowSunk, polyholeProfile(8.65), {tooLow}},
      {lowPlain, polyholeProfile(11.55), {pierced, tooLow}},
      {lowPlain, polyholeProfile(11.5), {tooLow}},
      {lowPlain, roundHoleProfile(11.55), {tooLow}},
      {standard, polyholeProfile(21.15), {pierced}},
      {standard, polyholeProfile(21.1), {}},
      // Too tapered for the counterbore already: the floor face is reported once.
      {{Shape::square, 15, 15, 20, MetricSize::m3, true, true}, polyholeProfile(6.95), {tooTapered}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << rawValue(c.parameters.shape) << " " << c.parameters.height.value << " " << c.parameters.countersunk << " "
        << c.profile.holeCompensation.value << (c.profile.polyholes ? " polyholes" : "");
  }
  // Opened through a side, the counterbore stays one tunnel with the hole under it: genus 1 on both
  // sides, so only the sound one can be seen in the part.
  expectPrintableBody(FurnitureFoot::makeSolid(square, polyholeProfile(6.9)), 1);
  expectPrintableBody(FurnitureFoot::makeSolid(round, polyholeProfile(6.85)), 1);
}

TEST(FurnitureFootTests, TheFootIsThePrismatoidLessItsCutters) {
  const auto examples = FurnitureFoot::examples();
  const struct {
    Foot parameters;
    double edgeRadius;
    double bevel;
  } cases[] = {
      {standard, 0, 0},
      {examples[1], 0, 0},
      {examples[2], 0, 0},
      {examples[3], 0, 0},
      {{Shape::square, 40, 25, 10, MetricSize::m4, true, true}, 0, 0},
      {{Shape::hexagon, 40, 25, 10, MetricSize::m2, false, true}, 0, 0},
      // The bevel: the edge radius, or a third of the material under the countersink.
      {standard, 1, 1},
      {standard, 5, (8 - 2.45) / 3},
  };
  for (const auto& c : cases) {
    const Foot& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.shape)) + " " + std::to_string(p.height.value) + " " +
                 std::to_string(c.edgeRadius));
    const Solid foot = build<FurnitureFoot>(p, edgeRadius(c.edgeRadius));
    // One through hole.
    expectPrintableBody(foot, 1);
    // The countersink is measured as a true cone: 0.1 % covers its facets.
    expectVolume(foot, bodyVolume(p, c.bevel) - cuttersVolume(p), 1e-3);
    if (c.bevel == 0) {
      // The mounting face is the widest section; round outlines lose at most the chords' 0.01 mm.
      const double D = p.diameter.value;
      const double reach = p.shape == Shape::hexagon ? D / std::sqrt(3.0) : D / 2;
      const double across = p.shape == Shape::hexagon ? D / 2 : reach;
      expectBounds(foot, {-reach, -across, 0}, {reach, across, p.height.value}, 0.01);
    }
  }
}

TEST(FurnitureFootTests, TheScrewHeadSitsOnItsSeatDeepBelowTheFloorFace) {
  const Solid foot = build<FurnitureFoot>(standard, PrintProfile::standard());
  const double t = tangent(10);
  // What the cutters take from the section at height z.
  const auto cutArea = [&](const Solid& part, double z) {
    return offsetArea(standard, -z * t) - part.section(z).signedArea().value;
  };
  // Section areas come from the mesh's rounded coordinates.
  const double tolerance = 1e-3;
  // The clearance hole of an M4; the 45° countersink halfway down and where it reaches the head's
  // 9.4 mm, at the seat 8 mm above the mounting face; the counterbore of 10 above it.
  EXPECT_NEAR(cutArea(foot, 2), wayCircleArea(standard, 2.25), tolerance);
  EXPECT_NEAR(cutArea(foot, 8 - 2.45 / 2), wayCircleArea(standard, 2.25 + 2.45 / 2), tolerance);
  EXPECT_NEAR(cutArea(foot, 8 - 1e-3), wayCircleArea(standard, 4.7 - 1e-3), tolerance);
  EXPECT_NEAR(cutArea(foot, 12), standardCircleArea(5), tolerance);
  EXPECT_NEAR(cutArea(foot, 23), standardCircleArea(5), tolerance);
  // The felt recess, 2 mm inside the floor face and 1.5 deep, covers the counterbore.
  EXPECT_NEAR(cutArea(foot, 24), offsetArea(standard, -25 * t - 2), tolerance);
  EXPECT_GT(offsetArea(standard, -25 * t - 2), standardCircleArea(5));
  // Without the recess the counterbore opens on the floor face itself.
  const Solid bare =
      build<FurnitureFoot>({Shape::round, 40, 25, 10, MetricSize::m4, true, false}, PrintProfile::standard());
  EXPECT_NEAR(cutArea(bare, 24), standardCircleArea(5), tolerance);
  // A cylinder-head screw sits on a flat seat.
  const Solid flat =
      build<FurnitureFoot>({Shape::round, 40, 25, 10, MetricSize::m4, false, true}, PrintProfile::standard());
  EXPECT_NEAR(cutArea(flat, 8 - 1e-3), wayCircleArea(standard, 2.25), tolerance);
  EXPECT_NEAR(cutArea(flat, 8 + 1e-3), standardCircleArea(5), tolerance);
}

TEST(FurnitureFootTests, TheScrewsWayFollowsTheProfilesHoleRule) {
  const double t = tangent(10);
  // A prism of `sides` whose flats touch the circle of `radius`.
  const auto polyhole = [](double sides, double radius) {
    return sides * radius * radius * std::tan(std::numbers::pi / sides);
  };
  const struct {
    const char* name;
    PrintProfile profile;
    double hole;         // cut at z = 2
    double counterbore;  // cut at z = 12
  } cases[] = {
      {"widened", profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; }), wayCircleArea(standard, 2.35),
       wayCircleArea(standard, 5.1)},
      {"polyholes", profileWith([](PrintProfile& p) { p.polyholes = true; }), polyhole(9, 2.25), polyhole(20, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solid foot = build<FurnitureFoot>(standard, c.profile);
    expectPrintableBody(foot, 1);
    EXPECT_NEAR(offsetArea(standard, -2 * t) - foot.section(2).signedArea().value, c.hole, 1e-3);
    EXPECT_NEAR(offsetArea(standard, -12 * t) - foot.section(12).signedArea().value, c.counterbore, 1e-3);
  }
}

TEST(FurnitureFootTests, ALowFootSinksTheHeadFromTheFloorFace) {
  // No counterbore: the countersink opens on the floor face, inside the felt recess.
  for (const bool countersunk : {true, false}) {
    SCOPED_TRACE(countersunk);
    const Solid foot =
        build<FurnitureFoot>({Shape::round, 40, 6, 10, MetricSize::m4, countersunk, true}, PrintProfile::standard());
    expectPrintableBody(foot, 1);
    expectBounds(foot, {-20, -20, 0}, {20, 20, 6}, 1e-6);
  }
}

TEST(FurnitureFootTests, TheBevelIsTheLoftsFirstSlab) {
  // A straight square foot, so that the reach above the bevel is the full side.
  const Foot square{Shape::square, 50, 15, 0, MetricSize::m5, false, true};
  const ChamferCase cases[] = {
      {"edge radius kept", [&] { return build<FurnitureFoot>(square, edgeRadius(0.5)); }, 0.5, 3, 1},
      {"half the corner radius", [&] { return build<FurnitureFoot>(square, edgeRadius(3, true)); }, 2, 3, 1},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
}

TEST(FurnitureFootTests, EveryExampleBuildsWithAWideEdgeRadius) {
  for (const Foot& p : FurnitureFoot::examples()) {
    SCOPED_TRACE(std::string(rawValue(p.shape)));
    expectPrintableBody(build<FurnitureFoot>(p, edgeRadius(5, true)), 1);
  }
}

TEST(FurnitureFootTests, ATaperThatMeetsTheCounterboreIsRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)FurnitureFoot::makeSolid({Shape::round, 30, 30, 20, MetricSize::m4, true, true},
                                             PrintProfile::standard());
            }),
            "taper: ne laisse pas de place au logement de la vis.");
}

TEST(FurnitureFootTests, TheDrawingShowsSizeHeightHoleAndSeat) {
  const auto dimensions = FurnitureFoot::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 4u);
  const double values[] = {40, 25, 4.5, 8};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-12);
  }
  EXPECT_EQ(dimensions[0].parameter, "diameter");
  EXPECT_EQ(dimensions[0].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_EQ(dimensions[1].parameter, "height");
  EXPECT_EQ(dimensions[2].parameter, "screwSize");
  EXPECT_EQ(dimensions[2].views, std::vector<FunctionalDimension::View>{FunctionalDimension::View::sectionB});
  EXPECT_TRUE(dimensions[3].isAuxiliary);
  EXPECT_EQ(dimensions[3].parameter, std::nullopt);
  // The seat is measured beside the counterbore, in material.
  EXPECT_NEAR(dimensions[3].from.y.value, 6, 1e-12);
  const auto square = FurnitureFoot::dimensions(FurnitureFoot::examples()[1], PrintProfile::standard());
  EXPECT_EQ(square[0].symbol, std::nullopt);
  EXPECT_EQ(FurnitureFoot::sectionPlane(standard, PrintProfile::standard()), Millimeters(0));
}

TEST(FurnitureFootTests, TheDescriptionNamesTheShape) {
  const ScopedLocale french("fr_FR");
  const auto examples = FurnitureFoot::examples();
  EXPECT_EQ(FurnitureFoot::shortDescription(standard).string(), "Pied de meuble rond Ø 40 × 25 mm");
  EXPECT_EQ(FurnitureFoot::shortDescription(examples[1]).string(), "Pied de meuble carré de 50 × 15 mm");
  EXPECT_EQ(FurnitureFoot::shortDescription(examples[2]).string(), "Pied de meuble hexagonal de 30 × 60 mm");
  EXPECT_EQ(FurnitureFoot::shortDescription({Shape::round, 40.5, 25, 10, MetricSize::m4, true, true}).string(),
            "Pied de meuble rond Ø 40,5 × 25 mm");
}

}  // namespace furnitureFootTests
}  // namespace zelto
