#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ZeltoApp/Core/BulkArray.hpp"
#include "ZeltoApp/Core/RenderMesh.hpp"
#include "ZeltoApp/Core/SceneMapping.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto::renderMeshTests {

using Vec3 = std::array<float, 3>;

void expectNear(const Vec3& actual, const Vec3& expected) {
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-7f) << "axis " << axis;
}

TEST(RenderMeshTests, ATriangleIsMappedToSceneMetresWithItsFaceNormal) {
  const Mesh mesh{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}}};
  const RenderMesh render(mesh);
  ASSERT_EQ(render.positions.size(), 3u);
  expectNear(render.positions[0], {0, 0, 0});
  expectNear(render.positions[1], {0.01f, 0, 0});
  expectNear(render.positions[2], {0, 0, -0.01f});
  ASSERT_EQ(render.normals.size(), 3u);
  for (const Vec3& normal : render.normals) expectNear(normal, {0, 1, 0});
  EXPECT_EQ(render.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(RenderMeshTests, ADegenerateTriangleFacesUp) {
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {
      {"three equal vertices", {{{3, 4, 5}}, {{0, 0, 0}}}},
      {"corners on one line", {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}}},
      {"a NaN corner", {{{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}, {{0, 1, 2}}}},
  };
  for (const auto& row : cases) {
    const RenderMesh render(row.mesh);
    ASSERT_EQ(render.normals.size(), 3u) << row.name;
    for (const Vec3& normal : render.normals) EXPECT_EQ(normal, (Vec3{0, 1, 0})) << row.name;
  }
}

TEST(RenderMeshTests, AMeshThatCannotBeDrawnSafelyGivesTheEmptyMesh) {
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {
      {"no triangles", {{{0, 0, 0}, {1, 0, 0}}, {}}},
      {"an index equal to the vertex count", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 3}}}},
      {"the largest index", {{{0, 0, 0}}, {{0, 0, std::numeric_limits<std::uint32_t>::max()}}}},
  };
  for (const auto& row : cases) {
    const RenderMesh render(row.mesh);
    EXPECT_TRUE(render.isEmpty()) << row.name;
    EXPECT_EQ(render, RenderMesh::empty()) << row.name;
  }
}

// A closed box keeps its facets: every triangle owns three vertices, the normals point out of the
// box and the scene bounds are the model's in metres with the axes turned.
TEST(RenderMeshTests, ABoxKeepsItsTrianglesWindingAndBounds) {
  const Mesh mesh = Solid::box(20, 30, 10).translated(0, 0, 5).toMesh();
  const RenderMesh render(mesh);
  ASSERT_EQ(render.positions.size(), mesh.triangles.size() * 3);
  ASSERT_EQ(render.normals.size(), render.positions.size());
  ASSERT_EQ(render.indices.size(), render.positions.size());
  Vec3 low{1e9f, 1e9f, 1e9f};
  Vec3 high{-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < render.positions.size(); ++i) {
    EXPECT_EQ(render.indices[i], i);
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], render.positions[i][axis]);
      high[axis] = std::max(high[axis], render.positions[i][axis]);
    }
  }
  // The centre of the box in scene space: every outward normal points away from it.
  const Vec3 centre{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  for (std::size_t t = 0; t < render.positions.size(); t += 3) {
    const Vec3& n = render.normals[t];
    EXPECT_EQ(render.normals[t + 1], n);
    EXPECT_EQ(render.normals[t + 2], n);
    EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0f, 1e-6f);
    const Vec3& p = render.positions[t];
    EXPECT_GT(n[0] * (p[0] - centre[0]) + n[1] * (p[1] - centre[1]) + n[2] * (p[2] - centre[2]), 0.0f);
  }
  const auto box = mesh.boundingBox();
  ASSERT_TRUE(box.has_value());
  const auto model = [](Millimeters x, Millimeters y, Millimeters z) {
    return SceneMapping::scenePoint(
        Vec3{static_cast<float>(x.value), static_cast<float>(y.value), static_cast<float>(z.value)});
  };
  // Scene -z is model y, so the scene's low corner takes the model's largest y.
  expectNear(low, model(box->min.x, box->max.y, box->min.z));
  expectNear(high, model(box->max.x, box->min.y, box->max.z));
}

