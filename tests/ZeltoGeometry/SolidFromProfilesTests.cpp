#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {

namespace solidFromProfilesTests {

using testing::errorOf;
using testing::expectBounds;
using testing::expectClosedSolid;
using testing::expectVolume;
using testing::refusalOf;

const Tessellation standard = Tessellation::standard;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

Profile2D square(double side) { return Profile2D::rectangle(side, side); }

// The square with its corners in clockwise order.
Profile2D clockwiseSquare(double side) {
  return Profile2D(
      Profile2D::Contour{{-side / 2, -side / 2}, {-side / 2, side / 2}, {side / 2, side / 2}, {side / 2, -side / 2}});
}

// The distinct heights of the mesh's vertices and how many vertices lie on the floor.
struct Layers {
  std::size_t heights = 0;
  std::size_t onFloor = 0;
};

Layers layersOf(const Solid& solid) {
  Layers layers;
  std::set<float> heights;
  for (const auto& v : solid.toMesh().vertices) {
    heights.insert(v[2]);
    if (v[2] == 0.0f) ++layers.onFloor;
  }
  layers.heights = heights.size();
  return layers;
}

// A fan of points on a quarter circle of radius 10 around (20, 0), right of the axis.
Profile2D manyPointsRightOfTheAxis(std::size_t count) {
  Profile2D::Contour points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double angle = static_cast<double>(i) / static_cast<double>(count) * std::numbers::pi / 2;
    points.push_back({20 + 10 * std::cos(angle), 10 * std::sin(angle)});
  }
  return Profile2D(std::move(points));
}


