#include "ZeltoGeometry/MeshLibrary/FlatCaps.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace flatCapsTests {

using testing::faceNormal;
using testing::isClosedManifold;

// The tetrahedron a b c d with its face a b d split at m, on the line through a and b, and the cap
// a b m closing the surface against the face a c b beyond that side.
TriangleMesh cappedTetrahedron(const std::array<double, 3>& m) {
  // a, b, c, d, m
  return {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, m},
          {{0, 2, 1}, {0, 4, 3}, {4, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 1, 4}}};
}

TEST(FlatCapsTests, FlipsACapAwayKeepingTheSurface) {
  TriangleMesh mesh = cappedTetrahedron({1, 0, 0});
  ASSERT_TRUE(isClosedManifold(mesh));
  std::vector<std::uint32_t> corners{2};
  ASSERT_TRUE(FlatCaps::flipAway(mesh, corners));
  EXPECT_EQ(corners, (std::vector<std::uint32_t>{2, 4}));
  EXPECT_TRUE(isClosedManifold(mesh));
  EXPECT_EQ(mesh.triangles.size(), 6u);
  // The tetrahedron's volume, 4 · 4 · 4 / 6, exactly: the face beyond is split in its own plane.
  EXPECT_DOUBLE_EQ(volumeOf(mesh), 64.0 / 6.0);
  for (const auto& t : mesh.triangles) {
    const std::array<double, 3> n = faceNormal(mesh, t);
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
