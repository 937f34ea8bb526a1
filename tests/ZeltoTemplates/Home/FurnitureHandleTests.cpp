// The furniture handle: measures, checks, the outline extruded across the width, the screw holes
// running into the feet, the bevel under them, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Home/FurnitureHandle.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace furnitureHandleTests {

using namespace zelto::testing;
using Handle = FurnitureHandle::Parameters;

const Handle standard{96, 25, 10, 14, MetricSize::m4, false};
const Handle withInserts{96, 25, 10, 14, MetricSize::m4, true};

// The outline's area with the bar's two outer corners rounded by quarters of the standard circle:
// each takes the square of the radius less the quarter polygon's fan.
double outlineArea(const Handle& p) {
  const double S = p.holeSpacing.value;
  const double P = p.gripClearance.value;
  const double g = p.gripThickness.value;
  const double a = p.footWidth();
  const double rho = p.cornerRadius();
  const double steps = static_cast<double>(Tessellation::standard.segmentsForRadius(rho) / 4);
  const double quarter = steps / 2 * rho * rho * std::sin(std::numbers::pi / 2 / steps);
  return (S + a) * (P + g) - (S - a) * P - 2 * (rho * rho - quarter);
}

TEST(FurnitureHandleTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<FurnitureHandle>(), standard);
  EXPECT_EQ(FurnitureHandle::examples().front(), standard);
}

TEST(FurnitureHandleTests, HolesAndFeetFollowTheScrewAndItsFixing) {
  const struct {
    Handle parameters;
    double hole;
    double depth;
    double foot;
    double corner;
  } cases[] = {
      // A tapping hole of the nominal less the coarse pitch.
      {standard, 3.3, 12, 10, 5},
      {{64, 20, 8, 10, MetricSize::m3, false}, 2.5, 12, 8.5, 4},
      // The insert's hole, one millimetre deeper than the insert is long.
      {withInserts, 5.6, 9.1, 11.6, 5},
      {{128, 30, 12, 16, MetricSize::m8, true}, 9.7, 13.7, 15.7, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.parameters.screwSize)) + (c.parameters.inserts ? " inserts" : ""));
    EXPECT_NEAR(c.parameters.holeDiameter(), c.hole, 1e-12);
    EXPECT_NEAR(c.parameters.holeDepth(), c.depth, 1e-12);
    EXPECT_NEAR(c.parameters.footWidth(), c.foot, 1e-12);
    EXPECT_NEAR(c.parameters.cornerRadius(), c.corner, 1e-12);
  }
}

