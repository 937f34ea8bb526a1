#include "ZeltoPrintCheck/RayCaster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/Support/CastCase.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"

namespace zelto {
namespace rayCasterTests {

// `count` unit right triangles in the plane z = height, side by side along x.
Mesh rowOfTriangles(std::uint32_t count, float height = 0) {
  Mesh mesh;
  for (std::uint32_t t = 0; t < count; ++t) {
    const float x = static_cast<float>(t) * 2;
    mesh.vertices.push_back({x, 0, height});
    mesh.vertices.push_back({x + 1, 0, height});
    mesh.vertices.push_back({x, 1, height});
    mesh.triangles.push_back({3 * t, 3 * t + 1, 3 * t + 2});
  }
  return mesh;
}

TEST(RayCasterTests, SmallMeshesMakeOneLeafOrOneSplit) {
  EXPECT_TRUE(RayCaster(MeshTopology(Mesh())).nodes().empty());
  EXPECT_EQ(RayCaster(MeshTopology(Mesh())).cast({0, 0, 1}, {0, 0, -1}, 10, -1), std::nullopt);

  const RayCaster four{MeshTopology(rowOfTriangles(4))};
  ASSERT_EQ(four.nodes().size(), 1u);
  EXPECT_EQ(four.nodes()[0].right, -1);
  EXPECT_EQ(four.nodes()[0].start, 0);
  EXPECT_EQ(four.nodes()[0].count, 4);

  const RayCaster five{MeshTopology(rowOfTriangles(5))};
  ASSERT_EQ(five.nodes().size(), 3u);
  const RayCaster::Node& root = five.nodes()[0];
  EXPECT_EQ(root.count, 0);
  EXPECT_EQ(five.nodes()[1].count, 2);
  EXPECT_EQ(five.nodes()[1].start, 0);
  EXPECT_EQ(five.nodes()[1].right, -1);
  ASSERT_EQ(root.right, 2);
  EXPECT_EQ(five.nodes()[2].count, 3);
  EXPECT_EQ(five.nodes()[2].start, 2);
  // The row runs along x, so the split sorts by x: the two leftmost triangles go left.
  EXPECT_EQ(five.order(), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  // Boxes hold the corners, not only the centres.
  EXPECT_EQ(root.lower, (Vector3{0, 0, 0}));
  EXPECT_EQ(root.upper, (Vector3{9, 1, 0}));
}

TEST(RayCasterTests, RaysFindTheNearestTriangleInFrontOfThem) {
  // Two layers of five triangles, at z = 0 and z = -1.5.
  Mesh layers = testing::joined({rowOfTriangles(5, 0), rowOfTriangles(5, -1.5F)});
  const RayCaster caster{MeshTopology(layers)};
  const testing::CastCase cases[] = {
      {"straight down", {4.25, 0.25, 2}, {0, 0, -1}, 10, -1, 2.0},
      {"nearer layer first, from below", {4.25, 0.25, -3}, {0, 0, 1}, 10, -1, 1.5},
      {"starting on a triangle ignores it", {4.25, 0.25, 0}, {0, 0, -1}, 10, -1, 1.5},
      {"skipping the first hit", {4.25, 0.25, 2}, {0, 0, -1}, 10, 2, 3.5},
      {"between two triangles", {3, 0.25, 2}, {0, 0, -1}, 10, -1, std::nullopt},
      {"at exactly the limit", {4.25, 0.25, 2}, {0, 0, -1}, 2.0, -1, std::nullopt},
      {"just within the limit", {4.25, 0.25, 2}, {0, 0, -1}, std::nextafter(2.0, 3.0), -1, 2.0},
      {"pointing away", {4.25, 0.25, 2}, {0, 0, 1}, 10, -1, std::nullopt},
      {"slanted", {4.25, 0.25, 1}, {0, 0.6, -0.8}, 10, -1, std::nullopt},
      {"slanted hit", {4.25, -0.35, 0.8}, {0, 0.6, -0.8}, 10, -1, 1.0},
      {"through a corner", {4, 0, 1}, {0, 0, -1}, 10, -1, 1.0},
      {"along the plane never hits", {-1, 0.25, 0}, {1, 0, 0}, 100, -1, std::nullopt},
  };
  for (const testing::CastCase& c : cases) {
    testing::expectDistance(caster.cast(c.origin, c.direction, c.maxDistance, c.skipping), c);
  }
}

TEST(RayCasterTests, ASharedEdgeIsHit) {
  // A square of two triangles; the ray goes through their common diagonal.
  Mesh square;
  square.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  square.triangles = {{0, 1, 2}, {0, 2, 3}};
  const RayCaster caster{MeshTopology(square)};
  for (const std::int64_t skipping : {-1, 0, 1}) {
    const std::optional<double> hit = caster.cast({1, 1, 3}, {0, 0, -1}, 10, skipping);
    ASSERT_TRUE(hit.has_value()) << skipping;
    EXPECT_NEAR(*hit, 3.0, 1e-12);
  }
}

TEST(RayCasterTests, NaNCoordinatesAndBadIndicesNeverHit) {
  Mesh mesh = rowOfTriangles(6);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  mesh.vertices[3] = {nan, 0, 0};
  mesh.triangles[2][1] = 1000;
  const RayCaster caster{MeshTopology(mesh)};
  EXPECT_EQ(caster.cast({2.25, 0.25, 1}, {0, 0, -1}, 10, -1), std::nullopt);  // triangle 1 has a NaN corner
  EXPECT_EQ(caster.cast({4.25, 0.25, 1}, {0, 0, -1}, 10, -1), std::nullopt);  // triangle 2 is out of range
  EXPECT_NEAR(caster.cast({6.25, 0.25, 1}, {0, 0, -1}, 10, -1).value_or(-1), 1.0, 1e-12);
  EXPECT_EQ(caster.cast({6.25, 0.25, nan}, {0, 0, -1}, 10, -1), std::nullopt);
}

// The tree as a plain build gives it: every range sorted by centre with a stable sort, split at
// its middle.
struct ReferenceTree {
  std::vector<RayCaster::Node> nodes;
  std::vector<std::int64_t> order;
  const MeshTopology& topology;

  std::int64_t build(std::int64_t start, std::int64_t count) {
    const double infinity = std::numeric_limits<double>::infinity();
    RayCaster::Node node{{infinity, infinity, infinity}, {-infinity, -infinity, -infinity}, start, count, -1};
    for (std::int64_t i = start; i < start + count; ++i) {
      for (const std::int64_t corner : topology.triangles()[static_cast<std::size_t>(order[i])]) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
          const double value = topology.positions()[static_cast<std::size_t>(corner)][axis];
          node.lower[axis] = std::fmin(node.lower[axis], value);
          node.upper[axis] = std::fmax(node.upper[axis], value);
        }
      }
    }
    const auto index = static_cast<std::int64_t>(nodes.size());
    nodes.push_back(node);
    if (count < 5) {
      return index;
    }
    const Vector3 extent = difference(node.upper, node.lower);
    const std::size_t axis = extent[0] > extent[1] ? (extent[0] > extent[2] ? 0 : 2) : (extent[1] > extent[2] ? 1 : 2);
    std::stable_sort(order.begin() + start, order.begin() + start + count, [&](std::int64_t a, std::int64_t b) {
      return topology.centroids()[static_cast<std::size_t>(a)][axis] <
             topology.centroids()[static_cast<std::size_t>(b)][axis];
    });
    build(start, count / 2);
    const std::int64_t right = build(start + count / 2, count - count / 2);
    nodes[static_cast<std::size_t>(index)].count = 0;
    nodes[static_cast<std::size_t>(index)].right = right;
    return index;
  }
};

TEST(RayCasterTests, TheTreeIsTheOneAStableSortBuildGives) {
  // A grid of cubes: centres tie on every axis, so the tie-breaking of each level decides the halves.
  std::vector<Mesh> cubes;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 5; ++j) {
      for (int k = 0; k < 3; ++k) {
        const auto x = static_cast<float>(((i * 5 + j) % 7) * 2);
        cubes.push_back(testing::boxMesh({x, static_cast<float>(j), static_cast<float>(k)},
                                         {x + 1, static_cast<float>(j) + 1, static_cast<float>(k) + 2}));
      }
    }
  }
  Mesh mesh;
  for (const Mesh& cube : cubes) {
    mesh = testing::joined({mesh, cube});
  }
  const MeshTopology topology(mesh);
  ReferenceTree reference{{}, {}, topology};
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    reference.order.push_back(t);
  }
  reference.build(0, topology.triangleCount());

  const RayCaster caster(topology);
  ASSERT_EQ(caster.nodes().size(), reference.nodes.size());
  for (std::size_t n = 0; n < reference.nodes.size(); ++n) {
    EXPECT_EQ(caster.nodes()[n].start, reference.nodes[n].start) << n;
    EXPECT_EQ(caster.nodes()[n].count, reference.nodes[n].count) << n;
    EXPECT_EQ(caster.nodes()[n].right, reference.nodes[n].right) << n;
    EXPECT_EQ(caster.nodes()[n].lower, reference.nodes[n].lower) << n;
    EXPECT_EQ(caster.nodes()[n].upper, reference.nodes[n].upper) << n;
  }
  EXPECT_EQ(caster.order(), reference.order);
}

