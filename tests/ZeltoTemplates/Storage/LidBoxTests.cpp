// The lid box: shell, lipped and sliding lids, divider grid, rules, drawing and text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoTemplates/Storage/LidBox.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace lidBoxTests {

using namespace zelto::testing;
using Parameters = LidBox::Parameters;
using LidStyle = LidBox::LidStyle;
using Axis = FunctionalDimension::Axis;

Parameters defaults() { return defaultParameters<LidBox>(); }

Parameters with(void (*change)(Parameters&)) { return changedDefaults<LidBox>(change); }

double roundedArea(double width, double depth, double radius) {
  return Profile2D::roundedRectangle(width, depth, radius, Tessellation::standard).signedArea().value;
}

// Whether the part holds material in a small cube centred at (x, y, z).
bool hasMaterialAt(const Solid& part, double x, double y, double z) {
  return !part.intersection(Solid::cube(0.2).translated(x, y, z - 0.1)).isEmpty();
}

// The part's right end at height z.
double reachAt(const Solid& part, double z) { return part.section(Millimeters(z)).bounds()->max.x.value; }
double leftEndAt(const Solid& part, double z) { return part.section(Millimeters(z)).bounds()->min.x.value; }

TEST(LidBoxTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaults(), (Parameters{80, 50, 30, 2, 1.6, 4, LidStyle::pressFit, 2, 4, 1, 1, 1.2}));
  EXPECT_EQ(LidBox::examples().front(), defaults());
}

TEST(LidBoxTests, TheLipHeightIsShownOnlyForALippedLid) {
  const ParameterSchema schema = LidBox::schema();
  ParameterValues values = schema.defaults();
  for (const LidStyle style : LidBox::allLidStyles) {
    values.set("lidStyle", ParameterValue::choice(std::string(rawValue(style))));
    EXPECT_EQ(schema.fields[8].isVisible(values), style != LidStyle::sliding) << rawValue(style);
  }
  EXPECT_EQ(schema.fields[8].key, "lipHeight");
}

TEST(LidBoxTests, TheDefaultBoxAndItsLidLieSideBySide) {
  const Parameters p = defaults();
  const Solid part = LidBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  EXPECT_EQ(part.toMesh().bodies().size(), 2u);
  expectBounds(part, {-40, -25, 0}, {130, 25, 30});
  const Solid box = part.intersection(Solid::box(90, 60, 40).translated(0, 0, -5));
  const Solid lid = part.intersection(Solid::box(90, 60, 40).translated(90, 0, -5));
  expectBounds(box, {-40, -25, 0}, {40, 25, 30});
  expectBounds(lid, {50, -25, 0}, {130, 25, 6});
  // Shell: the outline less the cavity a wall in; lid: the plate and a lip ring a clearance in.
  expectVolume(box, roundedArea(80, 50, 4) * 30 - roundedArea(76, 46, 2) * 28.4, 1e-6);
  expectVolume(lid, roundedArea(80, 50, 4) * 2 + (roundedArea(75.6, 45.6, 1.8) - roundedArea(71.6, 41.6, 0)) * 4, 1e-6);
}

TEST(LidBoxTests, ALipIsInsetByTheWallAndItsClearance) {
  const struct {
    LidStyle style;
    double clearance;
    double halfLip;  // W/2 - w - g
  } cases[] = {
      {LidStyle::pressFit, 0.2, 37.8},
      {LidStyle::resting, 0.2, 37.6},
      {LidStyle::resting, 0, 38},
      {LidStyle::pressFit, 0, 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.style)) + " " + std::to_string(c.clearance));
    Parameters p = defaults();
    p.lidStyle = c.style;
    PrintProfile profile = PrintProfile::standard();
    profile.fitClearance = c.clearance;
    const Solid part = LidBox::makeSolid(p, profile);
    EXPECT_NEAR(reachAt(part, 4), 90 + c.halfLip, 1e-9);
    const std::vector<FunctionalDimension> dimensions = LidBox::dimensions(p, profile);
    EXPECT_NEAR(dimensions.back().value().value, 2 * c.halfLip, 1e-9);
  }
}

