// The angle bracket: legs, hole rows, gussets, rules and text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Fixings/AngleBracket.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace angleBracketTests {

using namespace zelto::testing;
using Parameters = AngleBracket::Parameters;

Parameters bracket(double width, double leg, double thickness, std::int64_t holes, MetricSize size, bool gussets) {
  return {width, leg, leg, thickness, holes, size, gussets};
}

TEST(AngleBracketTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<AngleBracket>(), (Parameters{20, 40, 40, 4, 1, MetricSize::m4, true}));
  EXPECT_EQ(AngleBracket::examples().front(), defaultParameters<AngleBracket>());
}

// The two legs, plus two right triangles of side s and thickness t when gussets are added.
double solidVolume(const Parameters& p, bool withGussets) {
  const double w = p.width.value, h = p.horizontalLeg.value, v = p.verticalLeg.value, t = p.thickness.value;
  const double s = AngleBracket::gussetSize(p).value;
  return w * h * t + w * t * (v - t) + (withGussets ? 2 * s * s / 2 * t : 0);
}

TEST(AngleBracketTests, LegsAndGussetsWithoutHolesHaveTheirClosedFormVolume) {
  const struct {
    const char* name;
    Parameters parameters;
    bool gussetsBuilt;
  } cases[] = {
      {"gussets", {20, 40, 40, 4, 0, MetricSize::m4, true}, true},
      {"bare", {20, 40, 40, 4, 0, MetricSize::m4, false}, false},
      {"unequal legs", {30, 80, 60, 5, 0, MetricSize::m5, true}, true},
      // min(15, 15) × 0.6 − 10 is negative: no room for a gusset.
      {"gussets too small", {20, 15, 15, 10, 0, MetricSize::m4, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parameters& p = c.parameters;
    const Solid part = AngleBracket::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(part, 0);
    expectVolume(part, solidVolume(p, c.gussetsBuilt), 1e-6);
    expectBounds(part, {-p.width.value / 2, 0, 0}, {p.width.value / 2, p.horizontalLeg.value, p.verticalLeg.value},
                 1e-9);
  }
}

// Gussets thicker together than the bracket is wide overlap: one triangle across the whole width.
TEST(AngleBracketTests, GussetsMeetingAcrossANarrowBracketFillItsWidth) {
  const Parameters p{12, 150, 38, 7.5, 0, MetricSize::m4, true};
  const double s = AngleBracket::gussetSize(p).value;
  ASSERT_GT(s, p.thickness.value);
  const Solid part = AngleBracket::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(part, 0);
  expectVolume(part, solidVolume(p, false) + s * s / 2 * p.width.value, 1e-6);
}

TEST(AngleBracketTests, TheDefaultBracketHasOneHoleInEachLegAtTwentyTwoMillimetres) {
  const Parameters p = defaultParameters<AngleBracket>();
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(AngleBracket::holePositions(p, p.horizontalLeg, profile), std::vector<double>{22});
  EXPECT_DOUBLE_EQ(AngleBracket::gussetSize(p).value, 20);
  const Solid part = AngleBracket::makeSolid(p, profile);
  expectPrintableBody(part, 2);
  expectBounds(part, {-10, 0, 0}, {10, 40, 40}, 1e-9);
  // Open on the hole's axis in both legs, solid beside the holes.
  const auto isOpen = [&](double x, double y, double z) {
    return part.intersection(Solid::cube(0.1).translated(x, y, z - 0.05)).isEmpty();
  };
  EXPECT_TRUE(isOpen(0, 22, 2));
  EXPECT_TRUE(isOpen(0, 2, 22));
  EXPECT_FALSE(isOpen(0, 22 + 2.25 + 0.5, 2));
  EXPECT_FALSE(isOpen(0, 2, 22 + 2.25 + 0.5));
}

TEST(AngleBracketTests, HoleRowsRunFromTheCornerToTheLegsEnd) {
  const struct {
    Parameters parameters;
    std::vector<double> flat, upright;
  } cases[] = {
      {AngleBracket::examples()[1], {14}, {14}},
      {AngleBracket::examples()[2], {8.95, 76.05}, {8.95, 56.05}},
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    const std::vector<double> flat = AngleBracket::holePositions(p, p.horizontalLeg, PrintProfile::standard());
    const std::vector<double> upright = AngleBracket::holePositions(p, p.verticalLeg, PrintProfile::standard());
    ASSERT_EQ(flat.size(), c.flat.size());
    ASSERT_EQ(upright.size(), c.upright.size());
    for (std::size_t i = 0; i < flat.size(); ++i) {
      EXPECT_NEAR(flat[i], c.flat[i], 1e-9);
      EXPECT_NEAR(upright[i], c.upright[i], 1e-9);
    }
    // Every hole through its leg: one handle per hole.
    expectPrintableBody(AngleBracket::makeSolid(p, PrintProfile::standard()),
                        static_cast<int>(flat.size() + upright.size()));
  }
  EXPECT_DOUBLE_EQ(AngleBracket::gussetSize(AngleBracket::examples()[2]).value, 31);
}

TEST(AngleBracketTests, TheRulesMakeRoomForTheHoleAndItsWalls) {
  const PrintProfile standard = PrintProfile::standard();
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 1.0; });
  const std::string width = "width: Équerre trop étroite pour le trou de vis. (blocking)";
  const std::string flat = "horizontalLeg: Aile trop courte pour ce nombre de trous. (blocking)";
  const std::string upright = "verticalLeg: Aile trop courte pour ce nombre de trous. (blocking)";
  const struct {
    const char* name;
    Parameters parameters;
    const PrintProfile& profile;
    Lines issues;
  } cases[] = {
      {"free width 7 of 6.9", bracket(15, 40, 4, 1, MetricSize::m4, true), standard, {}},
      {"free width 6 of 6.9", bracket(14, 40, 4, 1, MetricSize::m4, true), standard, {width}},
      {"no gussets: whole width", bracket(14, 40, 4, 1, MetricSize::m4, false), standard, {}},
      {"no holes", bracket(10, 15, 10, 0, MetricSize::m8, true), standard, {}},
      {"thick legs still count", bracket(15, 15, 10, 1, MetricSize::m2, true), standard, {width}},
      {"four holes need 4 × 6.9 + 4", bracket(20, 32, 4, 4, MetricSize::m4, false), standard, {}},
      {"four holes on 31.5", bracket(20, 31.5, 4, 4, MetricSize::m4, false), standard, {flat, upright}},
      {"short upright leg", {20, 40, 15, 4, 2, MetricSize::m4, false}, standard, {upright}},
      {"M8 with a 1 mm nozzle needs 15", bracket(15, 60, 2, 1, MetricSize::m8, false), wideNozzle, {}},
      {"M8 with a 1 mm nozzle on 14.9", bracket(14.9, 60, 2, 1, MetricSize::m8, false), wideNozzle, {width}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
}

// The M4 hole (Ø 4.5) widened and cut as a polyhole: across a 10 mm leg it must stay inside 5 mm,
// and along a leg of two holes inside the 3.45 mm between the outer holes and the leg's end.
TEST(AngleBracketTests, TheCompensatedHoleMustLeaveAWallAcrossAndAlongTheLegs) {
  const std::string width = "width: Aile percée par le trou compensé. (blocking)";
  const std::string flat = "horizontalLeg: Aile percée par le trou compensé. (blocking)";
  const std::string upright = "verticalLeg: Aile percée par le trou compensé. (blocking)";
  const Parameters narrow = bracket(10, 40, 4, 1, MetricSize::m4, false);
  const Parameters twoHoles = bracket(40, 40, 4, 2, MetricSize::m4, false);
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 2.25; });
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      // 20 sides of radius 4.975 reach 5.0370; of radius 4.9, 4.9611.
      {"corners across the leg", narrow, polyholeProfile(5.45), {width}},
      {"inside the leg", narrow, polyholeProfile(5.3), {}},
      // 14 sides of radius 3.375 reach 3.4618; 13 of radius 3.325, 3.4245; a circle 3.375.
      {"corners past the ends", twoHoles, polyholeProfile(2.25), {flat, upright}},
      {"inside the ends", twoHoles, polyholeProfile(2.15), {}},
      {"round hole inside the ends", twoHoles, round, {}},
      {"the nominal rule first",
       bracket(6.5, 40, 4, 1, MetricSize::m4, false),
       polyholeProfile(5.45),
       {"width: Équerre trop étroite pour le trou de vis. (blocking)"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
  expectHoleWallLimit<AngleBracket>(narrow, polyholeProfile(5.3), polyholeProfile(5.45), width, 2);
  expectHoleWallLimit<AngleBracket>(twoHoles, polyholeProfile(2.15), polyholeProfile(2.25), flat, 4);
}

TEST(AngleBracketTests, ABracketBuildsWithPolyholesAndWiderHoles) {
  const Parameters p = AngleBracket::examples()[2];
  const PrintProfile profile = profileWith([](PrintProfile& q) {
    q.polyholes = true;
    q.holeCompensation = 0.3;
    q.edgeRadius = 1;
  });
  const Solid part = AngleBracket::makeSolid(p, profile);
  expectPrintableBody(part, 4);
  // No bevel: the flat leg's footprint is the whole leg just above the bed.
  const auto footprint = part.section(Millimeters(1e-3)).bounds();
  ASSERT_TRUE(footprint.has_value());
  EXPECT_NEAR(footprint->max.x.value, 15, 1e-6);
  EXPECT_NEAR(footprint->max.y.value, 80, 1e-6);
}

// Each hole takes its section's area through the leg's thickness: a regular polygon of n sides
// inscribed in the circle of radius rho.
TEST(AngleBracketTests, EachHoleTakesItsPolygonThroughTheLegBesideTheGussets) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
  } cases[] = {
      {"defaults", defaultParameters<AngleBracket>(), PrintProfile::standard()},
      {"four holes a leg, no gussets", bracket(20, 80, 4, 4, MetricSize::m3, false), PrintProfile::standard()},
      {"polyholes beside wide gussets", AngleBracket::examples()[2], polyholes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parameters& p = c.parameters;
    const double radius = AngleBracket::clearance(p.screwSize).value / 2;
    const std::int64_t sides = c.profile.polyholes ? polyholeSides(Millimeters(radius))
                                                   : Tessellation::standard.segmentsForRadius(Millimeters(radius));
    const double n = static_cast<double>(sides);
    const double rho = holeReach(AngleBracket::clearance(p.screwSize), c.profile).value;
    const double hole = n / 2 * rho * rho * std::sin(2 * std::numbers::pi / n);
    const auto holes = static_cast<double>(2 * p.holesPerLeg);
    const bool gussets = p.gussets && p.thickness < AngleBracket::gussetSize(p);
    const Solid part = AngleBracket::makeSolid(p, c.profile);
    expectPrintableBody(part, static_cast<int>(2 * p.holesPerLeg));
    expectVolume(part, solidVolume(p, gussets) - holes * hole * p.thickness.value, 1e-6);
  }
}

TEST(AngleBracketTests, ACountOutsideTheFormIsRefused) {
  for (const std::int64_t holes : {std::int64_t{-1}, std::int64_t{5}, std::int64_t{1} << 40}) {
    const Parameters p = bracket(20, 40, 4, holes, MetricSize::m4, true);
    EXPECT_EQ(refusalOf([&] { AngleBracket::makeSolid(p, PrintProfile::standard()); }),
              "holesPerLeg: doit être compris entre 0 et 4 (reçu " + std::to_string(holes) + ").")
        << holes;
  }
  // A hole compensation that eats the hole.
  const PrintProfile narrowing = profileWith([](PrintProfile& q) { q.holeCompensation = -5; });
  EXPECT_EQ(
      refusalOf([&] { AngleBracket::makeSolid(defaultParameters<AngleBracket>(), narrowing); }).rfind("diameter", 0),
      0u);
  EXPECT_EQ(refusalOf([&] { AngleBracket::makeSolid(bracket(20, 40, 4, 0, MetricSize::m4, true), narrowing); }), "");
}

TEST(AngleBracketTests, TheDescriptionGivesBothLegs) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(AngleBracket::shortDescription(defaultParameters<AngleBracket>()).string(), "Équerre de 40 × 40 mm");
  EXPECT_EQ(AngleBracket::shortDescription({20, 80, 62.5, 4, 1, MetricSize::m4, true}).string(),
            "Équerre de 80 × 62,5 mm");
}

}  // namespace angleBracketTests
}  // namespace zelto