// A ray that runs exactly in the plane of a box face, along an axis it does not move on, still meets
// the triangles on that face's edge: whether a box happens to end there must not decide the hit.
TEST(RayCasterTests, ARayAlongABoxFaceHitsTheEdgeItMeets) {
  // A wall in the plane x = 0 over y in [0, 2], z in [0, 5]: two triangles, one leaf whose box ends
  // exactly where the rays run.
  Mesh wall;
  wall.vertices = {{0, 0, 0}, {0, 2, 0}, {0, 2, 5}, {0, 0, 5}};
  wall.triangles = {{0, 1, 2}, {0, 2, 3}};
  const RayCaster caster{MeshTopology(wall)};
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
  };
  const Case cases[] = {
      {"along the top edge", {3, 1, 5}, {-1, 0, 0}},  {"along the bottom edge", {3, 1, 0}, {-1, 0, 0}},
      {"along the far side", {3, 2, 2}, {-1, 0, 0}},  {"along the near side", {3, 0, 2}, {-1, 0, 0}},
      {"into the top corner", {3, 2, 5}, {-1, 0, 0}}, {"sinking by less than 1e-12 per mm", {3, 1, 5}, {-1, 0, -1e-13}},
  };
  for (const Case& c : cases) {
    const std::optional<double> hit = caster.cast(c.origin, c.direction, 10, -1);
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_NEAR(*hit, 3.0, 1e-12) << c.name;
  }
  EXPECT_EQ(caster.cast({3, 1, 5.0001}, {-1, 0, 0}, 10, -1), std::nullopt) << "just above the wall";
}

