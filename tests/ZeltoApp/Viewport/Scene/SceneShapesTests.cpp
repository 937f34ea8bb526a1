#include "ZeltoApp/Viewport/Scene/SceneShapes.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace zelto::sceneShapesTests {

// The render mesh as a kernel mesh, three vertices per triangle; equal coordinates count as one
// vertex for the closedness check.
Mesh asMesh(const RenderMesh& render) {
  Mesh mesh;
  mesh.vertices = render.positions;
  for (std::size_t i = 0; i + 2 < render.indices.size(); i += 3) {
    mesh.triangles.push_back({render.indices[i], render.indices[i + 1], render.indices[i + 2]});
  }
  return mesh;
}

TEST(SceneShapesTests, aBoxIsAClosedSolidOfItsExtents) {
  const Mesh box = asMesh(SceneShapes::box(2, 4, 6));
  EXPECT_TRUE(box.isClosedManifold());
  // Exact: every corner is a half-extent.
  EXPECT_DOUBLE_EQ(box.signedVolume().value, 48);
  const std::optional<BoundingBox> bounds = box.boundingBox();
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->min, (Vector3D{-1, -2, -3}));
  EXPECT_EQ(bounds->max, (Vector3D{1, 2, 3}));
}

TEST(SceneShapesTests, aSphereIsAClosedSolidCloseToTheRoundOne) {
  const RenderMesh render = SceneShapes::sphere(2);
  const Mesh sphere = asMesh(render);
  EXPECT_TRUE(sphere.isClosedManifold());
  EXPECT_FALSE(sphere.hasZeroAreaTriangle());
  // Facets cut inside the round sphere: 12 rings by 24 segments lose a few percent of the volume.
  const double round = 4.0 / 3.0 * std::numbers::pi * 8;
  EXPECT_LT(sphere.signedVolume().value, round);
  EXPECT_GT(sphere.signedVolume().value, 0.95 * round);
  const std::optional<BoundingBox> bounds = sphere.boundingBox();
  ASSERT_TRUE(bounds);
  EXPECT_NEAR(bounds->max.y.value, 2, 1e-6);
  EXPECT_NEAR(bounds->min.y.value, -2, 1e-6);
  EXPECT_NEAR(bounds->max.x.value, 2, 1e-6);
  // Normals face outwards.
  for (std::size_t i = 0; i < render.positions.size(); i += 3) {
    const auto& p = render.positions[i];
    const auto& n = render.normals[i];
    EXPECT_GT(p[0] * n[0] + p[1] * n[1] + p[2] * n[2], 0) << i;
  }
}

}  // namespace zelto::sceneShapesTests
