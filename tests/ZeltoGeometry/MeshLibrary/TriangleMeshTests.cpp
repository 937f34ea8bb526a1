#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace zelto::meshlib {
namespace triangleMeshTests {

// A closed cone of `segments` sides: the apex (vertex 0) has a fan of that many faces.
TriangleMesh cone(std::uint32_t segments) {
  TriangleMesh mesh;
  mesh.vertices.push_back({0, 0, 1});
  mesh.vertices.push_back({0, 0, 0});
  for (std::uint32_t i = 0; i < segments; ++i) {
    const double angle = 2 * std::numbers::pi * i / segments;
    mesh.vertices.push_back({std::cos(angle), std::sin(angle), 0});
  }
  for (std::uint32_t i = 0; i < segments; ++i) {
    const std::uint32_t p = 2 + i;
    const std::uint32_t q = 2 + (i + 1) % segments;
    mesh.triangles.push_back({p, q, 0});
    mesh.triangles.push_back({1, q, p});
  }
  return mesh;
}

// Two copies of `part`, the second's vertex `shared` made the first's: the two surfaces meet there
// alone.
TriangleMesh joinedAt(const TriangleMesh& part, std::uint32_t shared) {
  TriangleMesh mesh = part;
  const auto offset = static_cast<std::uint32_t>(part.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (const auto& t : part.triangles) {
    std::array<std::uint32_t, 3> copy{};
    for (int k = 0; k < 3; ++k) copy[k] = t[k] == shared ? shared : t[k] + offset;
    mesh.triangles.push_back(copy);
  }
  return mesh;
}

TEST(TriangleMeshTests, PinchedVerticesAreFoundWhateverTheirFansSize) {
  struct Case {
    std::string name;
    TriangleMesh mesh;
    bool pinched;
  };
  TriangleMesh open = cone(5);
  open.triangles.pop_back();
  const std::vector<Case> cases{
      {"small cone", cone(3), false},
      {"cone with a fan of 500 faces", cone(500), false},
      {"small cones apex to apex", joinedAt(cone(3), 0), true},
      {"large cones apex to apex", joinedAt(cone(500), 0), true},
      {"cones sharing a rim corner", joinedAt(cone(40), 7), true},
      {"cone missing a face", open, true},
  };
  for (const Case& c : cases) EXPECT_EQ(hasPinchedVertex(c.mesh), c.pinched) << c.name;
}

// Looking at some vertices only, a pinch is found where one of them is the pinched vertex, and only
// there.
TEST(TriangleMeshTests, PinchedVerticesAreFoundAmongTheGivenVertices) {
  const TriangleMesh mesh = joinedAt(cone(40), 7);
  struct Case {
    std::vector<std::uint32_t> only;
    bool pinched;
  };
  const std::vector<Case> cases{{{7}, true}, {{0, 1, 6, 8}, false}, {{50, 7, 3}, true}, {{}, false}, {{100000}, false}};
  for (const Case& c : cases) EXPECT_EQ(hasPinchedVertex(mesh, &c.only), c.pinched) << ::testing::PrintToString(c.only);
}

// Parts are named by their least vertex however the faces come: in order, backwards (each face
// then joins a part named by a higher vertex to a lower one), and with a vertex no face uses, which
// is a part of its own.
TEST(TriangleMeshTests, PartsAreNamedByTheirLeastVertex) {
  const TriangleMesh part = cone(40);
  const auto size = static_cast<std::uint32_t>(part.vertices.size());
  TriangleMesh two = part;
  two.vertices.insert(two.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (const auto& t : part.triangles) two.triangles.push_back({t[0] + size, t[1] + size, t[2] + size});
  two.vertices.push_back({5, 5, 5});
  TriangleMesh backwards = two;
  std::reverse(backwards.triangles.begin(), backwards.triangles.end());
  for (const TriangleMesh* mesh : {&two, &backwards}) {
    const std::vector<std::uint32_t> parts = vertexParts(*mesh);
    ASSERT_EQ(parts.size(), 2 * size + 1);
    for (std::uint32_t v = 0; v < 2 * size; ++v) EXPECT_EQ(parts[v], v < size ? 0U : size) << v;
    EXPECT_EQ(parts[2 * size], 2 * size);
  }
}

}  // namespace triangleMeshTests
}  // namespace zelto::meshlib
