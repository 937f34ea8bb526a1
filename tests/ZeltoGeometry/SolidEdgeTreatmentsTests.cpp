#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidEdgeTreatmentsTests {

using testing::expectBounds;
using testing::expectClosedSolid;
using testing::refusalOf;

// A cube of edge `a` whose bottom lies at z = 3, away from the origin.
constexpr double cubeBase = 3;
Solid cube(double a) { return Solid::box(a, a, a).translated(-2, 5, cubeBase); }

// The distinct heights of the mesh's vertices within [low, high], merged within 1e-4 (the mesh
// stores single-precision floats).
std::vector<double> vertexHeights(const Solid& solid, double low, double high) {
  std::vector<double> heights;
  for (const auto& v : solid.toMesh().vertices) {
    const double z = v[2];
    if (z >= low - 1e-4 && z <= high + 1e-4) heights.push_back(z);
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end(), [](double a, double b) { return b - a < 1e-4; }),
                heights.end());
  return heights;
}

// A 20 × 20 × 10 block carrying a pin of radius 3 (a 32-gon) 3 mm high on its top.
Solid pinnedBlock() {
  return Solid::box(20, 20, 10).union_(Solid::cylinder(3, 3, Tessellation::segments(32)).translated(0, 0, 10));
}

TEST(SolidEdgeTreatments, RefusalsNameTheTreatment) {
  const Solid part = cube(20);
  const Solid pinned = pinnedBlock();
  const Solid rounded = Solid::extrude(Profile2D::roundedRectangle(30, 20, 2, Tessellation::standard), 10);
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::string refusal;
  };
  const std::vector<Case> cases{
      {"empty", [] { Solid::empty().chamfering(SolidFace::top, 1); }, "solid: le solide est vide."},
      {"empty fillet", [] { Solid::empty().filleting(SolidFace::bottom, 1, Tessellation::standard); },
       "solid: le solide est vide."},
      {"zero distance", [&] { part.chamfering(SolidFace::top, 0); },
       "distance: doit être strictement positif (reçu 0.0 mm)."},
      {"NaN radius", [&] { part.filleting(SolidFace::top, NAN, Tessellation::standard); },
       "radius: doit être strictement positif (reçu nan mm)."},
      {"chamfer as high as the part", [&] { part.chamfering(SolidFace::top, 20); },
       "distance: dépasse la hauteur de la pièce."},
      {"fillet higher than the part", [&] { part.filleting(SolidFace::bottom, 25, Tessellation::standard); },
       "radius: dépasse la hauteur de la pièce."},
      {"band over the pin's foot", [&] { pinned.chamfering(SolidFace::top, 4); },
       "distance: la section du solide varie sur la hauteur traitée."},
      {"fillet over the pin's foot", [&] { pinned.filleting(SolidFace::top, 3.5, Tessellation::standard); },
       "radius: la section du solide varie sur la hauteur traitée."},
      {"chamfer beyond the corner radius", [&] { rounded.chamfering(SolidFace::top, 3); },
       "distance: dépasse le rayon d'un coin ou la largeur d'un détail du profil."},
      {"fillet beyond the corner radius", [&] { rounded.filleting(SolidFace::bottom, 2.5, Tessellation::standard); },
       "radius: dépasse le rayon d'un coin ou la largeur d'un détail du profil."},
      // The inset swallows the whole outline: the offset's own refusal comes through.
      {"chamfer wider than the part", [] { Solid::box(4, 4, 10).chamfering(SolidFace::top, 3); },
       refusalOf([] { Profile2D::rectangle(4, 4).offset(-3); })},
  };
  for (const Case& c : cases) EXPECT_EQ(refusalOf(c.operation), c.refusal) << c.what;
  EXPECT_EQ(refusalOf([] { Profile2D::rectangle(4, 4).offset(-3); }).rfind("distance: ", 0), 0u);
}

