#include "ZeltoPrintCheck/ShortRayGrid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/RayCaster.hpp"
#include "ZeltoPrintCheck/Support/CastCase.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"

namespace zelto {
namespace shortRayGridTests {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Whether two answers are the same to the bit.
bool same(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

// `count` × `count` squares of side `side` in the plane z = height, each cut into two triangles.
Mesh plate(std::uint32_t count, float side, float height) {
  Mesh mesh;
  for (std::uint32_t j = 0; j <= count; ++j) {
    for (std::uint32_t i = 0; i <= count; ++i) {
      mesh.vertices.push_back({static_cast<float>(i) * side, static_cast<float>(j) * side, height});
    }
  }
  for (std::uint32_t j = 0; j < count; ++j) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t corner = j * (count + 1) + i;
      mesh.triangles.push_back({corner, corner + 1, corner + count + 2});
      mesh.triangles.push_back({corner, corner + count + 2, corner + count + 1});
    }
  }
  return mesh;
}

// A shell of small triangles with a wall 0.5 thick, a floor two plates 0.25 apart and a ball: rays
// from every triangle along its normal both ways and slanted, shorter than the reach, at it and
// beyond it, meet what the tree meets at the same distance to the bit.
TEST(ShortRayGridTests, EveryCastGivesTheTreesAnswer) {
  const Mesh mesh = testing::joined({testing::latitudeSphere(6, 64, 80),
                                     testing::flipped(testing::latitudeSphere(5.5F, 64, 80)), plate(40, 0.3F, -8),
                                     testing::flipped(plate(40, 0.3F, -7.75F)), testing::latitudeSphere(1, 8, 8)});
  const MeshTopology topology(mesh);
  const RayCaster tree(topology);
  const double reach = 1.21;
  const std::optional<ShortRayGrid> grid = ShortRayGrid::make(topology, reach, false);
  ASSERT_TRUE(grid.has_value());
  EXPECT_GE(grid->cellSize(), reach / 2);
  std::size_t hits = 0;
  std::size_t casts = 0;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const Vector3& center = topology.centroids()[static_cast<std::size_t>(t)];
    const Vector3& normal = topology.normals()[static_cast<std::size_t>(t)];
    for (const Vector3& direction : {scaled(normal, -1.0), normal, Vector3{0.48, -0.6, -0.64}, Vector3{0, 0, 1}}) {
      for (const double length : {0.4, reach, 3.0}) {
        const std::optional<double> expected = tree.cast(center, direction, length, t);
        ASSERT_TRUE(same(grid->cast(center, direction, length, t), expected)) << t << " length " << length;
        hits += expected ? 1 : 0;
        ++casts;
      }
    }
  }
  EXPECT_GT(hits, casts / 4);  // the walls, floor and far side are met
}

// Two plates of 0.25 squares 1.5 apart, at z = 0 and z = -1.5.
TEST(ShortRayGridTests, EdgeCasesAreTheCastersOwn) {
  const Mesh mesh = testing::joined({plate(8, 0.25F, 0), plate(8, 0.25F, -1.5F)});
  const MeshTopology topology(mesh);
  const RayCaster tree(topology);
  const std::optional<ShortRayGrid> grid = ShortRayGrid::make(topology, 1.21, false);
  ASSERT_TRUE(grid.has_value());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const testing::CastCase cases[] = {
      {"straight down", {1.1, 1.05, 1}, {0, 0, -1}, 1.21, -1, 1.0},
      {"starting on a triangle ignores it", {1.1, 1.05, 0}, {0, 0, -1}, 1.21, -1, std::nullopt},
      {"the lower plate beyond the reach", {1.1, 1.05, 0}, {0, 0, -1}, 3, -1, 1.5},
      {"a hit at exactly the limit is none", {1.1, 1.05, 1}, {0, 0, -1}, 1.0, -1, std::nullopt},
      {"just within the limit", {1.1, 1.05, 1}, {0, 0, -1}, std::nextafter(1.0, 2.0), -1, 1.0},
      {"a shared edge", {1.0, 1.0, 0.5}, {0, 0, -1}, 1.21, -1, 0.5},
      {"a corner of six triangles", {1.0, 1.0, 0.5}, {0, 0, -1}, 1.21, 72, 0.5},
      {"unbounded, with components of 0 times infinity", {1.1, 1.05, 1}, {0, 0, -1}, infinity, -1, 1.0},
      {"off the plates", {-0.5, 1.05, 1}, {0, 0, -1}, 30, -1, std::nullopt},
      {"from outside the grid in", {-3, 1.05, -0.5}, {1, 0, 0}, 30, -1, std::nullopt},
      {"slanted", {1.1, 1.05, 0.8}, {0.6, 0, -0.8}, 1.21, -1, 1.0},
      {"pointing away", {1.1, 1.05, 1}, {0, 0, 1}, 30, -1, std::nullopt},
      {"a segment reaching past the float range", {1.1, 1.05, 1e35}, {0, 0, -1e35}, 1e4, -1, 1.0},
      {"a limit below the nearest hit taken", {1.1, 1.05, 1e-7}, {0, 0, -1}, 1e-6, -1, std::nullopt},
      {"NaN origin", {nan, 1.05, 1}, {0, 0, -1}, 1.21, -1, std::nullopt},
      {"NaN direction", {1.1, 1.05, 1}, {0, nan, -1}, 1.21, -1, std::nullopt},
      {"NaN limit", {1.1, 1.05, 1}, {0, 0, -1}, nan, -1, std::nullopt},
  };
  for (const testing::CastCase& c : cases) {
    const std::optional<double> found = grid->cast(c.origin, c.direction, c.maxDistance, c.skipping);
    EXPECT_TRUE(same(found, tree.cast(c.origin, c.direction, c.maxDistance, c.skipping))) << c.name;
    testing::expectDistance(found, c);
  }
}

