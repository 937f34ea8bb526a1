#include "ZeltoGeometry/MeshLibrary/CoplanarRetriangulation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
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
  EXPECT_GT(CoplanarRetriangulation::around(after, topVertices(n)), 0U);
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
  CoplanarRetriangulation::around(tilted, topVertices(n));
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
  EXPECT_EQ(CoplanarRetriangulation::around(outOfRange, topVertices(n)), 0U);
  EXPECT_EQ(outOfRange.triangles, unfit.triangles);
  TriangleMesh prism = fannedPrism(n);
  EXPECT_EQ(CoplanarRetriangulation::around(prism, {5000, 7000}), 0U);
  EXPECT_EQ(CoplanarRetriangulation::around(prism, {}), 0U);
}

}  // namespace coplanarRetriangulationTests
}  // namespace zelto::meshlib