// A part large enough for system-mapped arrays: every triangle's vertices and normal are those of
// the same triangle drawn on its own, and the indices count up from zero.
TEST(RenderMeshTests, ALargeMeshEqualsItsTrianglesDrawnOneByOne) {
  Mesh mesh;
  const std::uint32_t side = 200;
  for (std::uint32_t j = 0; j <= side; ++j)
    for (std::uint32_t i = 0; i <= side; ++i)
      mesh.vertices.push_back({static_cast<float>(i), static_cast<float>(j), std::sin(0.3f * static_cast<float>(i * j))});
  for (std::uint32_t j = 0; j < side; ++j)
    for (std::uint32_t i = 0; i < side; ++i) {
      const std::uint32_t a = j * (side + 1) + i;
      const std::uint32_t c = a + side + 1;
      mesh.triangles.push_back({a, a + 1, c + 1});
      mesh.triangles.push_back({a, c + 1, c});
    }
  mesh.triangles.push_back({0, 0, 0});
  const RenderMesh render(mesh);
  ASSERT_GE(render.positions.size() * sizeof(Vec3), bulkStorage::directBytes);
  ASSERT_EQ(render.positions.size(), 3 * mesh.triangles.size());
  ASSERT_EQ(render.normals.size(), render.positions.size());
  ASSERT_EQ(render.indices.size(), render.positions.size());
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    const RenderMesh alone(Mesh{{mesh.vertices[mesh.triangles[t][0]], mesh.vertices[mesh.triangles[t][1]],
                                 mesh.vertices[mesh.triangles[t][2]]},
                                {{0, 1, 2}}});
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_EQ(render.positions[3 * t + k], alone.positions[k]) << t;
      ASSERT_EQ(render.normals[3 * t + k], alone.normals[k]) << t;
      ASSERT_EQ(render.indices[3 * t + k], 3 * t + k) << t;
    }
  }
  EXPECT_EQ(render.normals.back(), (Vec3{0, 1, 0}));
  EXPECT_EQ(RenderMesh(render), render);
}

TEST(RenderMeshTests, GridPositionsAreTheMultiplesOfTheStepBetweenTheBounds) {
  const std::vector<float> bed = RenderMesh::gridPositions(-110, 110, 10);
  ASSERT_EQ(bed.size(), 23u);
  for (std::size_t i = 0; i < bed.size(); ++i) EXPECT_EQ(bed[i], -110.0f + 10.0f * static_cast<float>(i));
  // Bounds a hair off a multiple of the step still include it.
  EXPECT_EQ(RenderMesh::gridPositions(0.1 * 3 - 0.3 + 1e-12, 0.3 * 100, 0.3).size(), 101u);

  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double lower, upper, step;
  } empties[] = {
      {"no multiple inside", 0.5, 9.5, 10},
      {"inverted bounds", 10, -10, 1},
      {"zero step", 0, 10, 0},
      {"negative step", 0, 10, -1},
      {"infinite bound", -infinity, 10, 1},
      {"NaN bound", 0, nan, 1},
      {"NaN step", 0, 10, nan},
      {"infinite step", 0, 10, infinity},
      {"more than the limit", 0, 1e6, 1},
      {"a tiny step", -1, 1, 1e-300},
      {"huge bounds", -1e300, 1e300, 1},
  };
  for (const auto& row : empties)
    EXPECT_TRUE(RenderMesh::gridPositions(row.lower, row.upper, row.step).empty()) << row.name;
  EXPECT_EQ(RenderMesh::gridPositions(0, 99'999, 1).size(), 100'000u);
}