// Which triangles share a box depends on their order in the mesh; the distances must not. Boxes of
// a grid of blocks and long slivers tie and touch everywhere, and the rays run along their faces.
TEST(RayCasterTests, DistancesDoNotDependOnTheOrderOfTheTriangles) {
  std::vector<Mesh> parts;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      const auto x = static_cast<float>(i) * 1.5F;
      const auto y = static_cast<float>(j) * 1.25F;
      parts.push_back(testing::boxMesh({x, y, 0}, {x + 1, y + 1, static_cast<float>(1 + (i + j) % 3)}));
    }
  }
  Mesh sliver;
  sliver.vertices = {{-1, 0.5F, 0.5F}, {7, 0.5F, 0.5F}, {-1, 0.75F, 2.5F}};
  sliver.triangles = {{0, 1, 2}};
  parts.push_back(sliver);
  Mesh mesh;
  for (const Mesh& part : parts) {
    mesh = testing::joined({mesh, part});
  }
  // The same triangles reversed, then rotated by a third: other centres meet in other boxes.
  Mesh reversed = mesh;
  std::reverse(reversed.triangles.begin(), reversed.triangles.end());
  Mesh rotated = mesh;
  std::rotate(rotated.triangles.begin(), rotated.triangles.begin() + rotated.triangles.size() / 3,
              rotated.triangles.end());

  const MeshTopology topology(mesh);
  const RayCaster casters[] = {RayCaster(topology), RayCaster(MeshTopology(reversed)),
                               RayCaster(MeshTopology(rotated))};
  const std::vector<Vector3> axes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::size_t hits = 0;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const Vector3& center = topology.centroids()[static_cast<std::size_t>(t)];
    // Corners lie on box faces and edges; centres lie inside faces.
    const Vector3 corner =
        topology.positions()[static_cast<std::size_t>(topology.triangles()[static_cast<std::size_t>(t)][0])];
    for (const Vector3& origin : {center, corner}) {
      for (const Vector3& direction : axes) {
        const std::optional<double> expected = casters[0].cast(origin, direction, 30, -1);
        hits += expected.has_value() ? 1 : 0;
        for (const RayCaster& other : {std::cref(casters[1]), std::cref(casters[2])}) {
          const std::optional<double> found = other.cast(origin, direction, 30, -1);
          ASSERT_EQ(found.has_value(), expected.has_value()) << t;
          if (found) {
            // Each triangle is tested with the same arithmetic whatever its place: same double.
            EXPECT_EQ(*found, *expected) << t;
          }
        }
      }
    }
  }
  EXPECT_GT(hits, topology.triangleCount());  // the rays do meet the blocks
}