TEST(SolidEdgeTreatments, ChamferRemovesThePrismatoidOfTheBand) {
  // A 1 mm chamfer on a 20 mm cube replaces a 20 × 20 × 1 slab by a frustum from 20 × 20 to 18 × 18.
  const double band = 20.0 * 20.0 * 1.0;
  const double frustum = 1.0 / 3.0 * (400.0 + 324.0 + std::sqrt(400.0 * 324.0));
  for (const SolidFace face : allSolidFaces) {
    SCOPED_TRACE(std::string(rawValue(face)));
    const Solid chamfered = cube(20).chamfering(face, 1);
    expectClosedSolid(chamfered);
    EXPECT_EQ(chamfered.genus(), 0);
    testing::expectVolume(chamfered, 8000.0 - band + frustum, 1e-9);
    expectBounds(chamfered, {-12, -5, cubeBase}, {8, 15, cubeBase + 20}, 1e-9);
  }
}

TEST(SolidEdgeTreatments, ChamferLeavesTheWallsBelowTheBand) {
  const Solid chamfered = Solid::box(20, 10, 5).chamfering(SolidFace::top, 1);
  expectClosedSolid(chamfered);
  const auto topFace = chamfered.section(5 - 1e-6).bounds();
  const auto belowBand = chamfered.section(4 - 1e-6).bounds();
  ASSERT_TRUE(topFace && belowBand);
  EXPECT_NEAR(topFace->max.x.value - topFace->min.x.value, 18, 1e-5);
  EXPECT_NEAR(topFace->max.y.value - topFace->min.y.value, 8, 1e-5);
  EXPECT_EQ(belowBand->min, (Point2D{-10, -5}));
  EXPECT_EQ(belowBand->max, (Point2D{10, 5}));
}

TEST(SolidEdgeTreatments, HolesOfTheSectionAreTreatedToo) {
  // A tube of 32-gons: the outline's inset and the bore's widening are regular 32-gons whose
  // apothems move by the inset, so every layer's area is a closed form.
  const double n = 32, outer = 10, inner = 6, height = 8, w = 1.5;
  const double halfAngle = std::numbers::pi / n;
  const auto area = [&](double apothem) { return n * apothem * apothem * std::tan(halfAngle); };
  const auto ring = [&](double d) {
    return area(outer * std::cos(halfAngle) - d) - area(inner * std::cos(halfAngle) + d);
  };
  const double band = w / 6 * (ring(0) + 4 * ring(w / 2) + ring(w));
  const Solid tube = Solid::tube(outer, inner, height, Tessellation::segments(32));
  for (const SolidFace face : allSolidFaces) {
    SCOPED_TRACE(std::string(rawValue(face)));
    const Solid chamfered = tube.chamfering(face, w);
    expectClosedSolid(chamfered);
    EXPECT_EQ(chamfered.genus(), 1);
    testing::expectVolume(chamfered, ring(0) * (height - w) + band, 1e-9);
    // The quarter-round stands outside the 45° bevel of the same size.
    const Solid filleted = tube.filleting(face, w, Tessellation::segments(16));
    expectClosedSolid(filleted);
    EXPECT_EQ(filleted.genus(), 1);
    EXPECT_GT(filleted.volume().value, chamfered.volume().value);
    EXPECT_LT(filleted.volume().value, tube.volume().value);
  }
}

TEST(SolidEdgeTreatments, OnlyTheTreatedBandMustBeUniform) {
  const Solid pinned = pinnedBlock();
  const double pinVolume = testing::polygonArea(32, 3) * 3;

  const Solid bottom = pinned.chamfering(SolidFace::bottom, 1);
  expectClosedSolid(bottom);
  testing::expectVolume(bottom, 4000 - 400 + 1.0 / 3.0 * (400 + 324 + 360) + pinVolume, 1e-9);

  // Below 3 mm only the pin is in the band: its top edge is bevelled, the block untouched.
  const Solid top = pinned.chamfering(SolidFace::top, 0.5);
  expectClosedSolid(top);
  const double a = testing::polygonArea(32, 3);
  const double b = Profile2D::regularPolygon(32, 3, 0).offset(-0.5).signedArea().value;
  testing::expectVolume(top, 4000 + a * 2.5 + 0.5 / 3.0 * (a + b + std::sqrt(a * b)), 1e-9);
}

