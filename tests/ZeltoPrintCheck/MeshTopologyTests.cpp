#include "ZeltoPrintCheck/MeshTopology.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "ZeltoPrintCheck/Support/TestMeshes.hpp"

namespace zelto {
namespace meshTopologyTests {

using Regions = std::vector<std::vector<std::int64_t>>;
using testing::boxMesh;

TEST(MeshTopologyTests, AClosedCubeIsFullyAndSymmetricallyConnected) {
  const MeshTopology topology(boxMesh({-1, -1, -2}, {1, 1, 0}));
  ASSERT_EQ(topology.triangleCount(), 12);
  EXPECT_EQ(topology.minZ(), -2);
  for (std::int64_t t = 0; t < 12; ++t) {
    const auto& corners = topology.triangles()[static_cast<std::size_t>(t)];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int64_t u = topology.neighbors()[static_cast<std::size_t>(t)][k];
      ASSERT_GE(u, 0);
      ASSERT_LT(u, 12);
      // u uses the edge k of t reversed, and lists t across that same edge.
      const auto& other = topology.triangles()[static_cast<std::size_t>(u)];
      bool found = false;
      for (std::size_t j = 0; j < 3; ++j) {
        if (other[j] == corners[(k + 1) % 3] && other[(j + 1) % 3] == corners[k]) {
          EXPECT_EQ(topology.neighbors()[static_cast<std::size_t>(u)][j], t);
          found = true;
        }
      }
      EXPECT_TRUE(found) << t << " " << k;
    }
    EXPECT_DOUBLE_EQ(topology.areas()[static_cast<std::size_t>(t)], 2.0);  // half of a 2 × 2 face
  }
  for (std::int64_t v = 0; v < topology.vertexCount(); ++v) {
    const auto neighbors = topology.vertexNeighbors(v);
    const std::set<std::int64_t> distinct(neighbors.begin(), neighbors.end());
    EXPECT_EQ(distinct.size(), neighbors.size()) << v;
    EXPECT_EQ(topology.vertexTriangles(v).size(), neighbors.size()) << v;
    EXPECT_TRUE(std::is_sorted(topology.vertexTriangles(v).begin(), topology.vertexTriangles(v).end()));
  }
}

TEST(MeshTopologyTests, ClosednessAgreesWithTheMesh) {
  struct Case {
    const char* name;
    Mesh mesh;
    bool closed;
  };
  Mesh open = boxMesh(1, 1, 1);
  open.triangles.pop_back();
  Mesh repeatedVertex = boxMesh(1, 1, 1);
  repeatedVertex.triangles[0] = {0, 0, 3};
  Mesh doubledEdge = boxMesh(1, 1, 1);
  doubledEdge.triangles.push_back(doubledEdge.triangles[0]);
  Mesh outOfRange = boxMesh(1, 1, 1);
  outOfRange.triangles[5][1] = 8;
  Mesh halfFlipped = boxMesh(1, 1, 1);
  std::swap(halfFlipped.triangles[0][1], halfFlipped.triangles[0][2]);
  Mesh verticesOnly;
  verticesOnly.vertices = {{0, 0, 0}};
  const Case cases[] = {
      {"cube", boxMesh(1, 1, 1), true},
      {"inward cube", testing::flipped(boxMesh(1, 1, 1)), true},
      {"two cubes", testing::joined({boxMesh(1, 1, 1), boxMesh({2, 0, 0}, {3, 1, 1})}), true},
      {"open", open, false},
      {"repeated vertex", repeatedVertex, false},
      {"edge used twice one way", doubledEdge, false},
      {"index out of range", outOfRange, false},
      {"one triangle wound the other way", halfFlipped, false},
      {"no triangle", verticesOnly, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mesh.isClosedManifold(), c.closed) << c.name;
    EXPECT_EQ(MeshTopology(c.mesh).isClosedManifold(), c.closed) << c.name;
  }
}

TEST(MeshTopologyTests, OnlyOppositelyWoundEdgesMakeNeighbours) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  mesh.triangles = {{0, 1, 2}, {0, 1, 3}};  // both use 0 → 1
  const MeshTopology same(mesh);
  for (const auto& neighbors : same.neighbors()) {
    EXPECT_EQ(neighbors, (MeshTopology::Neighbors{-1, -1, -1}));
  }
  mesh.triangles[1] = {1, 0, 3};
  const MeshTopology opposite(mesh);
  EXPECT_EQ(opposite.neighbors()[0], (MeshTopology::Neighbors{1, -1, -1}));
  EXPECT_EQ(opposite.neighbors()[1], (MeshTopology::Neighbors{0, -1, -1}));
  // Of several triangles across one edge, the last one is found.
  Mesh fan = mesh;
  fan.vertices.push_back({0, -2, 1});
  fan.triangles.push_back({1, 0, 4});
  EXPECT_EQ(MeshTopology(fan).neighbors()[0], (MeshTopology::Neighbors{2, -1, -1}));
  EXPECT_EQ(MeshTopology(fan).neighbors()[2], (MeshTopology::Neighbors{0, -1, -1}));
  // One entry per corner of vertex 0, in triangle order: the corner after it.
  EXPECT_EQ(std::vector<std::int64_t>(opposite.vertexNeighbors(0).begin(), opposite.vertexNeighbors(0).end()),
            (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(std::vector<std::int64_t>(opposite.vertexTriangles(0).begin(), opposite.vertexTriangles(0).end()),
            (std::vector<std::int64_t>{0, 1}));
}

// A double pyramid over a regular k-gon: both apexes are corners of k triangles, so for large k
// their lists are long.
Mesh bipyramid(std::uint32_t sides) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 1}, {0, 0, -1}};
  for (std::uint32_t i = 0; i < sides; ++i) {
    const double angle = 2.0 * 3.141592653589793 * i / sides;
    mesh.vertices.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0});
  }
  for (std::uint32_t i = 0; i < sides; ++i) {
    const std::uint32_t a = 2 + i;
    const std::uint32_t b = 2 + (i + 1) % sides;
    mesh.triangles.push_back({a, b, 0});
    mesh.triangles.push_back({b, a, 1});
  }
  return mesh;
}

