#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace coplanarRetriangulationTests {

using testing::isClosedManifold;
using Point = std::array<double, 3>;

// A prism over an ellipse 20 wide and 4 deep, its caps fans from one corner: long slivers, as ear
// cutting leaves them. `tilt` lifts one corner of the top off the plane by that much.
TriangleMesh fannedPrism(std::uint32_t n, double tilt = 0.0) {
  TriangleMesh mesh;
  for (std::uint32_t i = 0; i < n; ++i) {
    const double angle = 2 * std::numbers::pi * i / n;
    mesh.vertices.push_back({10 * std::cos(angle), 2 * std::sin(angle), 0.0});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point& p = mesh.vertices[i];
    mesh.vertices.push_back({p[0], p[1], i == n / 2 ? 3.0 + tilt : 3.0});
  }
  for (std::uint32_t i = 1; i + 1 < n; ++i) {
    mesh.triangles.push_back({0, i + 1, i});
    mesh.triangles.push_back({n, n + i, n + i + 1});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    mesh.triangles.push_back({i, j, n + j});
    mesh.triangles.push_back({i, n + j, n + i});
  }
  return mesh;
}

// The smallest angle of the top's triangles, in degrees.
double smallestTopAngle(const TriangleMesh& mesh) {
  double smallest = 180;
  for (const auto& t : mesh.triangles) {
    if (mesh.vertices[t[0]][2] != 3.0 || mesh.vertices[t[1]][2] != 3.0 || mesh.vertices[t[2]][2] != 3.0) continue;
    for (int k = 0; k < 3; ++k) {
      const Point& a = mesh.vertices[t[k]];
      const Point& b = mesh.vertices[t[(k + 1) % 3]];
      const Point& c = mesh.vertices[t[(k + 2) % 3]];
      const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - a[0], vy = c[1] - a[1];
      const double angle = std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / std::numbers::pi;
      smallest = std::min(smallest, angle);
    }
  }
  return smallest;
}

// Every top triangle turns counter-clockwise seen from above: none folded over another.
bool topFacesUp(const TriangleMesh& mesh) {
  return std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [&mesh](const auto& t) {
    const Point& a = mesh.vertices[t[0]];
    const Point& b = mesh.vertices[t[1]];
    const Point& c = mesh.vertices[t[2]];
    if (a[2] != 3.0 || b[2] != 3.0 || c[2] != 3.0) return true;
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) > 0;
  });
}

std::vector<std::uint32_t> topVertices(std::uint32_t n) {
  std::vector<std::uint32_t> top;
  for (std::uint32_t i = 0; i < n; ++i) top.push_back(n + i);
  return top;
}

TEST(CoplanarRetriangulationTests, FlipsSliversOfAFlatFaceIntoRounderTrianglesOverTheSameArea) {
  constexpr std::uint32_t n = 40;
  const TriangleMesh before = fannedPrism(n);
  TriangleMesh after = before;
  std::vector<std::uint32_t> top = topVertices(n);
  EXPECT_GT(CoplanarRetriangulation::around(after, top), 0U);
  ASSERT_TRUE(isClosedManifold(after));
  EXPECT_EQ(after.triangles.size(), before.triangles.size());
  EXPECT_TRUE(topFacesUp(after));
  // The top covers what it covered: the volume is that of the prism, to rounding.
  EXPECT_NEAR(volumeOf(after), volumeOf(before), 1e-12 * volumeOf(before));
  // A fan over 40 points of an ellipse has angles of a fraction of a degree; its Delaunay
  // triangulation keeps the thinnest near the ends of the long axis, several times wider.
  EXPECT_GT(smallestTopAngle(after), 3 * smallestTopAngle(before));
  // The bottom's vertices were not listed: its fan stays.
  for (std::size_t t = 0; t < before.triangles.size(); ++t) {
    if (before.vertices[before.triangles[t][0]][2] == 0.0 && before.vertices[before.triangles[t][1]][2] == 0.0 &&
        before.vertices[before.triangles[t][2]][2] == 0.0) {
      EXPECT_EQ(after.triangles[t], before.triangles[t]);
    }
  }
}