TEST(LidBoxTests, TheSlidingLidFitsItsGrooveWithTheClearanceAllRound) {
  const Parameters p = LidBox::examples()[2];  // 70 × 45 × 25, wall 2.4, radius 1, lid 1.6
  const PrintProfile profile = PrintProfile::standard();
  const Solid part = LidBox::makeSolid(p, profile);
  expectClosedSolid(part);
  EXPECT_EQ(part.toMesh().bodies().size(), 2u);
  const Solid box = part.intersection(Solid::box(80, 60, 40).translated(0, 0, -5));
  Solid lid = part.intersection(Solid::box(80, 60, 40).translated(80, 0, -5));
  const std::optional<BoundingBox> lidBounds = lid.boundingBox();
  ASSERT_TRUE(lidBounds.has_value());
  EXPECT_NEAR((lidBounds->max.x - lidBounds->min.x).value, 67.2, 1e-9);
  EXPECT_NEAR((lidBounds->max.y - lidBounds->min.y).value, 43.6, 1e-9);
  EXPECT_NEAR((lidBounds->max.z - lidBounds->min.z).value, 1.6, 1e-9);
  // The radius-1 corners inset by 1.4 come to points; the front is square.
  expectVolume(lid, 67.2 * 43.6 * 1.6, 1e-6);

  // Slid home: its front on the box's front, floating half the clearance above the groove floor
  // (25 - 2.4 - 1.6 - 0.2 = 20.8).
  const Solid home = lid.translated(-lidBounds->min.x - 33.6, -lidBounds->min.y - 22.5, 20.9);
  EXPECT_TRUE(box.intersection(home).isEmpty());
  // Any move beyond the clearance hits the walls or the rim.
  for (const Vector3D move :
       {Vector3D{0.3, 0, 0}, Vector3D{-0.3, 0, 0}, Vector3D{0, 0.3, 0}, Vector3D{0, 0, 0.2}, Vector3D{0, 0, -0.2}}) {
    EXPECT_FALSE(box.intersection(home.translated(move)).isEmpty()) << move.x.value << " " << move.y.value;
  }
}

TEST(LidBoxTests, TheGrooveKeepsTheRoundedBackCornersClosed) {
  const Parameters p = with([](Parameters& q) { q.lidStyle = LidStyle::sliding; });
  const Solid part = LidBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  // Halfway through the back corner's wall (radius 4, groove at radius 3), at the groove's height.
  const double grooveMiddle = 30 - 2 - 2 - 0.2 + 1.1;
  const double diagonal = 3.5 / std::sqrt(2.0);
  EXPECT_TRUE(hasMaterialAt(part, 36 + diagonal, 21 + diagonal, grooveMiddle));
  EXPECT_TRUE(hasMaterialAt(part, -36 - diagonal, 21 + diagonal, grooveMiddle));
  // The groove itself is open, and the front is open above it.
  EXPECT_FALSE(hasMaterialAt(part, 38.5, 0, grooveMiddle));
  EXPECT_FALSE(hasMaterialAt(part, 0, -24, 29));
  EXPECT_TRUE(hasMaterialAt(part, 0, 24, 29));
}

TEST(LidBoxTests, DividersSplitTheBoxIntoEqualCompartments) {
  const Parameters p = LidBox::examples()[3];  // 90 × 80 × 40, 3 × 2
  const Solid part = LidBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  EXPECT_EQ(part.toMesh().bodies().size(), 2u);
  const double a = (86 - 2 * 1.2) / 3;
  const double z = 20;
  for (const int i : {1, 2}) {
    const double x = -43 + i * (a + 1.2) - 0.6;
    EXPECT_TRUE(hasMaterialAt(part, x, 20, z)) << i;
    EXPECT_FALSE(hasMaterialAt(part, x + 1.2, 20, z)) << i;
  }
  EXPECT_TRUE(hasMaterialAt(part, 10, 0, z));
  // Up to the lip and its clearance, 40 - 4 - 0.2.
  EXPECT_TRUE(hasMaterialAt(part, 10, 0, 35.7));
  EXPECT_FALSE(hasMaterialAt(part, 10, 0, 36));
  EXPECT_NEAR(LidBox::sectionPlane(p, PrintProfile::standard())->value, -43 + a / 2, 1e-9);
}

