// The hinged box: layout, hinge, pin channel, latch, rules, drawing and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Storage/HingedBox.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace hingedBoxTests {

using namespace zelto::testing;
using Parameters = HingedBox::Parameters;

Parameters defaults() { return defaultParameters<HingedBox>(); }

Parameters with(void (*change)(Parameters&)) { return changedDefaults<HingedBox>(change); }

double roundedArea(double width, double depth, double radius) {
  return Profile2D::roundedRectangle(width, depth, radius, Tessellation::standard).signedArea().value;
}

double insetArea(double width, double depth, double radius, double inset) {
  return Profile2D::roundedRectangle(width, depth, radius, Tessellation::standard).offset(-inset).signedArea().value;
}

// Shared material, not merely touching faces.
bool overlaps(const Solid& a, const Solid& b) { return a.intersection(b).volume().value > 1e-9; }

// Whether the part holds material in a small cube centred at (x, y, z).
bool hasMaterialAt(const Solid& part, double x, double y, double z) {
  return overlaps(part, Solid::cube(0.2).translated(x, y, z - 0.1));
}

// The two bodies of a built box, the lid turned back and closed onto the box.
struct Closed {
  Solid box;
  Solid lid;
};

Closed closedParts(const Parameters& p, const PrintProfile& profile) {
  const Solid part = HingedBox::makeSolid(p, profile);
  EXPECT_EQ(part.toMesh().bodies().size(), 2u);
  const double w = p.width.value;
  const double split = w / 2 + 5;
  const Solid box = part.intersection(Solid::box(2 * split, 400, 400).translated(0, 0, -100));
  const Solid laidLid = part.intersection(Solid::box(400, 400, 400).translated(split + 200, 0, -100));
  // Laid out: turned about x, its leftmost point 10 mm beyond the box, its top on the bed.
  const double H = (p.height + p.lidThickness).value;
  const Solid lid = laidLid.translated(-(box.boundingBox()->max.x.value + 10 + w / 2), 0, -H)
                        .rotated(Degrees(180), Degrees(0), Degrees(0));
  return {box, lid};
}

// The start of knuckle i along x.
double knuckleStart(const Parameters& p, std::int64_t i) {
  const PrintProfile& profile = PrintProfile::standard();
  return -0.4 * p.width.value + static_cast<double>(i) * (p.knuckleLength(profile) + profile.fitClearance.value);
}

TEST(HingedBoxTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaults(), (Parameters{80, 60, 30, 2, 2, 5, 1.75, true}));
  EXPECT_EQ(HingedBox::examples().front(), defaults());
  EXPECT_NEAR(defaults().knuckleRadius(PrintProfile::standard()).value, 3.475, 1e-12);
  EXPECT_NEAR(defaults().knuckleLength(PrintProfile::standard()), 12.64, 1e-12);
}

TEST(HingedBoxTests, TheFormShowsTheLatchBeforeTheHinge) {
  std::vector<std::string> keys;
  for (const ParameterField& field : HingedBox::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys,
            (Lines{"width", "depth", "height", "wallThickness", "lidThickness", "latch", "knuckles", "pinDiameter"}));
}

TEST(HingedBoxTests, TheBoxAndItsTurnedLidLieSideBySide) {
  const Parameters p = defaults();
  const Solid part = HingedBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  const double R = 3.475;
  const Solid box = part.intersection(Solid::box(90, 200, 200).translated(0, 0, -50));
  const Solid lid = part.intersection(Solid::box(200, 200, 200).translated(145, 0, -50));
  // The box knuckles reach the closed lid's top; the lug stands 1 mm proud of the front.
  expectBounds(box, {-40, -31, 0}, {40, 30 + 2 * R, 32});
  // Upside down: the knuckles behind the back edge are now at -y, the latch tab at +y, 8.5 high.
  expectBounds(lid, {50, -30 - 2 * R, 0}, {130, 30 + 0.2 + 2, 8.5});
  // Box: the shell, three knuckles each pierced by the pin; lid: two knuckles and the tab's window.
  EXPECT_EQ(box.genus(), 3);
  EXPECT_EQ(lid.genus(), 3);
}

TEST(HingedBoxTests, WithoutKnucklesOrLatchTheBoxIsAShellAndAPlate) {
  const Parameters p = with([](Parameters& q) {
    q.knuckles = 0;
    q.latch = false;
  });
  const Solid part = HingedBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  // Outline corner radius min(d/4, 2t) = 4.
  const double outline = roundedArea(80, 60, 4);
  expectVolume(part, outline * 30 - insetArea(80, 60, 4, 2) * 28 + outline * 2, 1e-9);
  expectBounds(part, {-40, -30, 0}, {130, 30, 30});
}