// A triangle with a corner index out of range is never met; one with a NaN or infinite corner is
// tested by every cast, as the tree would, and a NaN corner is never met either.
TEST(ShortRayGridTests, DamagedTrianglesGetTheTreesAnswers) {
  Mesh mesh = plate(8, 0.25F, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  mesh.vertices[10] = {nan, 0.5F, 0};
  mesh.vertices[30] = {std::numeric_limits<float>::infinity(), 0.75F, 0};
  mesh.triangles[40][2] = 100000;
  const MeshTopology topology(mesh);
  const RayCaster tree(topology);
  const std::optional<ShortRayGrid> grid = ShortRayGrid::make(topology, 1.21, false);
  ASSERT_TRUE(grid.has_value());
  std::size_t hits = 0;
  for (float x = -0.3F; x < 2.3F; x += 0.05F) {
    for (float y = -0.3F; y < 2.3F; y += 0.05F) {
      for (const Vector3& direction : {Vector3{0, 0, -1}, Vector3{0.6, 0, -0.8}}) {
        const std::optional<double> expected = tree.cast({x, y, 0.5}, direction, 1.21, -1);
        EXPECT_TRUE(same(grid->cast({x, y, 0.5}, direction, 1.21, -1), expected)) << x << " " << y;
        hits += expected ? 1 : 0;
      }
    }
  }
  EXPECT_GT(hits, 0u);
}

// No grid for what it cannot serve well: no triangles, no finite positive reach, faces far larger
// than the cells, more triangles without finite corners than every cast should test, and, unless
// asked, meshes the tree serves sooner.
TEST(ShortRayGridTests, MeshesTheGridDoesNotSuitGetNone) {
  const MeshTopology small(plate(8, 0.25F, 0));
  EXPECT_TRUE(ShortRayGrid::make(small, 1.21, false).has_value());
  EXPECT_FALSE(ShortRayGrid::make(small, 1.21).has_value());  // 128 triangles: the tree is sooner
  for (const double reach : {0.0, -1.0, infinity, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(ShortRayGrid::make(small, reach, false).has_value()) << reach;
  }
  EXPECT_FALSE(ShortRayGrid::make(MeshTopology(Mesh()), 1.21, false).has_value());
  EXPECT_FALSE(ShortRayGrid::make(MeshTopology(testing::boxMesh(20, 20, 20)), 1.21, false).has_value());
  Mesh unbounded = plate(12, 0.25F, 0);
  for (std::size_t vertex = 0; vertex < 40; ++vertex) {
    unbounded.vertices[vertex][2] = std::numeric_limits<float>::infinity();
  }
  EXPECT_FALSE(ShortRayGrid::make(MeshTopology(unbounded), 1.21, false).has_value());
  // Enough small triangles: a grid, unasked.
  EXPECT_TRUE(ShortRayGrid::make(MeshTopology(plate(200, 0.25F, 0)), 1.21).has_value());
}

}  // namespace shortRayGridTests
}  // namespace zelto