TEST(LidBoxTests, DividersStayInsideLargeRoundedCorners) {
  // The first of eleven dividers stands where the radius-20 corner has curved in to |y| = 14.5.
  const Parameters p{60, 40, 30, 2, 1.6, 20, LidStyle::pressFit, 2, 4, 12, 1, 1.2};
  EXPECT_TRUE(p.validationIssues(PrintProfile::standard()).empty());
  const Solid part = LidBox::makeSolid(p, PrintProfile::standard());
  expectClosedSolid(part);
  EXPECT_FALSE(hasMaterialAt(part, -23.8, 17.5, 15));
  EXPECT_TRUE(hasMaterialAt(part, -23.8, 8, 15));
  expectBounds(part.intersection(Solid::box(70, 50, 40).translated(0, 0, -5)), {-30, -20, 0}, {30, 20, 30}, 1e-9);
}

TEST(LidBoxTests, AGridWithoutHeightIsLeftOutWithAWarning) {
  const Parameters p{80, 50, 7, 2, 1.6, 4, LidStyle::sliding, 2, 4, 2, 2, 1.2};
  const PrintProfile loose = profileWith([](PrintProfile& q) { q.fitClearance = 1; });
  EXPECT_EQ(issueLines(p.validationIssues(loose)),
            Lines{"height: Boîte trop basse pour ses cloisons : elles ne seront pas construites. (warning)"});
  Parameters single = p;
  single.columns = 1;
  single.rows = 1;
  EXPECT_NEAR(LidBox::makeSolid(p, loose).volume().value, LidBox::makeSolid(single, loose).volume().value, 1e-6);
}

TEST(LidBoxTests, TheRulesAreAllReportedInOrder) {
  const PrintProfile standard = PrintProfile::standard();
  const std::string wall = "wallThickness: Paroi plus fine que deux lignes de buse. (blocking)";
  const std::string radius = "cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)";
  const std::string low = "height: Boîte trop basse pour son fond et son couvercle. (blocking)";
  const std::string divider = "dividerThickness: Cloison plus fine que deux lignes de buse. (blocking)";
  const std::string columns = "columns: Trop de compartiments pour la largeur. (blocking)";
  const std::string rows = "rows: Trop de compartiments pour la profondeur. (blocking)";
  const std::string narrow = "width: Boîte trop étroite pour la lèvre du couvercle. (blocking)";
  const std::string slidingWall =
      "wallThickness: Un couvercle coulissant demande une paroi d'au moins quatre lignes de buse. (blocking)";
  const struct {
    const char* name;
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {"defaults", defaults(), {}},
      {"every example", LidBox::examples()[3], {}},
      {"thin wall", with([](Parameters& q) { q.wallThickness = 0.7; }), {wall}},
      {"radius over half the depth", with([](Parameters& q) { q.cornerRadius = 25.5; }), {radius}},
      {"radius of half the depth", with([](Parameters& q) { q.cornerRadius = 25; }), {}},
      {"lip reaches the top", with([](Parameters& q) { q.height = 7; }), {low}},
      {"sliding counts the lid",
       with([](Parameters& q) {
         q.height = 7;
         q.lidStyle = LidStyle::sliding;
       }),
       {}},
      {"sliding lid reaches the top",
       with([](Parameters& q) {
         q.height = 5.5;
         q.lidStyle = LidStyle::sliding;
       }),
       {low}},
      {"thin dividers",
       with([](Parameters& q) {
         q.columns = 2;
         q.dividerThickness = 0.7;
       }),
       {divider}},
      {"thin divider unused", with([](Parameters& q) { q.dividerThickness = 0.7; }), {}},
      {"too many columns",
       with([](Parameters& q) {
         q.columns = 12;
         q.dividerThickness = 4;
       }),
       {columns}},
      {"too many rows",
       with([](Parameters& q) {
         q.rows = 12;
         q.dividerThickness = 2;
       }),
       {rows}},
      {"rows refuse a narrow single column", {20, 100, 30, 6, 1.6, 4, LidStyle::sliding, 2, 4, 1, 2, 4.1}, {columns}},
      {"lip fills the box",
       with([](Parameters& q) {
         q.depth = 20;
         q.wallThickness = 5;
         q.lidStyle = LidStyle::resting;
       }),
       {narrow}},
      {"sliding lid in a thin wall",
       with([](Parameters& q) {
         q.wallThickness = 1.2;
         q.lidStyle = LidStyle::sliding;
       }),
       {slidingWall}},
      {"sliding lid in a very thin wall",
       with([](Parameters& q) {
         q.wallThickness = 0.7;
         q.lidStyle = LidStyle::sliding;
       }),
       {wall, slidingWall}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(standard)), c.issues) << c.name;
  }
}