TEST(MeshTopologyTests, VerticesWithManyCornersAreJoinedLikeAnyOther) {
  for (const std::uint32_t sides : {3U, 16U, 17U, 200U}) {
    SCOPED_TRACE(sides);
    const Mesh mesh = bipyramid(sides);
    const MeshTopology topology(mesh);
    EXPECT_TRUE(topology.isClosedManifold());
    const auto count = static_cast<MeshTopology::TriangleIndex>(2 * sides);
    for (MeshTopology::TriangleIndex t = 0; t < count; ++t) {
      const auto index = static_cast<std::size_t>(t);
      // Across the edge to the top apex lies the next triangle of the upper cone, across the ring
      // edge the matching triangle of the lower cone.
      const MeshTopology::TriangleIndex next = (t + 2) % count;
      const MeshTopology::TriangleIndex previous = (t + count - 2) % count;
      const MeshTopology::TriangleIndex below = t % 2 == 0 ? t + 1 : t - 1;
      const MeshTopology::Neighbors expected =
          t % 2 == 0 ? MeshTopology::Neighbors{below, next, previous} : MeshTopology::Neighbors{below, previous, next};
      EXPECT_EQ(topology.neighbors()[index], expected) << t;
    }
    // A second copy of the first triangle: its edges are used twice in one direction, and the copy
    // (the highest index) is the one found across them.
    Mesh doubled = mesh;
    doubled.triangles.push_back(mesh.triangles[0]);
    const MeshTopology twice(doubled);
    EXPECT_FALSE(twice.isClosedManifold());
    EXPECT_EQ(twice.neighbors()[1][0], count);          // from the list of a ring vertex
    EXPECT_EQ(twice.neighbors()[count - 2][1], count);  // from the top apex's list
  }
}

