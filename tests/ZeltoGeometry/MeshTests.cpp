#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Support/SmallMeshes.hpp"

namespace zelto {

namespace meshTests {

using testing::cube;
using testing::tetrahedron;

Mesh reversed(Mesh mesh) {
  for (auto& triangle : mesh.triangles) {
    std::swap(triangle[1], triangle[2]);
  }
  return mesh;
}

// `second` appended to `first` as one mesh.
Mesh joined(Mesh first, const Mesh& second) {
  const auto offset = static_cast<std::uint32_t>(first.vertices.size());
  first.vertices.insert(first.vertices.end(), second.vertices.begin(), second.vertices.end());
  for (const auto& triangle : second.triangles) {
    first.triangles.push_back({triangle[0] + offset, triangle[1] + offset, triangle[2] + offset});
  }
  return first;
}

// The same vertex count and the same triangles position by position, whatever the vertex numbering.
::testing::AssertionResult sameTriangles(const Mesh& actual, const Mesh& expected) {
  if (actual.vertices.size() != expected.vertices.size() || actual.triangles.size() != expected.triangles.size()) {
    return ::testing::AssertionFailure() << actual.vertices.size() << " vertices and " << actual.triangles.size()
                                         << " triangles instead of " << expected.vertices.size() << " and "
                                         << expected.triangles.size();
  }
  for (std::size_t triangle = 0; triangle < actual.triangles.size(); ++triangle) {
    for (std::size_t corner = 0; corner < 3; ++corner) {
      if (actual.vertices[actual.triangles[triangle][corner]] !=
          expected.vertices[expected.triangles[triangle][corner]]) {
        return ::testing::AssertionFailure() << "triangle " << triangle << " differs at corner " << corner;
      }
    }
  }
  return ::testing::AssertionSuccess();
}


TEST(Mesh, WithoutTriangles) {
  const Mesh pointsOnly{{{1, 2, 3}, {-1, 5, 0}}, {}};
  EXPECT_TRUE(pointsOnly.isEmpty());
  EXPECT_EQ(pointsOnly.boundingBox(), (BoundingBox{{-1, 2, 0}, {1, 5, 3}}));
  EXPECT_EQ(pointsOnly.signedVolume(), CubicMillimeters(0));
  EXPECT_FALSE(pointsOnly.isClosedManifold());
  EXPECT_TRUE(pointsOnly.bodies().empty());
  EXPECT_FALSE(Mesh{}.boundingBox().has_value());
}

TEST(Mesh, BoundingBoxIgnoresNaNUnlessEveryVertexHasIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const BoundingBox box = *Mesh{{{nan, 0, nan}, {1, 2, nan}, {3, -1, nan}}, {}}.boundingBox();
  EXPECT_EQ(box.min.x, 1_mm);
  EXPECT_EQ(box.max.x, 3_mm);
  EXPECT_EQ(box.min.y, -1_mm);
  EXPECT_TRUE(std::isnan(box.min.z.value) && std::isnan(box.max.z.value));
}

TEST(Mesh, ClosedShellsAndTheirVolumes) {
  EXPECT_FALSE(tetrahedron().isEmpty());
  EXPECT_TRUE(tetrahedron().isClosedManifold());
  EXPECT_DOUBLE_EQ(tetrahedron().signedVolume().value, 1.0 / 6.0);
  EXPECT_TRUE(reversed(tetrahedron()).isClosedManifold());
  EXPECT_DOUBLE_EQ(reversed(tetrahedron()).signedVolume().value, -1.0 / 6.0);
  EXPECT_TRUE(cube(1, 2, 3, 3).isClosedManifold());
  EXPECT_DOUBLE_EQ(cube(1, 2, 3, 3).signedVolume().value, 27.0);
}

TEST(Mesh, ClosedManifoldRefusals) {
  Mesh missingTriangle = cube(0, 0, 0, 1);
  missingTriangle.triangles.pop_back();
  Mesh duplicatedTriangle = tetrahedron();
  duplicatedTriangle.triangles.push_back(duplicatedTriangle.triangles.front());
  Mesh indexAtVertexCount = tetrahedron();
  indexAtVertexCount.triangles.back()[2] = 4;
  Mesh hugeIndex = tetrahedron();
  hugeIndex.triangles.front()[0] = std::numeric_limits<std::uint32_t>::max();
  Mesh repeatedVertex{std::vector<std::array<float, 3>>(6, {0, 0, 0}), {{3, 3, 5}}};
  Mesh inconsistentWinding = tetrahedron();
  std::swap(inconsistentWinding.triangles[0][1], inconsistentWinding.triangles[0][2]);

  for (const Mesh* mesh : {&missingTriangle, &duplicatedTriangle, &indexAtVertexCount, &hugeIndex, &repeatedVertex,
                           &inconsistentWinding}) {
    EXPECT_FALSE(mesh->isClosedManifold());
  }
}

// An STL file keeps positions only: the check sees the mesh as a slicer reads it back.
TEST(Mesh, ClosedManifoldJudgesByPosition) {
  Mesh soup;  // every triangle with vertices of its own, as read from an STL file
  for (const auto& triangle : tetrahedron().triangles) {
    const auto first = static_cast<std::uint32_t>(soup.vertices.size());
    for (const std::uint32_t corner : triangle) soup.vertices.push_back(tetrahedron().vertices[corner]);
    soup.triangles.push_back({first, first + 1, first + 2});
  }
  EXPECT_TRUE(soup.isClosedManifold());

  // Two cubes meeting along one edge: each closed by its own indices, four triangles on the edge.
  EXPECT_FALSE(joined(cube(0, 0, 0, 1), cube(1, 1, 0, 1)).isClosedManifold());
  EXPECT_TRUE(joined(cube(0, 0, 0, 1), cube(1.5f, 1.5f, 0, 1)).isClosedManifold());

  // Two tetrahedra tip to tip: every edge paired, but pinched where they meet.
  Mesh mirrored = reversed(tetrahedron());
  for (auto& vertex : mirrored.vertices) {
    for (float& coordinate : vertex) coordinate = -coordinate;
  }
  EXPECT_TRUE(mirrored.isClosedManifold());
  EXPECT_FALSE(joined(tetrahedron(), mirrored).isClosedManifold());

  Mesh negativeZero = tetrahedron();
  negativeZero.vertices.push_back({-0.0f, 0, 0});
  negativeZero.triangles[0][0] = 4;
  EXPECT_TRUE(negativeZero.isClosedManifold());
}

TEST(Mesh, ZeroAreaTriangles) {
  EXPECT_FALSE(tetrahedron().hasZeroAreaTriangle());
  EXPECT_FALSE(cube(0.1f, 0.2f, 0.3f, 0.7f).hasZeroAreaTriangle());
  const std::vector<std::array<float, 3>> points{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0.5f, 0, 0}};
  EXPECT_TRUE((Mesh{points, {{0, 1, 2}}}).hasZeroAreaTriangle());  // corners on one line
  EXPECT_TRUE((Mesh{points, {{0, 0, 3}}}).hasZeroAreaTriangle());  // a corner twice
  EXPECT_FALSE((Mesh{points, {{0, 1, 3}}}).hasZeroAreaTriangle());
  EXPECT_FALSE((Mesh{points, {{0, 1, 9}}}).hasZeroAreaTriangle());  // out of range: left out
}

TEST(Mesh, MeasuresSkipIndicesOutOfRange) {
  Mesh mesh = tetrahedron();
  mesh.triangles.push_back({0, 1, 99});
  mesh.triangles.push_back({std::numeric_limits<std::uint32_t>::max(), 1, 2});
  EXPECT_DOUBLE_EQ(mesh.signedVolume().value, 1.0 / 6.0);
  const auto bodies = mesh.bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], tetrahedron());

  Mesh onlyBad{{{0, 0, 0}}, {{0, 1, 2}}};
  EXPECT_TRUE(onlyBad.bodies().empty());
  EXPECT_EQ(onlyBad.signedVolume(), CubicMillimeters(0));
}