TEST(CoplanarRetriangulationTests, LeavesFacesOutOfOnePlaneAndUnfitInputAlone) {
  constexpr std::uint32_t n = 12;
  // One corner of the top a hair above the others: the faces around it are not in the top's plane.
  TriangleMesh tilted = fannedPrism(n, 1e-12);
  const TriangleMesh tiltedBefore = tilted;
  std::vector<std::uint32_t> top = topVertices(n);
  CoplanarRetriangulation::around(tilted, top);
  const auto touchesTilted = [n](const auto& t) { return std::find(t.begin(), t.end(), n + n / 2) != t.end(); };
  for (std::size_t t = 0; t < tilted.triangles.size(); ++t) {
    if (touchesTilted(tiltedBefore.triangles[t])) {
      EXPECT_EQ(tilted.triangles[t], tiltedBefore.triangles[t]);
    }
  }
  EXPECT_TRUE(isClosedManifold(tilted));
  // A corner index beyond the points, and listed vertices beyond them: nothing is touched.
  TriangleMesh outOfRange = fannedPrism(n);
  outOfRange.triangles[3][1] = 1000;
  const TriangleMesh unfit = outOfRange;
  EXPECT_EQ(CoplanarRetriangulation::around(outOfRange, top), 0U);
  EXPECT_EQ(outOfRange.triangles, unfit.triangles);
  TriangleMesh prism = fannedPrism(n);
  std::vector<std::uint32_t> beyond{5000, 7000};
  std::vector<std::uint32_t> none;
  EXPECT_EQ(CoplanarRetriangulation::around(prism, beyond), 0U);
  EXPECT_EQ(CoplanarRetriangulation::around(prism, none), 0U);
}

// A wedge 10 long: a flat top at z = 3 and a front face leaning back, with one more point on the
// crease between them, `off` away from the straight line, as a cut's rim keeps where it crossed
// an earlier face's side.
TriangleMesh wedgeWithCreasePoint(double off) {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0}, {0, 10, 0},     {0, 1, 3},
                   {10, 1, 3}, {10, 10, 3}, {0, 10, 3},  {5, 1 + off, 3}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 8, 7}, {8, 5, 6}, {8, 6, 7}, {0, 1, 5}, {0, 5, 8},
                    {0, 8, 4}, {2, 3, 7}, {2, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  return mesh;
}

TEST(CoplanarRetriangulationTests, PointsOnAStraightCreaseGoAndCornersStay) {
  struct CreaseCase {
    std::string name;
    double off;
    std::vector<std::uint32_t> made;
    bool goes;
  };
  // The wedge's cross-section is a trapezoid of sides 10 and 9 and height 3.
  const double volume = 10 * (10 + 9) / 2.0 * 3;
  const std::vector<CreaseCase> cases{
      {"OnTheLine", 0.0, {5, 8}, true},
      {"ARoundingErrorOff", 2.220446049250313e-16, {5, 8}, true},
      {"ARealCorner", 1e-3, {5, 8}, false},
      // The faces would change around corners the caller does not check.
      {"NoMadeNeighbourAlongTheCrease", 0.0, {8}, false},
  };
  for (const CreaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMesh mesh = wedgeWithCreasePoint(c.off);
    std::vector<std::uint32_t> made = c.made;
    CoplanarRetriangulation::around(mesh, made);
    ASSERT_TRUE(isClosedManifold(mesh));
    EXPECT_EQ(mesh.vertices.size(), c.goes ? 8U : 9U);
    EXPECT_EQ(mesh.triangles.size(), c.goes ? 12U : 14U);
    // The point that went is gone from the list too; the others keep their numbers, below its.
    EXPECT_EQ(made, c.goes ? std::vector<std::uint32_t>{5} : c.made);
    // A point off the line cuts a pyramid from corner 0 over the top's triangle 4, 8, 5: a base
    // of 10 * off / 2 and a height of 3. A collapse moves the surface by no more than that.
    EXPECT_NEAR(volumeOf(mesh), volume - 5 * c.off, 1e-12 * volume);
  }
}

}  // namespace coplanarRetriangulationTests
}  // namespace zelto::meshlib