TEST(FurnitureHandleTests, EveryFailingRuleIsReportedInOrder) {
  const std::string tooThin = "thickness: Poignée trop mince pour le trou de fixation. (blocking)";
  const std::string cramped = "holeSpacing: Moins de 20 mm entre les pieds : la poignée se saisit mal. (warning)";
  const std::string fragile = "gripThickness: Barre plus fine que trois lignes de buse : fragile. (warning)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 2.1; });  // 6.3
  const struct {
    Handle parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {standard, PrintProfile::standard(), {}},
      // 10 wide cannot hold an M8 insert's 9.7 with three nozzle lines on each side.
      {{96, 25, 10, 10, MetricSize::m8, true}, PrintProfile::standard(), {tooThin}},
      {{96, 25, 10, 12.5, MetricSize::m8, true}, PrintProfile::standard(), {}},
      // Feet 10 wide 32 apart leave 22 mm; with a bar of 15 the feet are 15 wide.
      {{32, 25, 10, 14, MetricSize::m4, false}, PrintProfile::standard(), {}},
      {{32, 25, 15, 14, MetricSize::m4, false}, PrintProfile::standard(), {cramped}},
      {{96, 25, 6, 12, MetricSize::m2, false}, wideNozzle, {tooThin, fragile}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.holeSpacing.value << " " << c.parameters.thickness.value;
  }
}

// The M4 tapping hole (Ø 3.3) lies 5 mm from the sides of a 10 wide foot or of a handle 10 wide:
// widened by 6.6 as a polyhole of 20 sides it reaches 5.0117 from its axis; by 6.55, 4.9864; as a
// circle widened by 6.6, 4.95.
TEST(FurnitureHandleTests, TheCompensatedHoleMustLeaveTheFootAndTheHandleAWall) {
  const std::string footPierced = "gripThickness: Pied percé par le trou compensé. (blocking)";
  const std::string handlePierced = "thickness: Poignée percée par le trou compensé. (blocking)";
  const std::string tooThin = "thickness: Poignée trop mince pour le trou de fixation. (blocking)";
  const Handle narrowFeet{96, 25, 10, 14, MetricSize::m4, false};
  const Handle thinHandle{96, 25, 14, 10, MetricSize::m4, false};
  const struct {
    Handle parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {narrowFeet, polyholeProfile(6.6), {footPierced}},
      {narrowFeet, polyholeProfile(6.55), {}},
      {narrowFeet, roundHoleProfile(6.6), {}},
      {thinHandle, polyholeProfile(6.6), {handlePierced}},
      {thinHandle, polyholeProfile(6.55), {}},
      {thinHandle, roundHoleProfile(6.6), {}},
      {{96, 25, 10, 10, MetricSize::m4, false}, polyholeProfile(6.6), {handlePierced, footPierced}},
      // Too thin for the M8's Ø 6.75 already: the handle is reported once.
      {{96, 25, 10, 8, MetricSize::m8, false}, polyholeProfile(6.6), {tooThin, footPierced}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.gripThickness.value << " " << c.parameters.thickness.value << " "
        << c.profile.holeCompensation.value << (c.profile.polyholes ? " polyholes" : "");
  }
  // A blind hole opened through a side leaves one body of genus 0 all the same: only the sound
  // side can be seen in the part.
  expectPrintableBody(FurnitureHandle::makeSolid(narrowFeet, polyholeProfile(6.55)), 0);
  expectPrintableBody(FurnitureHandle::makeSolid(thinHandle, polyholeProfile(6.55)), 0);
}

TEST(FurnitureHandleTests, TheOutlineIsExtrudedAcrossTheWidthAndDrilledBlind) {
  const auto examples = FurnitureHandle::examples();
  for (const Handle& p : {standard, withInserts, examples[1], examples[2], examples[3]}) {
    SCOPED_TRACE(std::to_string(p.holeSpacing.value) + (p.inserts ? " inserts" : ""));
    const Solid handle = build<FurnitureHandle>(p, PrintProfile::standard());
    // An arch: the holes are blind, so no handle goes through.
    expectPrintableBody(handle, 0);
    const double d = p.holeDiameter();
    expectVolume(handle, outlineArea(p) * p.thickness.value - 2 * standardCircleArea(d / 2) * p.holeDepth(), 1e-6);
    const double width = p.holeSpacing.value + p.footWidth();
    const double depth = p.gripClearance.value + p.gripThickness.value;
    expectBounds(handle, {-width / 2, -depth / 2, 0}, {width / 2, depth / 2, p.thickness.value}, 1e-9);
    // Below the holes the section is the whole outline.
    EXPECT_NEAR(handle.section(1).signedArea().value, outlineArea(p), 1e-3);
  }
  // The defaults: 106 × 35 × 14, an outline of 1549.27 mm² with exact quarter circles.
  EXPECT_NEAR(outlineArea(standard), 1549.27, 0.2);
}

TEST(FurnitureHandleTests, AScrewEntersEachFootOnItsAxisFromTheMountingFace) {
  for (const Handle& p : {standard, withInserts}) {
    SCOPED_TRACE(p.inserts ? "inserts" : "tapped");
    const Solid handle = build<FurnitureHandle>(p, PrintProfile::standard());
    const double face = -(p.gripClearance.value + p.gripThickness.value) / 2;
    const double T = p.thickness.value;
    const double d = p.holeDiameter();
    const double depth = p.holeDepth();
    // A pin along +y from outside the mounting face, on a foot's axis at mid width.
    const auto pin = [&](double x, double diameter, double length) {
      return Solid::cylinder(diameter / 2, length + 1, Tessellation::standard)
          .rotated(Degrees(-90.0), Degrees(0.0), Degrees(0.0))
          .translated(x, face - 1, T / 2);
    };
    for (const double x : {-48.0, 48.0}) {
      // Slightly thinner and shorter than the hole, it meets no material; slightly thicker or
      // longer, it does.
      EXPECT_NEAR(handle.subtracting(pin(x, d - 0.1, depth - 0.05)).volume().value, handle.volume().value, 1e-3);
      EXPECT_GT(handle.volume().value - handle.subtracting(pin(x, d + 0.2, depth - 0.05)).volume().value, 1);
      EXPECT_GT(handle.volume().value - handle.subtracting(pin(x, d - 0.1, depth + 0.5)).volume().value, 1);
    }
  }
}

TEST(FurnitureHandleTests, TheBevelStaysBelowTheHoles) {
  const ChamferCase cases[] = {
      {"edge radius kept", [] { return build<FurnitureHandle>(standard, edgeRadius(1)); }, 1, 4, 0},
      // Half the material under the hole: (7 - 1.65) / 2.
      {"half the material under the hole", [] { return build<FurnitureHandle>(standard, edgeRadius(5, true)); }, 2.675,
       4, 0},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
  for (const Handle& p : FurnitureHandle::examples()) {
    expectPrintableBody(build<FurnitureHandle>(p, edgeRadius(5, true)), 0);
  }
}

TEST(FurnitureHandleTests, OverlappingFeetAreRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)FurnitureHandle::makeSolid({10, 25, 10, 14, MetricSize::m4, false}, PrintProfile::standard());
            }),
            "holeSpacing: fait se chevaucher les pieds de la poignée.");
}

TEST(FurnitureHandleTests, TheDrawingShowsSpacingClearanceAndHole) {
  const auto dimensions = FurnitureHandle::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 3u);
  const double values[] = {96, 25, 3.3};
  const char* keys[] = {"holeSpacing", "gripClearance", "screwSize"};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-12);
    EXPECT_EQ(dimensions[i].parameter, keys[i]);
  }
  EXPECT_TRUE(dimensions[0].fromAxis && dimensions[0].toAxis);
  EXPECT_NEAR(dimensions[0].from.y.value, -17.5, 1e-12);
  EXPECT_EQ(dimensions[2].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_NEAR(dimensions[2].from.x.value, 48, 1e-12);
  EXPECT_EQ(FurnitureHandle::sectionPlane(standard, PrintProfile::standard()), Millimeters(48));
}

TEST(FurnitureHandleTests, TheDescriptionNamesTheSpacing) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(FurnitureHandle::shortDescription(standard).string(), "Poignée de meuble, entraxe 96 mm");
  EXPECT_EQ(FurnitureHandle::shortDescription({96.5, 25, 10, 14, MetricSize::m4, false}).string(),
            "Poignée de meuble, entraxe 96,5 mm");
}

}  // namespace furnitureHandleTests
}  // namespace zelto
