#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshWelding.hpp"
#include "ZeltoGeometry/Support/SmallMeshes.hpp"

namespace zelto {
namespace meshWeldingTests {

using testing::cube;
using testing::tetrahedron;

// The unit tetrahedron with its edge from (0, 0, 0) to (1, 0, 0) split at x = 0.5 on one side
// only: a flat sliver (0, 0, 0)–(0.5, 0, 0)–(1, 0, 0) closes the surface.
Mesh tetrahedronWithSliver() {
  Mesh mesh = tetrahedron();
  mesh.vertices.push_back({0.5f, 0, 0});
  // The face (0, 2, 1) becomes (0, 2, 4) and (4, 2, 1); the sliver takes the other side.
  mesh.triangles[0] = {0, 2, 4};
  mesh.triangles.push_back({4, 2, 1});
  mesh.triangles.push_back({0, 4, 1});
  return mesh;
}

// Volumes of closed meshes in single precision, summed in double: exact to far below 1e-9.
constexpr double volumeTolerance = 1e-9;

TEST(MeshWelding, EqualPositionsBecomeOneVertex) {
  Mesh split = cube(0, 0, 0, 2);
  split.vertices.push_back(split.vertices[7]);
  split.vertices.push_back({-0.0f, 0, 0});
  split.triangles[3][1] = 8;  // (5, 7, 6) takes the copy of vertex 7
  split.triangles[0][0] = 9;  // (0, 2, 1) takes -0 for +0
  const std::vector<std::uint32_t> welded = weldedVertexIndices(split.vertices);
  EXPECT_EQ(welded[8], 7u);
  EXPECT_EQ(welded[9], 0u);
  EXPECT_EQ(welded[3], 3u);

  const Mesh result = weldedMesh(split);
  EXPECT_EQ(result.vertices.size(), 8u);
  EXPECT_TRUE(result.isClosedManifold());
  EXPECT_NEAR(result.signedVolume().value, 8.0, volumeTolerance);
}

TEST(MeshWelding, FlatSliversAndFinsLeaveAClosedSurface) {
  Mesh fin = tetrahedron();  // a face and its mirror added on top of the face itself
  fin.triangles.push_back(fin.triangles[1]);
  fin.triangles.push_back({fin.triangles[1][0], fin.triangles[1][2], fin.triangles[1][1]});
  Mesh collapsed = tetrahedron();  // a triangle that loses a corner once positions are merged
  collapsed.vertices.push_back(collapsed.vertices[3]);
  collapsed.triangles.push_back({3, 4, 1});

  for (const Mesh& mesh : {tetrahedronWithSliver(), fin, collapsed}) {
    ASSERT_TRUE(mesh.hasZeroAreaTriangle() || !mesh.isClosedManifold());
    const Mesh result = weldedMesh(mesh);
    EXPECT_FALSE(result.hasZeroAreaTriangle());
    EXPECT_TRUE(result.isClosedManifold());
    EXPECT_NEAR(result.signedVolume().value, 1.0 / 6.0, volumeTolerance);
  }
}

TEST(MeshWelding, AMeshWithoutFaultsKeepsItsTriangles) {
  const Mesh mesh = cube(-1, 2, 0.5f, 3);
  EXPECT_EQ(weldedMesh(mesh), mesh);
}

}  // namespace meshWeldingTests
}  // namespace zelto