TEST(RenderMeshTests, GridLinesSitOnTheMultiplesOfThePitch) {
  const RenderMesh grid = RenderMesh::gridLines(10, {-5, -5}, {25, 15}, 1);
  ASSERT_EQ(grid.positions.size(), 20u);
  ASSERT_EQ(grid.indices.size(), 30u);
  // Lines along x at x = 0, 10, 20 (strips across the depth), then along y at y = 0, 10.
  const float xs[] = {0, 10, 20};
  for (int q = 0; q < 3; ++q) {
    expectNear(grid.positions[q * 4], SceneMapping::scenePoint(std::array<float, 2>{xs[q] - 0.5f, -5}));
    expectNear(grid.positions[q * 4 + 2], SceneMapping::scenePoint(std::array<float, 2>{xs[q] + 0.5f, 15}));
  }
  const float ys[] = {0, 10};
  for (int q = 0; q < 2; ++q) {
    expectNear(grid.positions[(3 + q) * 4], SceneMapping::scenePoint(std::array<float, 2>{-5, ys[q] - 0.5f}));
    expectNear(grid.positions[(3 + q) * 4 + 2], SceneMapping::scenePoint(std::array<float, 2>{25, ys[q] + 0.5f}));
  }
  for (const Vec3& p : grid.positions) EXPECT_EQ(p[1], 0.0f);
  for (const Vec3& n : grid.normals) EXPECT_EQ(n, (Vec3{0, 1, 0}));

  EXPECT_EQ(RenderMesh::gridLines(0, {-5, -5}, {25, 15}, 1), RenderMesh::empty());
  EXPECT_EQ(RenderMesh::gridLines(10, {25, -5}, {-5, 15}, 1), RenderMesh::empty());
  EXPECT_EQ(RenderMesh::gridLines(10, {-5, 15}, {25, 15}, 1), RenderMesh::empty());
  EXPECT_EQ(RenderMesh::gridLines(std::nan(""), {-5, -5}, {25, 15}, 1), RenderMesh::empty());
}

TEST(RenderMeshTests, AFrameIsFourBandsInsideTheRectangle) {
  const RenderMesh frame = RenderMesh::frame({0, 0}, {100, 50}, 2);
  ASSERT_EQ(frame.positions.size(), 16u);
  for (const Vec3& p : frame.positions) {
    EXPECT_GE(p[0], 0.0f);
    EXPECT_LE(p[0], 0.1f);
    EXPECT_LE(p[2], 0.0f);
    EXPECT_GE(p[2], -0.05f);
  }
  // The left band lies between the bottom and top bands.
  expectNear(frame.positions[8], SceneMapping::scenePoint(std::array<float, 2>{0, 2}));
  expectNear(frame.positions[10], SceneMapping::scenePoint(std::array<float, 2>{2, 48}));

  EXPECT_EQ(RenderMesh::frame({0, 0}, {100, 50}, 0), RenderMesh::empty());
  EXPECT_EQ(RenderMesh::frame({0, 0}, {0, 50}, 2), RenderMesh::empty());
  EXPECT_EQ(RenderMesh::frame({0, 0}, {100, -1}, 2), RenderMesh::empty());
}

TEST(RenderMeshTests, QuadsAreFannedFromTheirFirstCorner) {
  using Quad = RenderMesh::Quad;
  const RenderMesh two(
      std::vector<Quad>{Quad{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, Quad{{{2, 0}, {3, 0}, {3, 1}, {2, 1}}}});
  EXPECT_EQ(two.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(two.positions.size(), 8u);
  EXPECT_EQ(RenderMesh(std::vector<Quad>{}), RenderMesh::empty());
}

TEST(RenderMeshTests, SceneAndModelPointsMapBothWays) {
  const Vec3 points[] = {{0, 0, 0}, {10, 20, 30}, {-110.5f, 42, -0.25f}, {1e4f, -3e3f, 7}};
  for (const Vec3& model : points) {
    const Vec3 scene = RenderMesh::scenePoint(model);
    EXPECT_NEAR(scene[0], model[0] / 1000, 1e-6f);
    EXPECT_NEAR(scene[1], model[2] / 1000, 1e-6f);
    EXPECT_NEAR(scene[2], -model[1] / 1000, 1e-6f);
    const Vec3 back = SceneMapping::modelPoint(scene);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(back[axis], model[axis], 1e-6f * (1 + std::abs(model[axis])));
  }
}

}  // namespace zelto::renderMeshTests
