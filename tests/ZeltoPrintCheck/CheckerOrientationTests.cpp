#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/Support/CheckerSupport.hpp"
#include "ZeltoPrintCheck/Support/TestMeshes.hpp"

namespace zelto {
namespace checkerOrientationTests {

using testing::boxMesh;
using testing::checkerFor;
using testing::turned;

SuggestedOrientation orientationOf(const Mesh& mesh) {
  const Checker checker = checkerFor(mesh);
  const std::optional<SuggestedOrientation> orientation =
      checker.suggestedOrientation(checker.ceilings(), checker.contactArea());
  EXPECT_TRUE(orientation.has_value());
  return orientation.value_or(SuggestedOrientation{});
}

// A bridge standing on two legs `leg` wide and 10 high, `gap` apart, under a 5 mm deck, 40 deep.
Mesh arch(float leg, float gap) {
  const float right = 2 * leg + gap;
  return testing::prism(
      {{0, 0}, {leg, 0}, {leg, 10}, {leg + gap, 10}, {leg + gap, 0}, {right, 0}, {right, 15}, {0, 15}},
      {{0, 1, 2}, {0, 2, 7}, {2, 3, 6}, {2, 6, 7}, {3, 4, 5}, {3, 5, 6}}, 40);
}

TEST(OrientationTests, ACubeStaysOnItsBottom) {
  const SuggestedOrientation cube = orientationOf(boxMesh(20, 20, 20));
  EXPECT_TRUE(cube.isCurrent);
  EXPECT_EQ(cube.normal, (Vector3{0, 0, -1}));
  EXPECT_DOUBLE_EQ(cube.area, 400);
  EXPECT_EQ(cube.rotationX.value, 0);
  EXPECT_EQ(cube.rotationY.value, 0);
}

TEST(OrientationTests, ALyingCylinderStandsUpOnAnEndCap) {
  const auto [outline, caps] = testing::polygon(32, 10);
  const Mesh cylinder = testing::prism(outline, caps, 40, testing::Axis::x);
  const SuggestedOrientation up = orientationOf(cylinder);
  EXPECT_FALSE(up.isCurrent);
  EXPECT_NEAR(std::abs(up.normal[0]), 1, 1e-9);
  // The 32-gon of radius 10: 16 × 100 × sin(2π/32), to float rounding.
  EXPECT_NEAR(up.area, 1600 * std::sin(3.141592653589793 / 16), 1e-3);
  EXPECT_EQ(up.rotationX.value, 0);
  EXPECT_EQ(std::abs(up.rotationY.value), 90);
  const Vector3 down = turned(up.normal, up);
  EXPECT_NEAR(down[2], -1, 1e-9);
}

TEST(OrientationTests, AFaceCountsWholeWhereverItsTrianglesLie) {
  // The lying cylinder again, its triangles dealt out so that a cap triangle never follows one of
  // its own cap: each is found among the planes seen so far, which grow to 34.
  const auto [outline, caps] = testing::polygon(32, 10);
  Mesh cylinder = testing::prism(outline, caps, 40, testing::Axis::x);
  // The caps' triangles come first, then each side's two; deal one cap triangle, then two others.
  std::size_t cap = 0;
  std::size_t other = 2 * caps.size();
  std::vector<std::array<std::uint32_t, 3>> dealt;
  while (dealt.size() < cylinder.triangles.size()) {
    if (cap < 2 * caps.size()) {
      dealt.push_back(cylinder.triangles[cap++]);
    }
    for (int k = 0; k < 2 && other < cylinder.triangles.size(); ++k) {
      dealt.push_back(cylinder.triangles[other++]);
    }
  }
  cylinder.triangles = dealt;
  const SuggestedOrientation up = orientationOf(cylinder);
  EXPECT_NEAR(up.area, 1600 * std::sin(3.141592653589793 / 16), 1e-3);
  EXPECT_EQ(std::abs(up.rotationY.value), 90);
}

TEST(OrientationTests, ContactDecidesBetweenFacesOfEqualOverhang) {
  struct Case {
    const char* name;
    Mesh mesh;
    bool isCurrent;
    double area;
  };
  const Case cases[] = {
      // 0.5 mm² now, a 3 mm² face beside it: more than 2 mm².
      {"standing on an edge", boxMesh(0.5F, 1, 3), false, 3},
      // 1.5 mm² now: 3 mm² is not more than twice that.
      {"standing on a narrow face", boxMesh(0.5F, 3, 1), true, 1.5},
  };
  for (const Case& c : cases) {
    const SuggestedOrientation orientation = orientationOf(c.mesh);
    EXPECT_EQ(orientation.isCurrent, c.isCurrent) << c.name;
    EXPECT_NEAR(orientation.area, c.area, 1e-6) << c.name;
  }
}

TEST(OrientationTests, ShortBridgesDoNotCountAgainstTheCurrentFace) {
  struct Case {
    float gap;
    bool isCurrent;
  };
  // 20 mm legs: the deck is at most twice the legs' contact, so only overhang can move the part.
  for (const Case& c : {Case{20, true}, Case{40, false}}) {
    const Mesh mesh = arch(20, c.gap);
    ASSERT_TRUE(MeshTopology(mesh).isClosedManifold());
    const SuggestedOrientation orientation = orientationOf(mesh);
    EXPECT_EQ(orientation.isCurrent, c.isCurrent) << c.gap;
    if (!c.isCurrent) {
      // Upside down on the deck: a half turn, reported as 180, never -180.
      EXPECT_EQ(orientation.normal, (Vector3{0, 0, 1}));
      EXPECT_DOUBLE_EQ(orientation.area, 80 * 40);
      EXPECT_EQ(orientation.rotationX.value, 0);
      EXPECT_EQ(orientation.rotationY.value, 180);
    }
  }
}

TEST(OrientationTests, OverhangAreaCountsWhatFacesDownOffTheBed) {
  // A 20 mm cube: nothing overhangs resting on any face.
  const Checker cube = checkerFor(boxMesh(20, 20, 20));
  for (const Vector3& down : {Vector3{0, 0, -1}, Vector3{1, 0, 0}, Vector3{0, -1, 0}}) {
    EXPECT_EQ(cube.overhangArea(down), 0);
  }
  // A pyramid on its tip, 6 wide and 1 high: its four sides lean 18.4° from the horizontal, each
  // 6 wide and √10 along the slope.
  const Checker tip = checkerFor(testing::tipDownPyramid({0, 0, 0}, 3, 1));
  EXPECT_NEAR(tip.overhangArea({0, 0, -1}), 12 * std::sqrt(10.0), 1e-4);
  // Resting on its top, nothing faces down.
  EXPECT_EQ(tip.overhangArea({0, 0, 1}), 0);
  EXPECT_EQ(checkerFor(Mesh()).overhangArea({0, 0, -1}), 0);
}

}  // namespace checkerOrientationTests
}  // namespace zelto
