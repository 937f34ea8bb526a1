#include <gtest/gtest.h>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

TEST(SolidObject, KeepsItsMeshAndStatus) {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  zb_solid* solid = newSolid(mesh, 2);
  const SolidResult& result = resultOf(*solid);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.mesh.triangles.size(), 4u);
  zb_solid copy{solid->node};
  EXPECT_EQ(&resultOf(copy), &result);
  delete solid;
}

}  // namespace zelto::meshlib
