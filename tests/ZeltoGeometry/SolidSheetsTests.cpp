#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ZeltoGeometry/BendArc.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/StructuralSection.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace solidSheetsTests {

using Section = StructuralSection;
constexpr double pi = std::numbers::pi;

using testing::expectBounds;
using testing::refusalOf;

// The user's view of a result: a closed manifold of the expected volume, bounds and genus.
void expectSolid(const Solid& solid, double volume, const Vector3D& min, const Vector3D& max, std::int32_t genus) {
  testing::expectClosedSolid(solid);
  testing::expectVolume(solid, volume);
  EXPECT_EQ(solid.genus(), genus);
  expectBounds(solid, min, max);
}

TEST(BendArc, StartsBelowTheCentreAndTurnsCounterClockwise) {
  const std::vector<Point2D> arc = bendArc(4, 2, pi / 2, Point2D{1, 3});
  ASSERT_EQ(arc.size(), 5u);
  EXPECT_NEAR(arc.front().x.value, 1, 1e-15);
  EXPECT_NEAR(arc.front().y.value, 1, 1e-15);
  EXPECT_NEAR(arc.back().x.value, 3, 1e-15);
  EXPECT_NEAR(arc.back().y.value, 3, 1e-15);
  for (std::size_t i = 0; i < arc.size(); ++i) {
    const double angle = std::atan2(arc[i].y.value - 3, arc[i].x.value - 1);
    EXPECT_NEAR(angle, -pi / 2 + static_cast<double>(i) * pi / 8, 1e-12);
    EXPECT_NEAR(std::hypot(arc[i].x.value - 1, arc[i].y.value - 3), 2, 1e-12);
  }
  EXPECT_EQ(refusalOf([] { bendArc(0, 2, 1, Point2D{0, 0}); }), "count: doit valoir au moins 1 (reçu 0).");
}

// --- Structural bars ---

struct Bar {
  const char* label;
  Section section;
  double area;
  double width;
  double height;
  std::int32_t genus;
};

void PrintTo(const Bar& c, std::ostream* out) { *out << c.label; }

class StructuralBars : public ::testing::TestWithParam<Bar> {};

TEST_P(StructuralBars, AreTheSectionTimesTheLength) {
  const Bar& c = GetParam();
  const double length = 35;
  const Solid bar = Solid::structuralBar(c.section, length);
  expectSolid(bar, c.area * length, Vector3D{-c.width / 2, -c.height / 2, 0},
              Vector3D{c.width / 2, c.height / 2, length}, c.genus);
  // Any cross-section is the outline itself.
  EXPECT_NEAR(bar.section(length / 3).signedArea().value, c.area, 1e-9 * c.area);
}

INSTANTIATE_TEST_SUITE_P(Cases, StructuralBars,
                         ::testing::Values(Bar{"angle", Section::angle(30, 20, 3), 3.0 * 47, 30, 20, 0},
                                           Bar{"channel", Section::channel(40, 25, 4), 1000.0 - 32 * 21, 40, 25, 0},
                                           Bar{"tee", Section::tee(30, 25, 3), 90.0 + 66, 30, 25, 0},
                                           Bar{"iBeam", Section::iBeam(40, 60, 4, 3), 320.0 + 156, 40, 60, 0},
                                           Bar{"squareTube", Section::squareTube(25, 2), 625.0 - 441, 25, 25, 1}),
                         [](const ::testing::TestParamInfo<Bar>& info) { return std::string(info.param.label); });

TEST(StructuralBar, RefusesTheSectionFirstThenTheLengthAsHeight) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(refusalOf([] { Solid::structuralBar(Section::angle(30, 20, 3), 0); }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([nan] { Solid::structuralBar(Section::angle(30, 20, 3), nan); }).substr(0, 7), "height:");
  EXPECT_EQ(refusalOf([] { Solid::structuralBar(Section::squareTube(20, 10), 0); }),
            "wallThickness: trop épaisse pour la section.");
}

// --- Bent sheets ---

// Area of the sheet's outline: the flanges plus the polygonal annular sector of the bend.
double sheetArea(double thickness, double first, double second, double angleDegrees, double innerRadius,
                 std::int64_t fullCircle) {
  const double theta = angleDegrees * pi / 180;
  const auto steps = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(std::ceil(theta * static_cast<double>(fullCircle) / (2 * pi))));
  const double outer = innerRadius + thickness;
  const double sector = 0.5 * static_cast<double>(steps) * std::sin(theta / static_cast<double>(steps)) *
                        (outer * outer - innerRadius * innerRadius);
  return thickness * (first + second) + sector;
}

TEST(BentSheet, RightAngleWithASharpInnerCorner) {
  const Solid sheet = Solid::bentSheet(2, 5, 10, 10, 90, 0, Tessellation::segments(32));
  // Eight steps for the quarter turn of 32 segments; the outer corner is rounded to radius 2.
  const double area = sheetArea(2, 10, 10, 90, 0, 32);
  expectSolid(sheet, area * 5, Vector3D{-10, -2, 0}, Vector3D{2, 10, 5}, 0);
  // The annular sector of a 90° bend, a quarter disc here, within the chord error.
  EXPECT_NEAR(sheet.volume().value, (2 * 20 + pi) * 5, 0.03 * 5);
  const Profile2D outline = sheet.section(2.5);
  ASSERT_EQ(outline.contours.size(), 1u);
  bool sharpCorner = false;
  bool firstFlangeCorner = false;
  for (const Point2D& p : outline.contours[0]) {
    sharpCorner = sharpCorner || (std::abs(p.x.value) < 1e-9 && std::abs(p.y.value) < 1e-9);
    firstFlangeCorner = firstFlangeCorner || (std::abs(p.x.value + 10) < 1e-9 && std::abs(p.y.value + 2) < 1e-9);
  }
  EXPECT_TRUE(sharpCorner);
  EXPECT_TRUE(firstFlangeCorner);
}