TEST(Mesh, OneConnectedBodyComesBackUnchanged) {
  Mesh mesh = tetrahedron();
  mesh.vertices.push_back({50, 50, 50});
  const auto bodies = mesh.bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], mesh);
}

TEST(Mesh, DisjointShellsComeLargestFirstWithOnlyTheirVertices) {
  const Mesh small = cube(0, 0, 0, 2);
  const Mesh large = cube(10, 0, 0, 3);
  const auto bodies = joined(joined(small, Mesh{{{7, 7, 7}}, {}}), large).bodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_TRUE(sameTriangles(bodies[0], large));
  EXPECT_TRUE(sameTriangles(bodies[1], small));
  EXPECT_DOUBLE_EQ(bodies[0].signedVolume().value, 27.0);
  EXPECT_DOUBLE_EQ(bodies[1].signedVolume().value, 8.0);
}

TEST(Mesh, CavitiesJoinTheSmallestEnclosingShell) {
  const Mesh outer = cube(0, 0, 0, 10);
  const Mesh cavity = reversed(cube(4, 4, 4, 2));
  const auto withCavity = joined(cavity, outer).bodies();
  ASSERT_EQ(withCavity.size(), 1u);
  EXPECT_TRUE(sameTriangles(withCavity[0], joined(outer, cavity)));
  EXPECT_DOUBLE_EQ(withCavity[0].signedVolume().value, 1000.0 - 8.0);
  for (std::size_t triangle = 12; triangle < 24; ++triangle) {
    EXPECT_GE(*std::min_element(withCavity[0].triangles[triangle].begin(), withCavity[0].triangles[triangle].end()),
              8u);
  }

  // A smaller shell whose box also encloses the cavity takes it.
  const Mesh inner = cube(3, 3, 3, 4);
  const auto nested = joined(joined(outer, cavity), inner).bodies();
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_TRUE(sameTriangles(nested[0], outer));
  EXPECT_TRUE(sameTriangles(nested[1], joined(inner, cavity)));
}

TEST(Mesh, CavitiesOutsideEveryShellComeFirst) {
  const Mesh outer = cube(0, 0, 0, 10);
  const Mesh stray = reversed(cube(20, 0, 0, 1));
  const Mesh flat{{{30, 0, 0}, {31, 0, 0}, {30, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}};
  const auto bodies = joined(joined(outer, stray), flat).bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_TRUE(sameTriangles(bodies[0], flat));
  EXPECT_TRUE(sameTriangles(bodies[1], stray));
  EXPECT_TRUE(sameTriangles(bodies[2], outer));
}

TEST(Mesh, EqualityAndHashing) {
  const Mesh positiveZero{{{0.0f, 1, 2}}, {{0, 0, 0}}};
  const Mesh negativeZero{{{-0.0f, 1, 2}}, {{0, 0, 0}}};
  EXPECT_EQ(positiveZero, negativeZero);
  EXPECT_EQ(std::hash<Mesh>{}(positiveZero), std::hash<Mesh>{}(negativeZero));
  EXPECT_NE(positiveZero, (Mesh{{{0.0f, 1, 2}}, {{0, 0, 1}}}));
  EXPECT_NE(tetrahedron(), reversed(tetrahedron()));
  EXPECT_NE(std::hash<Mesh>{}(tetrahedron()), std::hash<Mesh>{}(reversed(tetrahedron())));
}

}  // namespace meshTests
}  // namespace zelto
