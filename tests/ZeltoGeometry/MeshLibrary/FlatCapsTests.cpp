#include "ZeltoGeometry/MeshLibrary/FlatCaps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace flatCapsTests {

// The tetrahedron a b c d with its face a b d split at m, on the line through a and b, and the cap
// a b m closing the surface against the face a c b beyond that side.
TriangleMesh cappedTetrahedron(const std::array<double, 3>& m) {
  // a, b, c, d, m
  return {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, m},
          {{0, 2, 1}, {0, 4, 3}, {4, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 1, 4}}};
}

bool isClosedAndOriented(const TriangleMesh& mesh) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> sides;
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) sides.emplace_back(t[k], t[(k + 1) % 3]);
  }
  std::sort(sides.begin(), sides.end());
  if (std::adjacent_find(sides.begin(), sides.end()) != sides.end()) return false;
  return std::all_of(sides.begin(), sides.end(), [&sides](const auto& s) {
    return std::binary_search(sides.begin(), sides.end(), std::make_pair(s.second, s.first));
  });
}

TEST(FlatCapsTests, FlipsACapAwayKeepingTheSurface) {
  TriangleMesh mesh = cappedTetrahedron({1, 0, 0});
  ASSERT_TRUE(isClosedAndOriented(mesh));
  std::vector<std::uint32_t> corners{2};
  ASSERT_TRUE(FlatCaps::flipAway(mesh, corners));
  EXPECT_EQ(corners, (std::vector<std::uint32_t>{2, 4}));
  EXPECT_TRUE(isClosedAndOriented(mesh));
  EXPECT_EQ(mesh.triangles.size(), 6u);
  // The tetrahedron's volume, 4 · 4 · 4 / 6, exactly: the face beyond is split in its own plane.
  EXPECT_DOUBLE_EQ(volumeOf(mesh), 64.0 / 6.0);
  for (const auto& t : mesh.triangles) {
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const std::array<double, 3> v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    EXPECT_GT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0.0);
  }
  // A mesh without flat triangles is left as it is.
  const TriangleMesh flipped = mesh;
  EXPECT_TRUE(FlatCaps::flipAway(mesh, corners));
  EXPECT_EQ(mesh.triangles, flipped.triangles);
}

TEST(FlatCapsTests, RefusesWhatIsNotACap) {
  // The third corner at an end of the side or beyond it: the faces fold over each other there.
  for (const std::array<double, 3>& m : {std::array<double, 3>{0, 0, 0}, {5, 0, 0}, {-1, 0, 0}}) {
    TriangleMesh mesh = cappedTetrahedron(m);
    std::vector<std::uint32_t> corners;
    EXPECT_FALSE(FlatCaps::flipAway(mesh, corners)) << m[0];
  }
  // Corners beyond the mesh.
  TriangleMesh broken = cappedTetrahedron({1, 0, 0});
  broken.triangles.back() = {0, 1, 9};
  std::vector<std::uint32_t> corners;
  EXPECT_FALSE(FlatCaps::flipAway(broken, corners));
}

}  // namespace flatCapsTests
}  // namespace zelto::meshlib
