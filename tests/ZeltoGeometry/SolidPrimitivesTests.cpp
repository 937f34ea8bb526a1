#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {

namespace solidPrimitivesTests {

using testing::expectBounds;
using testing::expectClosedSolid;
using testing::expectVolume;
using testing::polygonArea;
using testing::refusalOf;

const Tessellation standard = Tessellation::standard;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// How many mesh vertices lie at height z (the mesh stores single-precision positions).
std::size_t verticesAtHeight(const Solid& solid, double z) {
  const Mesh mesh = solid.toMesh();
  return static_cast<std::size_t>(std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                                                [&](const auto& v) { return std::abs(v[2] - z) < 1e-5; }));
}


TEST(SolidPrimitives, ParametersAreCheckedInOrder) {
  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::cube(-1); }, "width: doit être strictement positif (reçu -1.0 mm)."},
      {[] { Solid::box(10, 0, -1); }, "depth: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::box(10, 10, nan); }, "height: doit être strictement positif (reçu nan mm)."},
      {[] { Solid::cylinder(0, -1, standard); }, "radius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::cylinder(1, infinity, standard); }, "height: doit être strictement positif (reçu inf mm)."},
      {[] { Solid::frustum(2, 0, 5, standard); }, "topRadius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::cone(-2, 0, standard); }, "radius: doit être strictement positif (reçu -2.0 mm)."},
      {[] { Solid::wedge(1, 1, 0); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::sphere(0, standard); }, "radius: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::hemisphere(-0.5, standard); }, "radius: doit être strictement positif (reçu -0.5 mm)."},
      {[] { Solid::ellipsoid(1, 2, 0, standard); }, "radiusZ: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::pyramid(1, -1, 1); }, "baseDepth: doit être strictement positif (reçu -1.0 mm)."},
      {[] { Solid::truncatedPyramid(1, 1, 0, 0, 1); }, "topWidth: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::tetrahedron(0); }, "edge: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::regularPolyhedron(RegularPolyhedron::icosahedron, nan); },
       "edge: doit être strictement positif (reçu nan mm)."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidPrimitives, BoxAndCubeAreCentredOnTheFloor) {
  const Solid box = Solid::box(10, 20, 30);
  expectClosedSolid(box);
  expectBounds(box, {-5, -10, 0}, {5, 10, 30});
  expectVolume(box, 6000);

  const Solid cube = Solid::cube(4);
  expectBounds(cube, {-2, -2, 0}, {2, 2, 4});
  expectVolume(cube, 64);
}

TEST(SolidPrimitives, CylinderFrustumAndConeArePolygonalPrismsAndPyramids) {
  // Standard tessellation: 72 segments at radius 10, 24 at radius 1.
  const double n10 = 72;
  const Solid cylinder = Solid::cylinder(10, 5, standard);
  expectClosedSolid(cylinder);
  expectBounds(cylinder, {-10, -10, 0}, {10, 10, 5}, 1e-6);
  expectVolume(cylinder, polygonArea(n10, 10) * 5);
  EXPECT_EQ(verticesAtHeight(cylinder, 0), 72u);

  const Solid cone = Solid::cone(10, 6, standard);
  expectClosedSolid(cone);
  expectBounds(cone, {-10, -10, 0}, {10, 10, 6}, 1e-6);
  expectVolume(cone, polygonArea(n10, 10) * 6 / 3);

  // The count follows the larger radius; the two discs are similar polygons.
  const Solid frustum = Solid::frustum(1, 10, 3, standard);
  expectClosedSolid(frustum);
  expectBounds(frustum, {-10, -10, 0}, {10, 10, 3}, 1e-6);
  const double bottom = polygonArea(n10, 1);
  const double top = polygonArea(n10, 10);
  expectVolume(frustum, 3.0 / 3.0 * (bottom + top + std::sqrt(bottom * top)));
  EXPECT_EQ(verticesAtHeight(frustum, 0), 72u);
}

TEST(SolidPrimitives, FixedTessellationSetsTheSegmentCount) {
  const Solid cylinder = Solid::cylinder(2, 1, Tessellation::segments(12));
  expectVolume(cylinder, polygonArea(12, 2));
  EXPECT_EQ(verticesAtHeight(cylinder, 1), 12u);
}

TEST(SolidPrimitives, SpheresStandOnTheFloor) {
  const Solid sphere = Solid::sphere(1, standard);
  expectClosedSolid(sphere);
  expectBounds(sphere, {-1, -1, 0}, {1, 1, 2}, 1e-6);
  EXPECT_EQ(verticesAtHeight(sphere, 1), 24u);  // the equator
  // An inscribed polyhedron: a little less than the ball.
  EXPECT_LT(sphere.volume().value, 4.0 / 3.0 * std::numbers::pi);
  EXPECT_GT(sphere.volume().value, 0.95 * 4.0 / 3.0 * std::numbers::pi);
  EXPECT_EQ(sphere.genus(), 0);
}

TEST(SolidPrimitives, HemisphereKeepsTheUpperHalf) {
  const Solid hemisphere = Solid::hemisphere(10, standard);
  expectClosedSolid(hemisphere);
  expectBounds(hemisphere, {-10, -10, 0}, {10, 10, 10}, 1e-6);
  const Solid ball = Solid::sphere(10, standard);
  expectVolume(hemisphere, ball.volume().value / 2, 1e-6);
}

TEST(SolidPrimitives, EllipsoidIsAScaledUnitSphereOfTheLargestRadiusCount) {
  const Solid ellipsoid = Solid::ellipsoid(10, 5, 2, standard);
  expectClosedSolid(ellipsoid);
  expectBounds(ellipsoid, {-10, -5, 0}, {10, 5, 4}, 1e-6);
  EXPECT_EQ(verticesAtHeight(ellipsoid, 2), 72u);
  const Solid unit = Solid::sphere(1, Tessellation::segments(72));
  expectVolume(ellipsoid, unit.volume().value * 10 * 5 * 2, 1e-6);
}

TEST(SolidPrimitives, HullPrimitives) {
  const Solid wedge = Solid::wedge(4, 6, 3);
  expectClosedSolid(wedge);
  expectBounds(wedge, {-2, -3, 0}, {2, 3, 3});
  expectVolume(wedge, 4.0 * 6 * 3 / 2);
  // The top edge stands over y = -depth/2.
  for (const auto& v : wedge.toMesh().vertices) {
    if (v[2] > 2.9) {
      EXPECT_FLOAT_EQ(v[1], -3.0f);
    }
  }

  const Solid pyramid = Solid::pyramid(4, 6, 9);
  expectClosedSolid(pyramid);
  expectBounds(pyramid, {-2, -3, 0}, {2, 3, 9});
  expectVolume(pyramid, 4.0 * 6 * 9 / 3);

  // The hull of two centred rectangles is a prismatoid: h/6 (A1 + A2 + 4 Amid).
  const Solid frustum = Solid::truncatedPyramid(10, 4, 2, 8, 6);
  expectClosedSolid(frustum);
  expectBounds(frustum, {-5, -4, 0}, {5, 4, 6});
  expectVolume(frustum, 6.0 / 6.0 * (10 * 4 + 2 * 8 + 4 * 6 * 6));
}


struct PolyhedronFacts {
  RegularPolyhedron kind;
  std::size_t vertices;
  std::size_t edges;
  std::size_t restingFaceCorners;
  double volumePerCubedEdge;
};


// Every edge equals the given edge, one face lies on the floor and the centre is on the z axis.
TEST(SolidPrimitives, RegularPolyhedraRestOnAFaceWithEqualEdges) {
  const double sqrt5 = std::sqrt(5.0);
  const PolyhedronFacts table[] = {
      {RegularPolyhedron::tetrahedron, 4, 6, 3, 1.0 / (6.0 * std::sqrt(2.0))},
      {RegularPolyhedron::cube, 8, 12, 4, 1.0},
      {RegularPolyhedron::octahedron, 6, 12, 3, std::sqrt(2.0) / 3.0},
      {RegularPolyhedron::dodecahedron, 20, 30, 5, (15.0 + 7.0 * sqrt5) / 4.0},
      {RegularPolyhedron::icosahedron, 12, 30, 3, 5.0 * (3.0 + sqrt5) / 12.0},
  };
  const double edge = 10.0;
  for (const PolyhedronFacts& facts : table) {
    SCOPED_TRACE(std::string(rawValue(facts.kind)));
    const Solid solid = Solid::regularPolyhedron(facts.kind, edge);
    expectClosedSolid(solid);
    expectVolume(solid, facts.volumePerCubedEdge * edge * edge * edge, 1e-6);
    EXPECT_EQ(solid.genus(), 0);

    const Mesh mesh = solid.toMesh();
    ASSERT_EQ(mesh.vertices.size(), facts.vertices);
    std::size_t edges = 0;
    double shortest = 1e300;
    double centreX = 0.0;
    double centreY = 0.0;
    std::size_t onFloor = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const auto& a = mesh.vertices[i];
      centreX += a[0];
      centreY += a[1];
      if (a[2] == 0.0f) ++onFloor;
      EXPECT_GE(a[2], 0.0f);
      for (std::size_t j = i + 1; j < mesh.vertices.size(); ++j) {
        const auto& b = mesh.vertices[j];
        const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        shortest = std::min(shortest, d);
        if (std::abs(d - edge) < 1e-4) ++edges;
      }
    }
    EXPECT_NEAR(shortest, edge, 1e-4);
    EXPECT_EQ(edges, facts.edges);
    EXPECT_EQ(onFloor, facts.restingFaceCorners);
    EXPECT_NEAR(centreX / static_cast<double>(facts.vertices), 0.0, 1e-5);
    EXPECT_NEAR(centreY / static_cast<double>(facts.vertices), 0.0, 1e-5);
  }
}

TEST(SolidPrimitives, PolyhedronOutsideTheEnumerationIsRefused) {
  EXPECT_EQ(refusalOf([] { Solid::regularPolyhedron(static_cast<RegularPolyhedron>(99), 1); }),
            "points: il faut au moins 4 points.");
}

TEST(SolidPrimitives, PolyhedronCubeAndTetrahedron) {
  expectBounds(Solid::regularPolyhedron(RegularPolyhedron::cube, 6), {-3, -3, 0}, {3, 3, 6}, 1e-12);
  const Solid tetrahedron = Solid::tetrahedron(3);
  const Solid same = Solid::regularPolyhedron(RegularPolyhedron::tetrahedron, 3);
  EXPECT_EQ(tetrahedron.toMesh().boundingBox(), same.toMesh().boundingBox());
  expectVolume(tetrahedron, 27.0 / (6.0 * std::sqrt(2.0)), 1e-9);
}

}  // namespace solidPrimitivesTests
}  // namespace zelto