TEST(SolidExtrude, RefusalsInOrder) {
  const Profile2D sq = square(2);
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::extrude(Profile2D(), -1); }, "profile: ne contient aucun contour."},
      {[] {
         Solid::extrude(Profile2D(Profile2D::Contour{{0, 0}, {1, 0}}), 1);
       },
       "profile: un contour a moins de 3 points."},
      {[] {
         Solid::extrude(Profile2D(Profile2D::Contour{{0, 0}, {1, nan}, {0, 1}}), 1);
       },
       "profile: contient une coordonnée non finie."},
      {[&] { Solid::extrude(sq, 0, nan); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      {[&] { Solid::extrude(sq, 1, infinity); }, "twist: doit être fini (reçu inf°)."},
      {[&] {
         Solid::extrude(sq, 1, 0, {-0.5, 1}, -1);
       },
       "scaleTop: doit être positif ou nul."},
      {[&] {
         Solid::extrude(sq, 1, 0, {1, infinity});
       },
       "scaleTop: doit être positif ou nul."},
      {[&] {
         Solid::extrude(sq, 1, 0, {1, nan});
       },
       "scaleTop: doit être positif ou nul."},
      {[&] {
         Solid::extrude(sq, 1, 0, {1, 1}, -1);
       },
       "divisions: doit être positif ou nul."},
      // Four points in 2^28 + 2 rings: more triangles than the adapter can count.
      {[&] {
         Solid::extrude(sq, 1, 0, {1, 1}, std::int64_t{1} << 28);
       },
       "divisions: trop de sections pour être construit."},
      {[&] {
         Solid::extrude(sq, 1, 0, {1, 1}, std::numeric_limits<std::int64_t>::max());
       },
       "divisions: trop de sections pour être construit."},
      // The winding is used as given: a lone clockwise contour encloses nothing.
      {[] { Solid::extrude(clockwiseSquare(4), 3); }, "profile: produit un solide vide."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidExtrude, StraightScaledAndTwisted) {
  const Solid box = Solid::extrude(square(4), 3);
  expectClosedSolid(box);
  expectBounds(box, {-2, -2, 0}, {2, 2, 3});
  expectVolume(box, 48);

  // A top scaled to a point gives a pyramid; -0 counts as zero.
  const Solid pyramid = Solid::extrude(square(4), 3, 0, {0.0, -0.0});
  expectClosedSolid(pyramid);
  expectBounds(pyramid, {-2, -2, 0}, {2, 2, 3});
  expectVolume(pyramid, 16.0);

  // Scaled along x only: the section grows linearly, 1.5 times the base area on average.
  const Solid flared = Solid::extrude(square(4), 3, 0, {2.0, 1.0});
  expectBounds(flared, {-4, -2, 0}, {4, 2, 3});
  expectVolume(flared, 1.5 * 16 * 3);

  // Divisions add interpolated sections; the middle one is turned by 45°, its corners on the axes.
  const Solid twisted = Solid::extrude(square(2), 4, 90, {1, 1}, 3);
  expectClosedSolid(twisted);
  expectBounds(twisted, {-std::sqrt(2.0), -std::sqrt(2.0), 0}, {std::sqrt(2.0), std::sqrt(2.0), 4}, 1e-9);
  EXPECT_EQ(layersOf(twisted).heights, 5u);
}

TEST(SolidRevolve, AngleAndSideOfTheAxis) {
  const Profile2D block(Profile2D::Contour{{0, 0}, {5, 0}, {5, 2}, {0, 2}});
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[&] { Solid::revolve(block, 360, standard); }, ""},
      {[&] { Solid::revolve(block, 0, standard); }, "angle: doit être compris entre 0 (exclu) et 360°."},
      {[&] { Solid::revolve(block, 360.5, standard); }, "angle: doit être compris entre 0 (exclu) et 360°."},
      {[&] { Solid::revolve(block, nan, standard); }, "angle: doit être fini (reçu nan°)."},
      {[] {
         Solid::revolve(Profile2D(Profile2D::Contour{{-0.001, 0}, {5, 0}, {5, 2}}), 90, standard);
       },
       "profile: le profil doit rester du côté x ≥ 0 de l'axe."},
      {[] {
         Solid::revolve(Profile2D(Profile2D::Contour{{-0.0, 0}, {5, 0}, {5, 2}}), 90, standard);
       },
       ""},
      {[] { Solid::revolve(Profile2D(), 90, standard); }, "profile: ne contient aucun contour."},
      // 2^20 points in 1024 rings: more triangles than the adapter can count.
      {[] { Solid::revolve(manyPointsRightOfTheAxis(std::size_t{1} << 20), 90, Tessellation::segments(1024)); },
       "profile: trop de points pour être construit."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);

  // A rectangle touching the axis becomes a polygonal disc with the count of its radius.
  const auto n = static_cast<double>(standard.segmentsForRadius(5));
  const Solid disc = Solid::revolve(block, 360, standard);
  expectClosedSolid(disc);
  expectBounds(disc, {-5, -5, 0}, {5, 5, 2}, 1e-9);
  expectVolume(disc, testing::polygonArea(n, 5) * 2);
  // A quarter turn: at least a quarter of the polygonal disc, at most a quarter of the round one.
  const Solid quarter = Solid::revolve(block, 90, standard);
  expectClosedSolid(quarter);
  EXPECT_GE(quarter.volume().value, testing::polygonArea(n, 5) * 2 / 4 * (1 - 1e-12));
  EXPECT_LT(quarter.volume().value, std::numbers::pi * 25 * 2 / 4);
  expectBounds(quarter, {0, 0, 0}, {5, 5, 2}, 1e-9);
}

TEST(SolidTwistedExtrude, RefinesEdgesAndSectionsToTheTolerance) {
  // L = √(8 × √2 × 0.01) ≈ 0.336 mm: each 2 mm edge in 6 pieces.
  const Solid straight = Solid::twistedExtrude(square(2), 1, 0, standard);
  expectClosedSolid(straight);
  const Layers once = layersOf(straight);
  EXPECT_EQ(once.onFloor, 24u);
  EXPECT_EQ(once.heights, 3u);  // one division
  expectVolume(straight, 4.0);

  // A quarter turn moves the corners by π/2 × √2 ≈ 2.22 mm: 7 divisions.
  const Solid twisted = Solid::twistedExtrude(square(2), 1, 90, standard);
  expectClosedSolid(twisted);
  EXPECT_EQ(layersOf(twisted).heights, 9u);
  // The fifth of the nine sections is turned by 45°.
  expectBounds(twisted, {-std::sqrt(2.0), -std::sqrt(2.0), 0}, {std::sqrt(2.0), std::sqrt(2.0), 1}, 1e-9);
  EXPECT_NEAR(twisted.volume().value, 4.0, 0.04);

  // A fixed count gives the tolerance of its sagitta; holes are refined too.
  const Profile2D frame = square(10).addingHoles({square(4)});
  const Solid framed = Solid::twistedExtrude(frame, 2, 30, Tessellation::segments(16));
  expectClosedSolid(framed);
  EXPECT_EQ(framed.genus(), 1);
}

TEST(SolidTwistedExtrude, Refusals) {
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::twistedExtrude(Profile2D(), 1, nan, standard); }, "twist: doit être fini (reçu nan°)."},
      {[] {
         Solid::twistedExtrude(Profile2D(Profile2D::Contour{{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 1, 0, standard);
       },
       "profile: des contours se recoupent."},
      {[] { Solid::twistedExtrude(square(2), 0, 10, standard); },
       "height: doit être strictement positif (reçu 0.0 mm)."},
      // Counts that could never reach the library are refused before anything is built.
      {[] { Solid::twistedExtrude(square(2), 1, 1e300, standard); }, "twist: trop de sections pour être construit."},
      {[] { Solid::twistedExtrude(square(2), 1, 1e12, standard); }, "twist: trop de sections pour être construit."},
      {[] { Solid::twistedExtrude(square(1e7), 1, 0, Tessellation::tolerance(1e-300)); },
       "profile: trop de points pour être construit."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidDraftedExtrude, WallsLeanByTheDraftAngle) {
  // Inset 2 mm at 45°: a frustum of a square pyramid.
  const Solid narrowing = Solid::draftedExtrude(square(10), 2, 45);
  expectClosedSolid(narrowing);
  expectBounds(narrowing, {-5, -5, 0}, {5, 5, 2}, 1e-9);
  expectVolume(narrowing, 2.0 / 3.0 * (100 + 36 + 60), 1e-9);

  const Solid widening = Solid::draftedExtrude(clockwiseSquare(10), 2, -45);
  expectClosedSolid(widening);
  expectBounds(widening, {-7, -7, 0}, {7, 7, 2}, 1e-9);
  expectVolume(widening, 2.0 / 3.0 * (100 + 196 + 140), 1e-9);

  // A hole widens as the outline shrinks; the section area is quadratic in z.
  const Solid frame = Solid::draftedExtrude(square(20).addingHoles({square(4)}), 1, 45);
  expectClosedSolid(frame);
  EXPECT_EQ(frame.genus(), 1);
  expectVolume(frame, (384.0 + 4 * 336 + 288) / 6, 1e-9);

  // Close to the limit the top still survives on a wide, thin profile.
  expectClosedSolid(Solid::draftedExtrude(square(20), 0.1, 88.9));
}

TEST(SolidDraftedExtrude, Refusals) {
  const Profile2D rounded = Profile2D::roundedRectangle(20, 20, 1, standard);
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::draftedExtrude(Profile2D(), 0, 1); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::draftedExtrude(square(1), 1, nan); }, "draftAngle: doit être fini (reçu nan°)."},
      {[] { Solid::draftedExtrude(square(20), 0.1, 89); }, "draftAngle: doit rester entre -89° et 89°."},
      {[] { Solid::draftedExtrude(square(20), 0.1, -89.5); }, "draftAngle: doit rester entre -89° et 89°."},
      {[] {
         Solid::draftedExtrude(Profile2D(Profile2D::Contour{{0, 0}, {1, 0}, {2, 0}}), 1, 10);
       },
       "profile: l'aire du profil est nulle."},
      {[] { Solid::draftedExtrude(square(4), 2, 45); }, "distance: le décalage fait disparaître un contour."},
      {[&] { Solid::draftedExtrude(rounded, 5, 45); },
       "draftAngle: la dépouille fait disparaître un détail du profil au sommet."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidPlate, NormalisedOutlineExtrudedByTheThickness) {
  const Solid plate = Solid::plate(clockwiseSquare(10).addingHoles({square(2)}), 1.5);
  expectClosedSolid(plate);
  expectBounds(plate, {-5, -5, 0}, {5, 5, 1.5});
  expectVolume(plate, 96 * 1.5);
  EXPECT_EQ(plate.genus(), 1);

  EXPECT_EQ(refusalOf([] { Solid::plate(square(10), 0); }), "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([] { Solid::plate(Profile2D(), 0); }), "profile: ne contient aucun contour.");
}

}  // namespace solidFromProfilesTests
}  // namespace zelto
