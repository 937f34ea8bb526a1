#include "ZeltoGeometry/MeshLibrary/ScaledOperands.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace scaledOperandsTests {

using namespace testing;

// A prism over an outline (counter-clockwise in x, y) with its caps' triangles given, from z to z + 2.
TriangleMesh extrudedOutline(const std::vector<std::array<double, 2>>& outline,
                             const std::vector<std::array<std::uint32_t, 3>>& cap, double z) {
  TriangleMesh mesh;
  const auto n = static_cast<std::uint32_t>(outline.size());
  for (const double height : {z, z + 2}) {
    for (const auto& p : outline) mesh.vertices.push_back({p[0], p[1], height});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    mesh.triangles.push_back({i, j, n + j});
    mesh.triangles.push_back({i, n + j, n + i});
  }
  for (const auto& t : cap) {
    mesh.triangles.push_back({t[0], t[2], t[1]});
    mesh.triangles.push_back({n + t[0], n + t[1], n + t[2]});
  }
  return mesh;
}

// The least and the greatest move of a face's corners along its outward normal, over all faces.
struct NormalMoves {
  double least = INFINITY;
  double greatest = -INFINITY;
};

NormalMoves normalMoves(const TriangleMesh& before, const TriangleMesh& after) {
  NormalMoves moves;
  for (const auto& t : before.triangles) {
    const Point n = faceNormal(before, t);
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (const std::uint32_t corner : t) {
      double move = 0;
      for (int k = 0; k < 3; ++k) move += n[k] / length * (after.vertices[corner][k] - before.vertices[corner][k]);
      moves.least = std::min(moves.least, move);
      moves.greatest = std::max(moves.greatest, move);
    }
  }
  return moves;
}

// A cutter scaled about the points its parts are star-shaped about moves every face outward, by far
// more than rounding and far less than print resolution; one star-shaped about no point (a channel)
// is not scaled, where scaling about its box's centre would move its inner faces inward.
TEST(ScaledOperands, CuttersGrowOutwardOnEveryFaceOrAreNotScaled) {
  const struct {
    std::string name;
    TriangleMesh cutter;
    bool starShaped;
  } cases[] = {
      {"box", boxMesh({1, 1, 1}, {3, 4, 5}), true},
      {"L prism",
       extrudedOutline({{1, 1}, {5, 1}, {5, 2}, {2, 2}, {2, 5}, {1, 5}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}},
                       1),
       true},
      {"two boxes apart", joinedMeshes(boxMesh({1, 1, 1}, {2, 2, 2}), boxMesh({5, 5, 5}, {7, 6, 8})), true},
      {"channel",
       extrudedOutline({{1, 1}, {5, 1}, {5, 5}, {4, 5}, {4, 2}, {2, 2}, {2, 5}, {1, 5}},
                       {{0, 1, 4}, {1, 2, 3}, {1, 3, 4}, {0, 4, 5}, {0, 5, 6}, {0, 6, 7}}, 1),
       false},
  };
  const TriangleMesh base = boxMesh({0, 0, 0}, {10, 10, 10});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(isClosedManifold(c.cutter));
    const BooleanOperand baseOperand{&base, MeshBox::of(base), nullptr, true};
    const BooleanOperand cutterOperand{&c.cutter, MeshBox::of(c.cutter), nullptr, true};
    const ScaledOperands star(BooleanOperation::subtract, {&baseOperand, &cutterOperand},
                              ScaledOperands::About::starCentres);
    ASSERT_EQ(star.complete(), c.starShaped);
    if (c.starShaped) {
      ASSERT_EQ(star.operands().size(), 2u);
      EXPECT_EQ(star.operands()[0].mesh, &base);
      EXPECT_TRUE(star.operands()[1].crossingFree);
      const NormalMoves moves = normalMoves(c.cutter, *star.operands()[1].mesh);
      EXPECT_GT(moves.least, 1e-12);
      EXPECT_LT(moves.greatest, 1e-6);
    } else {
      const ScaledOperands boxCentre(BooleanOperation::subtract, {&baseOperand, &cutterOperand},
                                     ScaledOperands::About::boxCentre);
      ASSERT_TRUE(boxCentre.complete());
      EXPECT_LT(normalMoves(c.cutter, *boxCentre.operands()[1].mesh).least, 0.0);
    }
  }
}

}  // namespace scaledOperandsTests
}  // namespace zelto::meshlib