TEST(MeshTopologyTests, DegenerateUnusedAndOutOfRangeEntries) {
  Mesh mesh;
  mesh.vertices = {{5, 5, -3}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}};
  mesh.triangles = {{1, 2, 3}, {1, 2, 7}, {1, 4, 2}};
  const MeshTopology topology(mesh);
  EXPECT_EQ(topology.minZ(), -3);  // the unused vertex 0
  // Collinear corners: no area, no normal, the corners' mean as centroid.
  EXPECT_EQ(topology.areas()[0], 0);
  EXPECT_EQ(topology.normals()[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(topology.centroids()[0], (Vector3{1, 1, 1}));
  // Index 7 names no vertex: the triangle is inert.
  EXPECT_EQ(topology.areas()[1], 0);
  EXPECT_EQ(topology.normals()[1], (Vector3{0, 0, 0}));
  EXPECT_EQ(topology.neighbors()[1], (MeshTopology::Neighbors{-1, -1, -1}));
  EXPECT_EQ(topology.vertexTriangles(1).size(), 2u);  // triangles 0 and 2 only
  EXPECT_TRUE(topology.vertexTriangles(0).empty());
  // Unit normal by the right-hand rule.
  const Vector3 normal = topology.normals()[2];
  EXPECT_NEAR(length(normal), 1.0, 1e-15);
  EXPECT_NEAR(normal[0], -1 / std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(normal[1], 1 / std::sqrt(2.0), 1e-15);

  const MeshTopology empty((Mesh()));
  EXPECT_EQ(empty.triangleCount(), 0);
  EXPECT_EQ(empty.vertexCount(), 0);
  EXPECT_EQ(empty.minZ(), 0);
}

// Ten separate triangles, except that 3 and 5 share the edge between vertices 9 and 10.
Mesh tenTriangles() {
  Mesh mesh;
  for (std::uint32_t t = 0; t < 10; ++t) {
    const float x = static_cast<float>(t) * 10;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({x, 0, 0});
    mesh.vertices.push_back({x + 1, 0, 0});
    mesh.vertices.push_back({x, 1, 0});
    mesh.triangles.push_back({first, first + 1, first + 2});
  }
  mesh.triangles[5] = {10, 9, 16};
  return mesh;
}

TEST(MeshTopologyTests, GroupingFollowsSharedEdgesAndLabels) {
  const MeshTopology topology(tenTriangles());
  const std::vector<std::int64_t> flagged{5, 3, 9};
  EXPECT_EQ(topology.regions(flagged), (Regions{{3, 5}, {9}}));
  using Level = PrintFinding::Level;
  EXPECT_EQ(topology.regions(flagged, {{3, Level::warning}, {5, Level::blocking}, {9, Level::warning}}),
            (Regions{{3}, {5}, {9}}));
  EXPECT_EQ(topology.regions(flagged, {{3, Level::warning}, {5, Level::warning}}), (Regions{{3, 5}, {9}}));
  // Duplicates and indices that name no triangle are ignored.
  EXPECT_EQ(topology.regions(std::vector<std::int64_t>{9, 9, -1, 42, 3}), (Regions{{3}, {9}}));
  EXPECT_TRUE(topology.regions(std::vector<std::int64_t>{}).empty());
}

TEST(MeshTopologyTests, AFewTrianglesOfALargeMeshGroupAsALongListOfThemDoes) {
  // On a sphere of 5000 triangles, 2 and 3 share an edge and 2500 lies on the far side. Given once,
  // the set is a sliver of the mesh; given 200 times over, it is as long as the mesh.
  const MeshTopology topology(testing::latitudeSphere(10, 51, 50));
  ASSERT_EQ(topology.triangleCount(), 5000);
  const std::vector<std::int64_t> once{3, 2500, 2};
  std::vector<std::int64_t> repeated;
  for (int copy = 0; copy < 200; ++copy) {
    repeated.insert(repeated.end(), once.begin(), once.end());
  }
  using Level = PrintFinding::Level;
  const MeshTopology::Labels apart{{2, Level::warning}, {3, Level::blocking}, {2500, Level::warning}};
  for (const auto& given : {once, repeated}) {
    EXPECT_EQ(topology.regions(given), (Regions{{2, 3}, {2500}})) << given.size();
    EXPECT_EQ(topology.regions(given, apart), (Regions{{2}, {3}, {2500}})) << given.size();
  }
}

TEST(MeshTopologyTests, GroupingGoesDepthFirstFromTheSmallestIndex) {
  // A closed cube: every flagged triangle joins one region, starting with the smallest index.
  const MeshTopology topology(boxMesh(1, 1, 1));
  std::vector<std::int64_t> all(12);
  for (std::int64_t t = 0; t < 12; ++t) {
    all[static_cast<std::size_t>(t)] = 11 - t;
  }
  const Regions regions = topology.regions(all);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].front(), 0);
  EXPECT_EQ(std::set<std::int64_t>(regions[0].begin(), regions[0].end()).size(), 12u);
  // Triangle 0's neighbours are pushed in edge order and the last one pushed comes out next.
  EXPECT_EQ(regions[0][1], topology.neighbors()[0][2]);
}

TEST(MeshTopologyTests, CentreIsAreaWeighted) {
  Mesh mesh;
  mesh.vertices = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, {5, 0, 0}, {4, 3, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  mesh.triangles = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  const MeshTopology topology(mesh);
  const auto both = topology.centerAndArea(std::vector<std::int64_t>{0, 1});
  EXPECT_DOUBLE_EQ(both.center.x.value, 3.0);
  EXPECT_DOUBLE_EQ(both.area, 4.0);
  const auto degenerate = topology.centerAndArea(std::vector<std::int64_t>{2, 2});
  EXPECT_EQ(degenerate.center, (Vector3D{1, 0, 0}));
  EXPECT_EQ(degenerate.area, 0);
  const auto none = topology.centerAndArea(std::vector<std::int64_t>{});
  EXPECT_EQ(none.center, Vector3D::zero);
  EXPECT_EQ(none.area, 0);
}

}  // namespace meshTopologyTests
}  // namespace zelto