struct Sheet {
  const char* label;
  double thickness, width, first, second, angle, innerRadius;
  Vector3D min, max;
};

void PrintTo(const Sheet& c, std::ostream* out) { *out << c.label; }

class BentSheets : public ::testing::TestWithParam<Sheet> {};

TEST_P(BentSheets, AreFlangesPlusTheAnnularSector) {
  const Sheet& c = GetParam();
  const Tessellation tessellation = Tessellation::standard;
  const Solid sheet = Solid::bentSheet(c.thickness, c.width, c.first, c.second, c.angle, c.innerRadius, tessellation);
  const std::int64_t n = tessellation.segmentsForRadius(c.innerRadius + c.thickness);
  expectSolid(sheet, sheetArea(c.thickness, c.first, c.second, c.angle, c.innerRadius, n) * c.width, c.min, c.max, 0);
  // Against the true annular sector, within the chord tolerance of 0.01 mm along the bend.
  const double outer = c.innerRadius + c.thickness;
  const double exact =
      c.thickness * (c.first + c.second) + c.angle * pi / 360 * (outer * outer - c.innerRadius * c.innerRadius);
  EXPECT_NEAR(sheet.volume().value / c.width, exact, 0.01 * 2 * outer * c.angle * pi / 180);
}

const double s45 = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(Cases, BentSheets,
                         ::testing::Values(
                             // 90° about (0, 3): the second flange rises along +y from x = 3 to 5.
                             Sheet{"rightAngleRounded", 2, 4, 10, 12, 90, 3, Vector3D{-10, -2, 0}, Vector3D{5, 15, 4}},
                             // 180°: a U whose second flange runs back along -x above the first.
                             Sheet{"hairpin", 1, 3, 8, 6, 180, 1.5, Vector3D{-8, -1, 0}, Vector3D{2.5, 4, 3}},
                             // 45° about (0, 1): the second flange's end reaches furthest in x on the outer face
                             // (1 + 2 from the centre) and in y on the inner face (1 from the centre).
                             Sheet{"halfRight", 2, 6, 5, 10, 45, 1, Vector3D{-5, -2, 0},
                                   Vector3D{3 * s45 + 10 * s45, 1 - s45 + 10 * s45, 6}}),
                         [](const ::testing::TestParamInfo<Sheet>& info) { return std::string(info.param.label); });

TEST(BentSheet, HemFoldedFlatIsOneSolid) {
  // 180° with no inner radius: both flanges touch along y = 0 and the outline runs back over
  // itself there; the result is still one closed solid, a half disc ahead of a slab.
  const Solid hem = Solid::bentSheet(1, 2, 10, 10, 180, 0, Tessellation::segments(16));
  expectSolid(hem, sheetArea(1, 10, 10, 180, 0, 16) * 2, Vector3D{-10, -1, 0}, Vector3D{1, 1, 2}, 0);
}

TEST(BentSheet, RefusesItsParametersInOrder) {
  const Tessellation standard = Tessellation::standard;
  const std::string angleRange = "bendAngle: doit être compris entre 0 (exclu) et 180°.";
  struct Case {
    double thickness, width, first, second, angle, innerRadius;
    std::string refusal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0, 5, 10, 10, 0, -1, "thickness: doit être strictement positif (reçu 0.0 mm)."},
      {2, -5, 10, 10, 90, 0, "width: doit être strictement positif (reçu -5.0 mm)."},
      {2, 5, 0, 10, 90, 0, "firstLength: doit être strictement positif (reçu 0.0 mm)."},
      {2, 5, 10, nan, 90, 0, "secondLength: doit être strictement positif (reçu nan mm)."},
      {2, 5, 10, 10, 0, -1, "innerRadius: doit être positif ou nul (reçu -1.0 mm)."},
      {2, 5, 10, 10, 0, 0, angleRange},
      {2, 5, 10, 10, -30, 0, angleRange},
      {2, 5, 10, 10, 180.1, 0, angleRange},
      {2, 5, 10, 10, nan, 0, angleRange},
      {2, 5, 10, 10, std::numeric_limits<double>::infinity(), 0, angleRange},
      // Lengths whose outline cannot be represented are refused by the profile checks.
      {1e308, 5, 1e308, 10, 90, 1e308, "profile: contient une coordonnée non finie."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        refusalOf([&] { Solid::bentSheet(c.thickness, c.width, c.first, c.second, c.angle, c.innerRadius, standard); }),
        c.refusal);
  }
  EXPECT_EQ(refusalOf([&] { Solid::bentSheet(2, 5, 10, 10, 180, 0, standard); }), "");
  EXPECT_EQ(refusalOf([&] { Solid::bentSheet(2, 5, 10, 10, 0.001, -0.0, standard); }), "");
}

}  // namespace solidSheetsTests
}  // namespace zelto
