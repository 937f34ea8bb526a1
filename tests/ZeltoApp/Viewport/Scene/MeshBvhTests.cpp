#include "ZeltoApp/Viewport/Scene/MeshBvh.hpp"

#include <gtest/gtest.h>

#include <random>

#include "ZeltoApp/Support/CubeModel.hpp"
#include "ZeltoApp/Viewport/Scene/SceneShapes.hpp"

namespace zelto::meshBvhTests {

TEST(MeshBvhTests, findsTheNearestFaceFromEitherSide) {
  // A 20 mm cube on the bed: scene x, y in 0…0.02 with y up.
  const RenderMesh mesh(testing::boxMesh({-10, -10, 0}, {10, 10, 20}));
  const MeshBvh bvh(mesh);
  EXPECT_EQ(bvh.triangleCount(), 12u);

  struct Case {
    Vector3f origin;
    Vector3f direction;
    std::optional<Vector3f> position;
    Vector3f normal;
  };
  const std::vector<Case> cases = {
      {{0.002f, 1, 0.003f}, {0, -1, 0}, Vector3f{0.002f, 0.02f, 0.003f}, {0, 1, 0}},  // top face from above
      {{1, 0.01f, 0}, {-1, 0, 0}, Vector3f{0.01f, 0.01f, 0}, {1, 0, 0}},              // +X face
      {{0, 0.01f, 0}, {0, 0, -1}, Vector3f{0, 0.01f, -0.01f}, {0, 0, -1}},            // from inside: back face
      {{0.5f, 1, 0}, {0, -1, 0}, std::nullopt, {}},                                   // beside the part
      {{0, 1, 0}, {0, 1, 0}, std::nullopt, {}},                                       // pointing away
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::optional<MeshHit> hit = bvh.intersect(cases[i].origin, cases[i].direction);
    ASSERT_EQ(hit.has_value(), cases[i].position.has_value()) << i;
    if (hit) {
      EXPECT_LT(hit->position.distance(*cases[i].position), 1e-6f) << i;
      EXPECT_LT(hit->normal.distance(cases[i].normal), 1e-6f) << i;
    }
  }
}

TEST(MeshBvhTests, agreesWithTestingEveryTriangle) {
  const RenderMesh mesh = SceneShapes::sphere(0.05f);
  const MeshBvh bvh(mesh);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-0.08f, 0.08f);
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    const Vector3f origin{coordinate(random), coordinate(random), 0.5f};
    const Vector3f direction{coordinate(random), coordinate(random), -1};
    const std::optional<MeshHit> fast = bvh.intersect(origin, direction);
    const std::optional<MeshHit> each = MeshBvh::intersectEach(mesh, origin, direction);
    ASSERT_EQ(fast.has_value(), each.has_value()) << i;
    if (fast) {
      ++hits;
      EXPECT_FLOAT_EQ(fast->distance, each->distance) << i;
    }
  }
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 500);
}

TEST(MeshBvhTests, anEmptyOrBrokenMeshHasNothingToHit) {
  RenderMesh broken;
  broken.positions = {{0, 0, 0}, {1, 0, 0}};
  broken.normals = {{0, 1, 0}, {0, 1, 0}};
  broken.indices = {0, 1, 7};
  for (const RenderMesh& mesh : {RenderMesh::empty(), broken}) {
    const MeshBvh bvh(mesh);
    EXPECT_EQ(bvh.triangleCount(), 0u);
    EXPECT_FALSE(bvh.intersect({0, 1, 0}, {0, -1, 0}));
  }
}

}  // namespace zelto::meshBvhTests
