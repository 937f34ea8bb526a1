// The welded double-precision mesh the projection works on.

#include <gtest/gtest.h>

#include <cmath>

#include "ZeltoExport/Drawings/ProjectionMesh.hpp"

namespace zelto {
namespace projectionMeshTests {

TEST(ProjectionMeshTests, WeldsEqualVerticesInOrderAndDropsDegenerateOrForeignTriangles) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-0.0f, 0, 0}, {0, 0, 1}};
  mesh.triangles = {
      {0, 1, 2},  // kept
      {3, 2, 5},  // kept, vertex 3 welded to 1
      {0, 4, 5},  // 4 is -0 = 0: welded to 0, a corner twice
      {0, 1, 6},  // names a vertex the mesh does not have
      {2, 3, 4},  // kept
  };
  const ProjectionMesh welded(mesh);
  EXPECT_EQ(welded.positions, (std::vector<SpacePoint>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(welded.triangles, (std::vector<std::array<std::int64_t, 3>>{{0, 1, 2}, {1, 2, 3}, {2, 1, 0}}));
}

TEST(ProjectionMeshTests, NaNVerticesStayApart) {
  Mesh mesh;
  mesh.vertices = {{NAN, 0, 0}, {NAN, 0, 0}, {0, 1, 0}};
  mesh.triangles = {{0, 1, 2}};
  const ProjectionMesh welded(mesh);
  EXPECT_EQ(welded.positions.size(), 3u);
  EXPECT_EQ(welded.triangles.size(), 1u);
}

}  // namespace projectionMeshTests
}  // namespace zelto
