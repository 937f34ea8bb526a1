#include "ZeltoGeometry/MeshLibrary/NeedleCollapse.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace needleCollapseTests {

using testing::boxMesh;
using testing::isClosedManifold;
using Point = std::array<double, 3>;
using testing::lowestHeight;

// A box of side `size` whose top face is cut into four triangles around a point of that face given
// by its share of the side along x and y, moved in by `inset` from there along y and up by `lift`.
TriangleMesh boxWithTopPoint(double size, double alongX, double alongY, double inset, double lift = 0) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {size, size, size});
  // Corners 4, 5, 7, 6 run round the top counter-clockwise seen from above.
  mesh.triangles.erase(std::remove_if(mesh.triangles.begin(), mesh.triangles.end(),
                                      [](const auto& t) { return t[0] >= 4 && t[1] >= 4 && t[2] >= 4; }),
                       mesh.triangles.end());
  mesh.vertices.push_back({size * alongX, size * alongY + inset, size + lift});
  mesh.triangles.insert(mesh.triangles.end(), {{4, 5, 8}, {5, 7, 8}, {7, 6, 8}, {6, 4, 8}});
  return mesh;
}

// A box of side `size` whose top face is cut around two points `inset` inside its front edge, at
// three and six tenths of it: two needles along that edge sharing a corner, which one round of
// changes cannot both take.
TriangleMesh boxWithTwoNeedles(double size, double inset) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {size, size, size});
  mesh.triangles.erase(std::remove_if(mesh.triangles.begin(), mesh.triangles.end(),
                                      [](const auto& t) { return t[0] >= 4 && t[1] >= 4 && t[2] >= 4; }),
                       mesh.triangles.end());
  mesh.vertices.push_back({size * 0.3, inset, size});
  mesh.vertices.push_back({size * 0.6, inset, size});
  mesh.triangles.insert(mesh.triangles.end(), {{4, 5, 9}, {4, 9, 8}, {4, 8, 6}, {8, 9, 6}, {9, 7, 6}, {9, 5, 7}});
  return mesh;
}

TEST(NeedleCollapseTests, NeedlesGoAndTheSolidStaysWhereItWas) {
  const struct {
    std::string name;
    TriangleMesh mesh;
    std::size_t triangles;  // after the change
  } cases[] = {
      // The top point lies 1e-7 inside the middle of the front edge: the front face's triangle
      // beyond that edge is split by it.
      {"flat corner next to a long side", boxWithTopPoint(10, 0.5, 0, 1e-7), 14},
      // The top point lies 1e-7 from a corner: it is collapsed onto the corner.
      {"short side", boxWithTopPoint(10, 0, 0, 2e-7), 12},
      {"short side far from the origin", boxWithTopPoint(1000, 0, 0, 5e-6), 12},
      // Within the top face, the point goes onto a corner of it: nothing moves.
      {"flat corner on a tiny box", boxWithTopPoint(0.01, 0.5, 0, 9e-6), 12},
      {"two needles sharing a corner", boxWithTwoNeedles(10, 1e-7), 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(isClosedManifold(c.mesh));
    ASSERT_LT(lowestHeight(c.mesh), NeedleCollapse::lowestHeight);
    TriangleMesh mesh = c.mesh;
    EXPECT_GT(NeedleCollapse::run(mesh), 0u);
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_EQ(genusOf(mesh), 0);
    EXPECT_EQ(mesh.triangles.size(), c.triangles);
    EXPECT_GE(lowestHeight(mesh), NeedleCollapse::lowestHeight);
    const double volume = volumeOf(c.mesh);
    EXPECT_NEAR(volumeOf(mesh), volume, volume * 1e-6);
    const std::array<double, 6> before = boundingBoxOf(c.mesh);
    const std::array<double, 6> after = boundingBoxOf(mesh);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(after[i], before[i], 1e-5) << i;
  }
}

TEST(NeedleCollapseTests, WellShapedMeshesAndCostlyChangesAreLeftAlone) {
  const struct {
    std::string name;
    TriangleMesh mesh;
  } cases[] = {
      {"no needle", boxWithTopPoint(10, 0.5, 0.5, 0)},
      // On a box 0.01 mm wide with its top point raised, any change would move more than a
      // millionth of its volume.
      {"change larger than the volume allows", boxWithTopPoint(0.01, 0.5, 0, 9e-6, 1e-5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMesh mesh = c.mesh;
    EXPECT_EQ(NeedleCollapse::run(mesh), 0u);
    EXPECT_EQ(mesh.triangles, c.mesh.triangles);
    EXPECT_EQ(mesh.vertices, c.mesh.vertices);
  }
}

TEST(NeedleCollapseTests, MalformedMeshesAreLeftAlone) {
  TriangleMesh outOfRange = boxWithTopPoint(10, 0.5, 0, 1e-7);
  outOfRange.triangles.front()[0] = 99;
  TriangleMesh repeated = boxWithTopPoint(10, 0.5, 0, 1e-7);
  repeated.triangles.front() = {1, 1, 2};
  for (TriangleMesh* mesh : {&outOfRange, &repeated}) {
    const TriangleMesh before = *mesh;
    EXPECT_EQ(NeedleCollapse::run(*mesh), 0u);
    EXPECT_EQ(mesh->triangles, before.triangles);
  }
  TriangleMesh empty;
  EXPECT_EQ(NeedleCollapse::run(empty), 0u);
}

}  // namespace needleCollapseTests
}  // namespace zelto::meshlib