TEST(HingedBoxTests, TheLatchAddsTheLugAndTheTabWithItsWindow) {
  const struct { double width, latchWidth; } cases[] = {{100, 20}, {60, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Parameters p = defaults();
    p.width = c.width;
    Parameters plain = p;
    plain.latch = false;
    const Closed latched = closedParts(p, PrintProfile::standard());
    const Closed without = closedParts(plain, PrintProfile::standard());
    const double Lw = c.latchWidth;
    const double k = 0.2;
    // The lug's trapezoid outside the front face is 1.5 mm²; the tab plate less its window, and
    // the bridge where it spans the clearance in front of the lid.
    const double lug = 1.5 * Lw;
    const double tab = (Lw + 4) * 2 * (2 + 6.5) - (Lw + 2 * k) * 2 * (3.5 + 2 * k) + (Lw + 4) * k * 2;
    expectVolume(latched.box, without.box.volume().value + lug, 1e-6);
    expectVolume(latched.lid, without.lid.volume().value + tab, 1e-6);
    // Outside the front face the lug rises from 25.5 to 28 and stands 1 mm proud.
    const Solid front = Solid::box(200, 20, 200).translated(0, -40, -50);
    expectBounds(latched.box.intersection(front), {-Lw / 2, -31, 25.5}, {Lw / 2, -30, 28}, 1e-9);
  }
}

TEST(HingedBoxTests, TheLidClosesWithoutTouchingTheBoxAndTheLugSitsInTheWindow) {
  const Parameters p = defaults();
  const Closed closed = closedParts(p, PrintProfile::standard());
  // Closed, the lid rests on the walls: surfaces touch, no material is shared.
  EXPECT_FALSE(overlaps(closed.box, closed.lid));
  const Solid back = Solid::box(200, 100, 200).translated(0, 50, -50);
  const Solid front = Solid::box(200, 100, 200).translated(0, -50, -50);
  // Slid sideways within the clearance nothing meets; beyond it the knuckles meet at the back and
  // the lug meets the window's side at the front.
  for (const double shift : {0.15, -0.15}) {
    EXPECT_FALSE(overlaps(closed.box, closed.lid.translated(shift, 0, 0))) << shift;
  }
  for (const double shift : {0.25, -0.25}) {
    const Solid moved = closed.lid.translated(shift, 0, 0);
    EXPECT_TRUE(overlaps(closed.box.intersection(back), moved)) << shift;
    EXPECT_TRUE(overlaps(closed.box.intersection(front), moved)) << shift;
  }
}

TEST(HingedBoxTests, KnucklesAlternateAndThePinRunsThroughAllOfThem) {
  const struct {
    const char* name;
    Parameters parameters;
  } cases[] = {
      {"five", defaults()},
      {"four", with([](Parameters& q) { q.knuckles = 4; })},
      {"thick pin", HingedBox::examples()[3]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Parameters& p = c.parameters;
    const PrintProfile& profile = PrintProfile::standard();
    const Closed closed = closedParts(p, profile);
    const double R = p.knuckleRadius(profile).value;
    const double L = p.knuckleLength(profile);
    const double axisY = p.depth.value / 2 + R;
    const double axisZ = (p.height + p.lidThickness).value - R;
    // Behind the back face, where the hinge is: small solids keep the probes quick.
    const Solid behind = Solid::box(400, 100, 400).translated(0, p.depth.value / 2 + 50, -100);
    const Solid box = closed.box.intersection(behind);
    const Solid lid = closed.lid.intersection(behind);
    // The pin, straight along the whole width, meets neither part.
    const Solid pin = Solid::cylinder(p.pinDiameter.value / 2 + 0.15, p.width.value + 10, Tessellation::standard)
                          .rotated(Degrees(0), Degrees(90), Degrees(0))
                          .translated(-p.width.value / 2 - 5, axisY, axisZ);
    EXPECT_FALSE(overlaps(box, pin));
    EXPECT_FALSE(overlaps(lid, pin));
    // Around it, each knuckle belongs to the box or the lid in turn.
    const double ring = (p.pinDiameter.value / 2 + 0.2 + R) / 2;
    for (std::int64_t i = 0; i < p.knuckles; ++i) {
      SCOPED_TRACE(i);
      const double middle = knuckleStart(p, i) + L / 2;
      EXPECT_EQ(hasMaterialAt(box, middle, axisY, axisZ + ring), i % 2 == 0);
      EXPECT_EQ(hasMaterialAt(lid, middle, axisY, axisZ + ring), i % 2 == 1);
      EXPECT_FALSE(hasMaterialAt(box, middle, axisY, axisZ));
    }
    // Between knuckles, the clearance.
    const double gap = knuckleStart(p, 1) - 0.1;
    EXPECT_FALSE(hasMaterialAt(box, gap, axisY, axisZ + ring));
    EXPECT_FALSE(hasMaterialAt(lid, gap, axisY, axisZ + ring));
  }
}

TEST(HingedBoxTests, ThePinHoleIgnoresHoleCompensationAndPolyholes) {
  PrintProfile compensated = PrintProfile::standard();
  compensated.holeCompensation = 0.3;
  compensated.polyholes = true;
  EXPECT_NEAR(HingedBox::makeSolid(defaults(), compensated).volume().value,
              HingedBox::makeSolid(defaults(), PrintProfile::standard()).volume().value, 1e-6);
}

TEST(HingedBoxTests, EdgeRadiusBevelsTheBoxBelowItsFloor) {
  const struct { double edgeRadius, chamfer; } cases[] = {{0.5, 0.5}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edgeRadius);
    PrintProfile bevelled = PrintProfile::standard();
    bevelled.edgeRadius = c.edgeRadius;
    const Solid part = HingedBox::makeSolid(defaults(), bevelled);
    expectClosedSolid(part);
    const double low = 1e-3;
    const auto leftEnd = [&](double z) { return part.section(Millimeters(z)).bounds()->min.x.value; };
    EXPECT_NEAR(leftEnd(low) - leftEnd(1.5), c.chamfer > 0 ? c.chamfer - low : 0, 0.02 * c.chamfer + 1e-6);
  }
}

TEST(HingedBoxTests, TheRulesReportOnlyTheFirstIssue) {
  const PrintProfile standard = PrintProfile::standard();
  const PrintProfile wideNozzle = profileWith([](PrintProfile& q) { q.nozzleDiameter = 0.8; });
  const std::string low = "height: Boîte trop basse pour sa charnière. (blocking)";
  const std::string thickLid = "lidThickness: Couvercle plus épais que les nœuds de la charnière. (blocking)";
  const std::string knuckles = "knuckles: Nœuds de moins de 4 mm : trop nombreux pour la largeur. (blocking)";
  const std::string wall = "wallThickness: Paroi plus fine que deux lignes de buse. (warning)";
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"defaults", defaults(), standard, {}},
      {"five knuckles on 30 mm", with([](Parameters& q) { q.width = 30; }), standard, {}},
      {"nine knuckles on 30 mm",
       with([](Parameters& q) {
         q.width = 30;
         q.knuckles = 9;
       }),
       standard,
       {knuckles}},
      // t + 4R = 2 + 13.9, 2R = 6.95.
      {"just above t + 4R", with([](Parameters& q) { q.height = 15.95; }), standard, {}},
      {"just below t + 4R", with([](Parameters& q) { q.height = 15.85; }), standard, {low}},
      {"lid under 2R", with([](Parameters& q) { q.lidThickness = 6.9; }), standard, {}},
      {"lid over 2R", with([](Parameters& q) { q.lidThickness = 7; }), standard, {thickLid}},
      {"low box and thick lid",
       with([](Parameters& q) {
         q.height = 15;
         q.lidThickness = 7;
       }),
       standard,
       {low}},
      {"thin wall for a wide nozzle", with([](Parameters& q) { q.wallThickness = 1.2; }), wideNozzle, {wall}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
  // A warning does not stop the build: R = 0.875 + 0.2 + 4.8.
  const Parameters thin = with([](Parameters& q) { q.wallThickness = 1.2; });
  EXPECT_NEAR(thin.knuckleRadius(wideNozzle).value, 5.875, 1e-12);
  expectClosedSolid(build<HingedBox>(thin, wideNozzle));
}

TEST(HingedBoxTests, MeasuresOutsideTheBuildersContractAreRefused) {
  for (const std::int64_t count : {std::int64_t{-1}, std::int64_t{10}, std::int64_t{1} << 50}) {
    Parameters p = defaults();
    p.knuckles = count;
    EXPECT_EQ(refusalOf([&] { HingedBox::makeSolid(p, PrintProfile::standard()); }).rfind("knuckles: ", 0), 0u)
        << count;
  }
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    const char* field;
  } cases[] = {
      {"negative wall", with([](Parameters& q) { q.wallThickness = -1; }), PrintProfile::standard(), "wallThickness: "},
      {"negative lid", with([](Parameters& q) { q.lidThickness = -1; }), PrintProfile::standard(), "lidThickness: "},
      {"lid over 4R", with([](Parameters& q) { q.lidThickness = 14; }), PrintProfile::standard(), "lidThickness: "},
      {"negative clearance", defaults(), profileWith([](PrintProfile& q) { q.fitClearance = -0.3; }), "fitClearance: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { HingedBox::makeSolid(c.parameters, c.profile); }).rfind(c.field, 0), 0u) << c.name;
  }
}

TEST(HingedBoxTests, TheDrawingMeasuresTheSideWall) {
  const std::vector<FunctionalDimension> dimensions = HingedBox::dimensions(defaults(), PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_EQ(dimensions[0].from, (Vector3D{38, 0, 15}));
  EXPECT_EQ(dimensions[0].to, (Vector3D{40, 0, 15}));
  EXPECT_EQ(dimensions[0].axis, FunctionalDimension::Axis::x);
  EXPECT_EQ(dimensions[0].views, std::vector<FunctionalDimension::View>{FunctionalDimension::View::sectionA});
  EXPECT_EQ(dimensions[0].parameter, "wallThickness");
  EXPECT_FALSE(HingedBox::sectionPlane(defaults(), PrintProfile::standard()).has_value());
}

TEST(HingedBoxTests, TheDescriptionGivesTheOuterSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(HingedBox::shortDescription(defaults()).string(), "Boîte à charnière 80 × 60 × 30 mm");
  EXPECT_EQ(HingedBox::shortDescription(with([](Parameters& q) { q.height = 22.5; })).string(),
            "Boîte à charnière 80 × 60 × 22,5 mm");
}

}  // namespace hingedBoxTests
}  // namespace zelto