TEST(LidBoxTests, EdgeRadiusBevelsTheBoxBelowItsFloorAndTheLidWithinHalfItsPlate) {
  const struct { double edgeRadius, box, lid; } cases[] = {{0, 0, 0}, {0.5, 0.5, 0.5}, {3, 0.8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edgeRadius);
    PrintProfile bevelled = PrintProfile::standard();
    bevelled.edgeRadius = c.edgeRadius;
    const Solid part = LidBox::makeSolid(defaults(), bevelled);
    expectClosedSolid(part);
    const double low = 1e-3;
    EXPECT_NEAR(leftEndAt(part, low) - leftEndAt(part, 1.5), c.box > 0 ? c.box - low : 0, 0.02 * c.box + 1e-6);
    EXPECT_NEAR(reachAt(part, 1.5) - reachAt(part, low), c.lid > 0 ? c.lid - low : 0, 0.02 * c.lid + 1e-6);
  }
}

TEST(LidBoxTests, TheDrawingShowsTheCompartmentsAndTheLid) {
  const PrintProfile standard = PrintProfile::standard();
  const auto parametersOf = [&](const Parameters& p) {
    std::vector<std::string> names;
    for (const FunctionalDimension& d : LidBox::dimensions(p, standard)) {
      names.push_back(d.parameter.value_or("-"));
    }
    return names;
  };
  EXPECT_EQ(parametersOf(defaults()), (Lines{"floorThickness", "wallThickness", "lidThickness", "lipHeight", "-"}));
  const Parameters rowsOnly = with([](Parameters& q) { q.rows = 2; });
  EXPECT_EQ(parametersOf(rowsOnly),
            (Lines{"floorThickness", "wallThickness", "rows", "dividerThickness", "lidThickness", "lipHeight", "-"}));
  EXPECT_EQ(LidBox::dimensions(rowsOnly, standard)[3].axis, Axis::y);
  EXPECT_EQ(parametersOf(LidBox::examples()[2]), (Lines{"floorThickness", "wallThickness"}));
  const std::vector<FunctionalDimension> grid = LidBox::dimensions(LidBox::examples()[3], standard);
  ASSERT_EQ(grid.size(), 8u);
  EXPECT_EQ(grid[2].count, 3);
  EXPECT_EQ(grid[4].count, 2);
  EXPECT_NEAR(grid[2].value().value, (86 - 2.4) / 3, 1e-9);
  EXPECT_NEAR(grid[3].value().value, 1.2, 1e-9);
  EXPECT_NEAR(LidBox::dimensions(defaults(), standard)[3].value().value, 6, 1e-9);

  EXPECT_EQ(LidBox::sectionPlane(with([](Parameters& q) { q.rows = 4; }), standard)->value, 0);
  EXPECT_NEAR(LidBox::sectionPlane(with([](Parameters& q) { q.columns = 2; }), standard)->value, -19.3, 1e-9);
}

TEST(LidBoxTests, CountsOutsideTheFormAreRefused) {
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{13}, std::int64_t{1} << 50}) {
    Parameters p = defaults();
    p.columns = count;
    EXPECT_EQ(refusalOf([&] { LidBox::makeSolid(p, PrintProfile::standard()); }).rfind("columns: ", 0), 0u) << count;
    p.columns = 1;
    p.rows = count;
    EXPECT_EQ(refusalOf([&] { LidBox::makeSolid(p, PrintProfile::standard()); }).rfind("rows: ", 0), 0u) << count;
  }
}

TEST(LidBoxTests, TheDescriptionGivesTheOuterSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(LidBox::shortDescription(defaults()).string(), "Boîte 80 × 50 × 30 mm avec couvercle");
  EXPECT_EQ(LidBox::shortDescription(with([](Parameters& q) { q.height = 27.5; })).string(),
            "Boîte 80 × 50 × 27,5 mm avec couvercle");
}

}  // namespace lidBoxTests
}  // namespace zelto
