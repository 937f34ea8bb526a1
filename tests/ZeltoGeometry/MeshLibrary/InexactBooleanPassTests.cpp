#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace inexactBooleanPassTests {

using namespace testing;

// A unit cube whose top front edge runs through two vertices rounded to one point (8 and 9): the
// edge between them has no length and its two faces none either, as when rounding brings
// together the ends of an edge shorter than a rounding step.
TriangleMesh cubeWithCollapsedEdge() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},   {0, 0, 1},
                   {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0.5, 0, 1}, {0.5, 0, 1}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 8, 6}, {8, 9, 6}, {9, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 9},
                    {0, 9, 8}, {0, 8, 4}, {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  return mesh;
}

// A unit cube whose top face has a vertex (8) rounded a fraction of an ulp across the face's
// diagonal: the thin face over the diagonal turns over and lies folded on its neighbour.
TriangleMesh cubeWithFoldedSliver() {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                   {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                   {1, 1, 1}, {0, 1, 1}, {0.5, std::nextafter(0.5, 0.0), 1}};
  mesh.triangles = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 8}, {4, 8, 7}, {8, 6, 7}, {0, 1, 5},
                    {0, 5, 4}, {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
  return mesh;
}

TEST(RoundSoundly, MendsFacesThatRoundingCollapsedOrFolded) {
  struct Case {
    const char* name;
    TriangleMesh mesh;
    std::vector<std::uint32_t> rounded;
    ResultVertices vertices;
    std::size_t corners;
  };
  // Lean results also lose the vertex left on a straight edge or inside a flat face; full ones
  // keep it.
  const std::vector<Case> cases{
      {"edge of no length, lean", cubeWithCollapsedEdge(), {8, 9}, ResultVertices::lean, 8},
      {"edge of no length, all vertices", cubeWithCollapsedEdge(), {8, 9}, ResultVertices::all, 9},
      {"folded sliver, lean", cubeWithFoldedSliver(), {8}, ResultVertices::lean, 8},
      {"folded sliver, all vertices", cubeWithFoldedSliver(), {8}, ResultVertices::all, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMesh mesh = c.mesh;
    ASSERT_TRUE(InexactBooleanPass::roundSoundly(mesh, c.rounded, c.vertices));
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_NEAR(signedVolume(mesh), 1.0, 1e-12);
    EXPECT_EQ(mesh.vertices.size(), c.corners);
    EXPECT_EQ(mesh.triangles.size(), 2 * c.corners - 4);
    EXPECT_TRUE(InexactBooleanPass::isFreeOfCrossings(mesh));
  }
  EXPECT_FALSE(InexactBooleanPass::isFreeOfCrossings(cubeWithFoldedSliver()));
}

// Two cubes meeting at a corner, each with a vertex of its own there: no edge joins the two, so
// no collapse can part them, and the result is left as it was for the exact coordinates to keep.
TEST(RoundSoundly, LeavesVerticesAtOnePlaceThatNoEdgeJoins) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {1, 1, 1});
  const TriangleMesh other = boxMesh({1, 1, 1}, {2, 2, 2});
  const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), other.vertices.begin(), other.vertices.end());
  for (const auto& t : other.triangles) mesh.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  std::vector<std::uint32_t> corners;
  for (std::uint32_t i = 0; i < mesh.vertices.size(); ++i) {
    if (mesh.vertices[i] == Point{1, 1, 1}) corners.push_back(i);
  }
  ASSERT_EQ(corners.size(), 2U);
  const TriangleMesh before = mesh;
  EXPECT_FALSE(InexactBooleanPass::roundSoundly(mesh, corners, ResultVertices::lean));
  EXPECT_EQ(mesh.vertices, before.vertices);
  EXPECT_EQ(mesh.triangles, before.triangles);
}

}  // namespace inexactBooleanPassTests
}  // namespace zelto::meshlib