// The tree only prunes: a cast gives the nearest hit among all triangles, each tested on its own (a
// caster of one triangle tests it without any box). Enough triangles of mixed sizes that branches
// hold both leaves and branches, with rays into and out of the solid, short and long.
TEST(RayCasterTests, ACastFindsTheNearestOfAllTriangles) {
  const Mesh ball = testing::latitudeSphere(8, 12, 16);
  Mesh sliver;
  sliver.vertices = {{-12, -0.5F, 0.25F}, {12, -0.5F, 0.25F}, {-12, 0.5F, 0.75F}};
  sliver.triangles = {{0, 1, 2}};
  const Mesh mesh = testing::joined({ball, testing::boxMesh({-3, -3, -3}, {-1, 3, 3}),
                                     testing::boxMesh({1, -2, -6}, {2, 2, 6}), sliver, rowOfTriangles(9, 9.5F)});
  const MeshTopology topology(mesh);
  const RayCaster caster(topology);
  std::vector<RayCaster> alone;
  for (const auto& triangle : mesh.triangles) {
    Mesh one;
    one.vertices = {mesh.vertices[triangle[0]], mesh.vertices[triangle[1]], mesh.vertices[triangle[2]]};
    one.triangles = {{0, 1, 2}};
    alone.emplace_back(MeshTopology(one));
  }
  const auto nearest = [&](const Vector3& origin, const Vector3& direction, double reach, std::int64_t skipping) {
    std::optional<double> best;
    for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
      const std::optional<double> hit =
          t == skipping ? std::nullopt : alone[static_cast<std::size_t>(t)].cast(origin, direction, reach, -1);
      if (hit && (!best || *hit < *best)) {
        best = hit;
      }
    }
    return best;
  };
  std::size_t hits = 0;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const Vector3& center = topology.centroids()[static_cast<std::size_t>(t)];
    const Vector3& normal = topology.normals()[static_cast<std::size_t>(t)];
    for (const Vector3& direction : {scaled(normal, -1.0), normal, Vector3{0.48, -0.6, -0.64}}) {
      for (const double reach : {1.5, 40.0}) {
        const std::optional<double> expected = nearest(center, direction, reach, t);
        const std::optional<double> found = caster.cast(center, direction, reach, t);
        ASSERT_EQ(found.has_value(), expected.has_value()) << t << " reach " << reach;
        if (found) {
          ++hits;
          EXPECT_EQ(*found, *expected) << t;  // the same test on the same doubles
        }
      }
    }
  }
  EXPECT_GT(hits, static_cast<std::size_t>(topology.triangleCount()));  // most rays do meet something
}

// Triangles many times longer than most are boxed piece by piece. A ray meets such a sliver
// anywhere along it, on its edges, at its ends and where one piece gives way to the next, at the
// distance that the triangle alone gives: tilted, diagonal and upright slivers beside a ball of
// small triangles, each far enough from the others that only it lies within reach.
TEST(RayCasterTests, ARayMeetsALongTriangleAllAlongIt) {
  Mesh slivers;
  slivers.vertices = {{-12, 20, 0.25F},    {12, 20, 0.25F}, {-12, 21, 0.75F}, {-10, -10, -9}, {10, 10, -9},
                      {-9.5F, -10.5F, -8}, {11, -1, -12},   {11, 1, -12},     {11, 0, 12}};
  slivers.triangles = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  const Mesh mesh = testing::joined({testing::latitudeSphere(4, 12, 16), slivers});
  const MeshTopology topology(mesh);
  const RayCaster caster(topology);
  const std::vector<Vector3> directions = {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0.48, -0.6, -0.64}, {-0.6, 0, 0.8}};
  std::size_t hits = 0;
  for (std::int64_t t = topology.triangleCount() - 3; t < topology.triangleCount(); ++t) {
    const auto& corners = mesh.triangles[static_cast<std::size_t>(t)];
    Mesh one;
    one.vertices = {mesh.vertices[corners[0]], mesh.vertices[corners[1]], mesh.vertices[corners[2]]};
    one.triangles = {{0, 1, 2}};
    const RayCaster alone{MeshTopology(one)};
    const auto corner = [&one](std::size_t k) {
      return Vector3{one.vertices[k][0], one.vertices[k][1], one.vertices[k][2]};
    };
    const Vector3 a = corner(0);
    const Vector3 ab = difference(corner(1), a);
    const Vector3 ac = difference(corner(2), a);
    for (int step = 0; step <= 96; ++step) {
      const double along = step / 96.0;
      // On the long edge, halfway across, and on the edge opposite the first corner.
      for (const double across : {0.0, 0.5, 1.0}) {
        const Vector3 point = sum(sum(a, scaled(ab, along)), scaled(ac, across * (1 - along)));
        for (const Vector3& direction : directions) {
          const Vector3 origin = difference(point, scaled(direction, 2.0));
          const std::optional<double> expected = alone.cast(origin, direction, 4, -1);
          const std::optional<double> found = caster.cast(origin, direction, 4, -1);
          ASSERT_EQ(found.has_value(), expected.has_value()) << t << " step " << step << " across " << across;
          if (found) {
            ++hits;
            EXPECT_EQ(*found, *expected) << t;  // the same test on the same doubles
          }
        }
      }
    }
  }
  EXPECT_GT(hits, 3u * 97u * 3u * 2u);  // most directions cross each sliver's plane
}
}  // namespace rayCasterTests
}  // namespace zelto
