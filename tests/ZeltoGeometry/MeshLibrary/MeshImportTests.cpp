#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/AdapterTestSupport.hpp"

namespace zelto {
namespace meshImportTests {

using testing::isClosedManifold;
using testing::ReadMesh;
using testing::readMesh;
using testing::SolidPtr;

SolidPtr importFloat(const ReadMesh& mesh) {
  return SolidPtr{zb_from_mesh(mesh.vertices.data(), static_cast<std::int32_t>(mesh.vertexCount()),
                               mesh.triangles.data(), static_cast<std::int32_t>(mesh.triangleCount()))};
}

ReadMesh unitCube() {
  SolidPtr cube{zb_cube(1, 1, 1, false)};
  return readMesh(cube.get());
}

// Every triangle with its own three vertices, as a triangle soup from a file would have.
ReadMesh soup(const ReadMesh& mesh) {
  ReadMesh result;
  for (std::uint32_t index : mesh.triangles) {
    result.triangles.push_back(static_cast<std::uint32_t>(result.vertices.size() / 3));
    result.vertices.insert(result.vertices.end(), &mesh.vertices[3 * index], &mesh.vertices[3 * index + 3]);
  }
  return result;
}

ReadMesh concatenated(const ReadMesh& a, const ReadMesh& b) {
  ReadMesh result = a;
  result.vertices.insert(result.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (std::uint32_t index : b.triangles)
    result.triangles.push_back(index + static_cast<std::uint32_t>(a.vertexCount()));
  return result;
}

TEST(MeshImport, RoundTripKeepsTheMesh) {
  SolidPtr sphere{zb_sphere(5, 32)};
  const ReadMesh exported = readMesh(sphere.get());
  SolidPtr imported = importFloat(exported);
  EXPECT_EQ(zb_status(imported.get()), 0);
  EXPECT_NEAR(zb_volume(imported.get()), zb_volume(sphere.get()), 1e-6 * zb_volume(sphere.get()));
  const ReadMesh again = readMesh(imported.get());
  EXPECT_EQ(again.vertices, exported.vertices);
  EXPECT_EQ(again.triangles, exported.triangles);
}

TEST(MeshImport, TriangleSoupIsWelded) {
  const ReadMesh separate = soup(unitCube());
  ASSERT_EQ(separate.vertexCount(), 36u);
  SolidPtr welded = importFloat(separate);
  EXPECT_EQ(zb_status(welded.get()), 0);
  EXPECT_DOUBLE_EQ(zb_volume(welded.get()), 1.0);
  const ReadMesh result = readMesh(welded.get());
  EXPECT_EQ(result.vertexCount(), 8u);
  EXPECT_TRUE(isClosedManifold(result));
}

TEST(MeshImport, NearlyCoincidentVerticesAreWelded) {
  ReadMesh separate = soup(unitCube());
  // Within a few single-precision steps of each other, as after a rounding elsewhere.
  for (float& coordinate : separate.vertices) {
    if (coordinate == 1.0f) coordinate = std::nextafter(1.0f, 2.0f);
  }
  separate.vertices[0] = std::nextafter(separate.vertices[0], -1.0f);
  SolidPtr welded = importFloat(separate);
  EXPECT_EQ(zb_status(welded.get()), 0);
  EXPECT_EQ(readMesh(welded.get()).vertexCount(), 8u);
}

TEST(MeshImport, DoublePrecisionImportDoesNotWeld) {
  const ReadMesh separate = soup(unitCube());
  const std::vector<double> vertices(separate.vertices.begin(), separate.vertices.end());
  SolidPtr open{zb_from_mesh64(vertices.data(), 36, separate.triangles.data(), 12)};
  EXPECT_EQ(zb_status(open.get()), 2);
  const ReadMesh cube = unitCube();
  const std::vector<double> shared(cube.vertices.begin(), cube.vertices.end());
  SolidPtr closed{zb_from_mesh64(shared.data(), 8, cube.triangles.data(), 12)};
  EXPECT_EQ(zb_status(closed.get()), 0);
  EXPECT_DOUBLE_EQ(zb_volume(closed.get()), 1.0);
}

TEST(MeshImport, RefusedMeshesCarryTheirStatus) {
  const ReadMesh cube = unitCube();
  struct Case {
    const char* what;
    ReadMesh mesh;
    std::int32_t status;
  };
  std::vector<Case> cases;
  {
    ReadMesh m = cube;
    m.triangles.resize(m.triangles.size() - 3);
    cases.push_back({"a missing triangle", m, 2});
  }
  {
    ReadMesh m = cube;
    std::swap(m.triangles[0], m.triangles[1]);
    cases.push_back({"one triangle wound the wrong way", m, 2});
  }
  {
    ReadMesh m = cube;
    m.triangles.insert(m.triangles.end(), m.triangles.begin(), m.triangles.begin() + 3);
    cases.push_back({"a duplicated triangle", m, 2});
  }
  {
    ReadMesh m = cube;
    m.triangles[1] = m.triangles[0];
    cases.push_back({"a triangle with a repeated corner", m, 2});
  }
  {
    ReadMesh m = cube;
    m.triangles[4] = 8;
    cases.push_back({"an index equal to the vertex count", m, 3});
  }
  {
    ReadMesh m = cube;
    m.triangles[4] = 0xFFFFFFFFu;
    cases.push_back({"a huge index", m, 3});
  }
  {
    ReadMesh m = cube;
    m.vertices[5] = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"a NaN coordinate", m, 1});
  }
  {
    ReadMesh m = cube;
    m.vertices[0] = std::numeric_limits<float>::infinity();
    cases.push_back({"an infinite coordinate", m, 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SolidPtr solid = importFloat(c.mesh);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(zb_status(solid.get()), c.status);
    EXPECT_TRUE(zb_is_empty(solid.get()));
  }
}

TEST(MeshImport, BadCountsAndPointersDoNotCrash) {
  const ReadMesh cube = unitCube();
  SolidPtr noVertices{zb_from_mesh(cube.vertices.data(), -8, cube.triangles.data(), 12)};
  EXPECT_EQ(zb_status(noVertices.get()), 3);
  SolidPtr noTriangles{zb_from_mesh(cube.vertices.data(), 8, cube.triangles.data(), -1)};
  EXPECT_EQ(zb_status(noTriangles.get()), 0);
  EXPECT_TRUE(zb_is_empty(noTriangles.get()));
  SolidPtr nothing{zb_from_mesh(nullptr, 0, nullptr, 0)};
  EXPECT_EQ(zb_status(nothing.get()), 0);
  EXPECT_TRUE(zb_is_empty(nothing.get()));
  EXPECT_EQ(zb_from_mesh(nullptr, 8, cube.triangles.data(), 12), nullptr);
  EXPECT_EQ(zb_from_mesh(cube.vertices.data(), 8, nullptr, 12), nullptr);
  EXPECT_EQ(zb_from_mesh64(nullptr, 8, cube.triangles.data(), 12), nullptr);
}

TEST(MeshImport, TwoBodiesAndCavities) {
  const ReadMesh cube = unitCube();
  ReadMesh far = cube;
  for (std::size_t i = 0; i < far.vertices.size(); i += 3) far.vertices[i] += 5;
  SolidPtr pair = importFloat(concatenated(cube, far));
  EXPECT_EQ(zb_status(pair.get()), 0);
  EXPECT_DOUBLE_EQ(zb_volume(pair.get()), 2.0);
  EXPECT_EQ(zb_genus(pair.get()), -1);

  // A small inward-wound cube inside a large one: a hollow box.
  ReadMesh outer = cube, inner = cube;
  for (float& v : outer.vertices) v *= 4;
  for (float& v : inner.vertices) v += 1;
  for (std::size_t i = 0; i < inner.triangles.size(); i += 3) std::swap(inner.triangles[i + 1], inner.triangles[i + 2]);
  SolidPtr hollow = importFloat(concatenated(outer, inner));
  EXPECT_EQ(zb_status(hollow.get()), 0);
  EXPECT_DOUBLE_EQ(zb_volume(hollow.get()), 63.0);
}

TEST(MeshImport, SolidsTouchingAtAPointGetSeparateVertices) {
  // Two cubes sharing the corner (1, 1, 1): one vertex index used by both.
  const ReadMesh cube = unitCube();
  ReadMesh second = cube;
  for (float& v : second.vertices) v += 1;
  ReadMesh touching = concatenated(cube, second);
  const std::uint32_t shared = 7, duplicate = 8;  // (1, 1, 1) of the first, (1, 1, 1) of the second
  ASSERT_EQ(touching.vertices[3 * duplicate], 1.0f);
  ASSERT_EQ(touching.vertices[3 * shared + 2], 1.0f);
  for (std::uint32_t& index : touching.triangles) {
    if (index == duplicate) index = shared;
  }
  const std::vector<double> vertices(touching.vertices.begin(), touching.vertices.end());
  SolidPtr solid{zb_from_mesh64(vertices.data(), 16, touching.triangles.data(), 24)};
  EXPECT_EQ(zb_status(solid.get()), 0);
  EXPECT_DOUBLE_EQ(zb_volume(solid.get()), 2.0);
  EXPECT_EQ(zb_genus(solid.get()), -1);
  const ReadMesh result = readMesh(solid.get());
  EXPECT_EQ(result.vertexCount(), 16u);
  EXPECT_TRUE(isClosedManifold(result));
}

// A torus stitched from a grid of quads: genus 1.
TEST(MeshImport, TorusHasGenusOne) {
  const int around = 16, across = 8;
  std::vector<double> vertices;
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < across; ++j) {
      const double u = 2 * std::numbers::pi * i / around, v = 2 * std::numbers::pi * j / across;
      vertices.insert(vertices.end(), {(3 + std::cos(v)) * std::cos(u), (3 + std::cos(v)) * std::sin(u), std::sin(v)});
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % around) * across + (j % across)); };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < across; ++j) {
      triangles.insert(triangles.end(),
                       {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  SolidPtr torus{zb_from_mesh64(vertices.data(), around * across, triangles.data(), 2 * around * across)};
  EXPECT_EQ(zb_status(torus.get()), 0);
  EXPECT_EQ(zb_genus(torus.get()), 1);
  EXPECT_GT(zb_volume(torus.get()), 0.0);
}

}  // namespace meshImportTests
}  // namespace zelto