// The frustum between squares of sides a and b, h apart.
double squareFrustum(double a, double b, double h) { return h / 3.0 * (a * a + b * b + a * b); }

TEST(SolidEdgeTreatments, BandMeetsWhatStandsAtTheSectionPlane) {
  // A plate pierced by two 32-gon bores: the bevel's section area is quadratic in the inset d, so
  // Simpson's rule over the band is exact.
  const double n = 32, bore = 3, w = 1;
  const auto section = [&](double d) {
    const double apothem = bore * std::cos(std::numbers::pi / n) + d;
    return (40 - 2 * d) * (20 - 2 * d) - 2 * n * apothem * apothem * std::tan(std::numbers::pi / n);
  };
  const Solid bores = Solid::union_({Solid::cylinder(bore, 7, Tessellation::segments(32)).translated(-10, 0, -1),
                                     Solid::cylinder(bore, 7, Tessellation::segments(32)).translated(10, 0, -1)});
  const Solid plate = Solid::box(40, 20, 5).subtracting(bores);
  const double piercedPlate = section(0) * (5 - w) + w / 6 * (section(0) + 4 * section(w / 2) + section(w));

  // A 10 × 10 stem 2 mm high under (or over) a 20 × 20 × 5 plate: the band is the whole stem, and
  // the plate's face around it lies in the section plane.
  const Solid stemUnder = Solid::box(20, 20, 5).translated(0, 0, 2).union_(Solid::box(10, 10, 2));
  const Solid stemOver = Solid::box(20, 20, 5).union_(Solid::box(10, 10, 2).translated(0, 0, 5));
  const double stemmedPlate = 2000 + squareFrustum(10, 6, 2);
  // A 20 × 20 base 2 mm high under a 10 × 10 column 8 mm high: the column's foot lies within the
  // band's top, which keeps the rest of the base's top face.
  const Solid stepped = Solid::box(20, 20, 2).union_(Solid::box(10, 10, 8).translated(0, 0, 2));

  struct Case {
    const char* what;
    Solid part;
    SolidFace face;
    double distance;
    double volume;
    std::int32_t genus;
  };
  const std::vector<Case> cases{
      {"pierced plate, bottom", plate, SolidFace::bottom, w, piercedPlate, 2},
      {"pierced plate, top", plate, SolidFace::top, w, piercedPlate, 2},
      {"stem under a plate", stemUnder, SolidFace::bottom, 2, stemmedPlate, 0},
      {"stem over a plate", stemOver, SolidFace::top, 2, stemmedPlate, 0},
      {"column on a base", stepped, SolidFace::bottom, 2, 800 + squareFrustum(20, 16, 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Solid chamfered = c.part.chamfering(c.face, c.distance);
    expectClosedSolid(chamfered);
    EXPECT_EQ(chamfered.genus(), c.genus);
    testing::expectVolume(chamfered, c.volume, 1e-9);
    const auto box = c.part.boundingBox();
    ASSERT_TRUE(box.has_value());
    expectBounds(chamfered, box->min, box->max, 1e-9);
  }
}

// The volume of a square prism of side `a` whose top band of height `r` is rounded with a
// quarter-circle profile, with square (mitred) layers as the insets of a square are.
double idealFilletedSquarePrism(double a, double height, double r) {
  const double u = a - 2 * r;
  return a * a * (height - r) + u * u * r + std::numbers::pi * u * r * r + 8.0 / 3.0 * r * r * r;
}

TEST(SolidEdgeTreatments, FilletIsWithinTheTessellationOfTheQuarterRound) {
  const double a = 20, r = 2;
  const std::int64_t steps = Tessellation::standard.segmentsForRadius(r) / 4;
  // Each of the `steps` chords of the quarter circle cuts off a circular segment of the rounded
  // profile, all along the perimeter.
  const double step = std::numbers::pi / 2 / static_cast<double>(steps);
  const double chordLoss = 4 * a * static_cast<double>(steps) * r * r / 2 * (step - std::sin(step));
  const double ideal = idealFilletedSquarePrism(a, a, r);
  for (const SolidFace face : allSolidFaces) {
    SCOPED_TRACE(std::string(rawValue(face)));
    const Solid filleted = cube(a).filleting(face, r, Tessellation::standard);
    expectClosedSolid(filleted);
    EXPECT_EQ(filleted.genus(), 0);
    expectBounds(filleted, {-12, -5, cubeBase}, {8, 15, cubeBase + a}, 1e-9);
    // The chords lie inside the arc, so the polygonal fillet removes a little more.
    EXPECT_LT(filleted.volume().value, ideal);
    EXPECT_GT(filleted.volume().value, ideal - 1.01 * chordLoss);
  }
}

TEST(SolidEdgeTreatments, FilletLayersFollowTheSegmentCount) {
  struct Case {
    std::int64_t segments;
    std::size_t layers;
  };
  for (const Case& c : std::vector<Case>{{8, 3}, {12, 4}, {64, 17}}) {
    SCOPED_TRACE(c.segments);
    const Solid top = cube(10).filleting(SolidFace::top, 2, Tessellation::segments(c.segments));
    EXPECT_EQ(vertexHeights(top, cubeBase + 8, cubeBase + 10).size(), c.layers);
    const Solid bottom = cube(10).filleting(SolidFace::bottom, 2, Tessellation::segments(c.segments));
    EXPECT_EQ(vertexHeights(bottom, cubeBase, cubeBase + 2).size(), c.layers);
  }
  // The layers lie at equal angle steps of the quarter circle: sin 0°, sin 45°, sin 90° of the radius.
  const std::vector<double> heights =
      vertexHeights(cube(10).filleting(SolidFace::top, 2, Tessellation::segments(8)), cubeBase + 8, cubeBase + 10);
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_NEAR(heights[1], cubeBase + 8 + 2 * std::sqrt(0.5), 1e-5);
}

TEST(SolidEdgeTreatments, FilletFractionsRunAtEqualAngles) {
  for (const std::int64_t steps : {1, 2, 3, 16, 256}) {
    SCOPED_TRACE(steps);
    const std::vector<double> fractions = Solid::filletFractions(steps);
    ASSERT_EQ(fractions.size(), static_cast<std::size_t>(steps) + 1);
    EXPECT_EQ(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 1.0);
    for (std::size_t i = 1; i < fractions.size(); ++i) {
      EXPECT_NEAR(std::asin(fractions[i]) - std::asin(fractions[i - 1]),
                  std::numbers::pi / 2 / static_cast<double>(steps), 1e-6);
    }
  }
  EXPECT_EQ(refusalOf([] { Solid::filletFractions(0); }), "steps: doit être compris entre 1 et 1024.");
  EXPECT_EQ(refusalOf([] { Solid::filletFractions(1025); }), "steps: doit être compris entre 1 et 1024.");
}

TEST(SolidEdgeTreatments, RoundedOutlineWithinItsCornerRadius) {
  const Profile2D outline = Profile2D::roundedRectangle(30, 20, 2, Tessellation::standard);
  const Solid part = Solid::extrude(outline, 10);
  const double w = 1;
  // Removed: the band minus the loft of the outline and its inset, which for a straight bevel is
  // the prismatoid of the two areas and the mid-height section.
  const double a0 = outline.signedArea().value;
  const double a1 = outline.offset(-w).signedArea().value;
  const double mid = outline.offset(-w / 2).signedArea().value;
  const double removed = w * a0 - w / 6 * (a0 + 4 * mid + a1);
  for (const SolidFace face : allSolidFaces) {
    SCOPED_TRACE(std::string(rawValue(face)));
    const Solid chamfered = part.chamfering(face, w);
    expectClosedSolid(chamfered);
    testing::expectVolume(chamfered, part.volume().value - removed, 1e-9);
    // The inset's area falls as A0 - P d + c d², c a little over π as the corners turn by 2π in
    // all, so the bevel removes about P w²/2 - π w³/3.
    const double perimeter = 2 * (30 + 20) - 8 * 2 + 2 * std::numbers::pi * 2;
    EXPECT_NEAR(removed, perimeter * w * w / 2 - std::numbers::pi * w * w * w / 3, 0.05);
  }
}

}  // namespace solidEdgeTreatmentsTests
}  // namespace zelto
