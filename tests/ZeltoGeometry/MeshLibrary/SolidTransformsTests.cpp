#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/AdapterTestSupport.hpp"

namespace zelto {
namespace solidTransformsTests {

using testing::boxOf;
using testing::isClosedManifold;
using testing::readMesh;
using testing::SolidPtr;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class SolidTransforms : public ::testing::Test {
 protected:
  // A box from (1, 2, 3) to (3, 5, 7): volume 24, off the origin so that every axis shows.
  SolidPtr box{zb_translate(SolidPtr{zb_cube(2, 3, 4, false)}.get(), 1, 2, 3)};
};

TEST_F(SolidTransforms, TranslateMovesTheBox) {
  EXPECT_EQ(boxOf(box.get()), (std::array<double, 6>{1, 2, 3, 3, 5, 7}));
  EXPECT_DOUBLE_EQ(zb_volume(box.get()), 24.0);
}

TEST_F(SolidTransforms, IdentitiesKeepVolumeAndBox) {
  const SolidPtr results[] = {SolidPtr{zb_translate(box.get(), 0, 0, 0)}, SolidPtr{zb_rotate(box.get(), 0, 0, 0)},
                              SolidPtr{zb_scale(box.get(), 1, 1, 1)}, SolidPtr{zb_rotate(box.get(), 360, -720, 0)}};
  for (const SolidPtr& result : results) {
    EXPECT_EQ(zb_volume(result.get()), zb_volume(box.get()));
    EXPECT_EQ(boxOf(result.get()), boxOf(box.get()));
  }
}

TEST_F(SolidTransforms, QuarterTurnsAreExact) {
  // About z by 90: (x, y) -> (-y, x).
  SolidPtr turned{zb_rotate(box.get(), 0, 0, 90)};
  EXPECT_EQ(boxOf(turned.get()), (std::array<double, 6>{-5, 1, 3, -2, 3, 7}));
  // About x by -90: (y, z) -> (z, -y).
  SolidPtr tipped{zb_rotate(box.get(), -90, 0, 0)};
  EXPECT_EQ(boxOf(tipped.get()), (std::array<double, 6>{1, 3, -5, 3, 7, -2}));
  SolidPtr half{zb_rotate(box.get(), 0, 180, 0)};
  EXPECT_EQ(boxOf(half.get()), (std::array<double, 6>{-3, 2, -7, -1, 5, -3}));
  EXPECT_EQ(zb_volume(half.get()), 24.0);
}

TEST_F(SolidTransforms, RotationAppliesXThenYThenZ) {
  // The unit cube ends below the xy plane in the first quadrant; z, then y, then x would have put
  // it at x 0..1, y -1..0, z 0..1.
  SolidPtr cube{zb_cube(1, 1, 1, false)};
  SolidPtr rotated{zb_rotate(cube.get(), 90, 90, 90)};
  SolidPtr stepwise{
      zb_rotate(SolidPtr{zb_rotate(SolidPtr{zb_rotate(cube.get(), 90, 0, 0)}.get(), 0, 90, 0)}.get(), 0, 0, 90)};
  EXPECT_EQ(boxOf(rotated.get()), boxOf(stepwise.get()));
  EXPECT_EQ(boxOf(rotated.get()), (std::array<double, 6>{0, 0, -1, 1, 1, 0}));
}

TEST_F(SolidTransforms, MirrorsAndNegativeScalesStayOutward) {
  const SolidPtr results[] = {SolidPtr{zb_mirror(box.get(), 1, 0, 0)}, SolidPtr{zb_scale(box.get(), -1, 1, 1)},
                              SolidPtr{zb_scale(box.get(), -2, -1, -1)}, SolidPtr{zb_mirror(box.get(), 1, 1, 1)}};
  const double volumes[] = {24, 24, 48, 24};
  for (std::size_t i = 0; i < std::size(results); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(zb_volume(results[i].get()), volumes[i], 1e-12);
    EXPECT_TRUE(isClosedManifold(readMesh(results[i].get())));
  }
  EXPECT_EQ(boxOf(results[0].get()), (std::array<double, 6>{-3, 2, 3, -1, 5, 7}));
  EXPECT_EQ(boxOf(results[2].get()), (std::array<double, 6>{-6, -5, -7, -2, -2, -3}));
}

TEST_F(SolidTransforms, ScaleMultipliesVolume) {
  SolidPtr scaled{zb_scale(box.get(), 2, 0.5, 3)};
  EXPECT_DOUBLE_EQ(zb_volume(scaled.get()), 72.0);
  EXPECT_EQ(boxOf(scaled.get()), (std::array<double, 6>{2, 1, 9, 6, 2.5, 21}));
}

TEST_F(SolidTransforms, FlatteningOrMissingPlaneGivesEmpty) {
  SolidPtr flat{zb_scale(box.get(), 1, 0, 1)};
  EXPECT_EQ(zb_status(flat.get()), 0);
  EXPECT_TRUE(zb_is_empty(flat.get()));
  SolidPtr noPlane{zb_mirror(box.get(), 0, 0, 0)};
  EXPECT_EQ(zb_status(noPlane.get()), 0);
  EXPECT_TRUE(zb_is_empty(noPlane.get()));
}

TEST_F(SolidTransforms, NonFiniteArgumentsFailWithNonFiniteVertex) {
  const SolidPtr results[] = {SolidPtr{zb_translate(box.get(), nan, 0, 0)}, SolidPtr{zb_rotate(box.get(), 0, inf, 0)},
                              SolidPtr{zb_scale(box.get(), 1, 1, inf)}, SolidPtr{zb_mirror(box.get(), nan, 1, 0)},
                              SolidPtr{zb_scale(box.get(), 1e308, 1e308, 1e308)}};
  for (const SolidPtr& result : results) {
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(zb_status(result.get()), 1);
    EXPECT_TRUE(zb_is_empty(result.get()));
  }
}

TEST_F(SolidTransforms, FailedSolidsKeepTheirStatus) {
  SolidPtr failed{meshlib::newSolid({}, 2)};
  const SolidPtr results[] = {SolidPtr{zb_translate(failed.get(), 1, 0, 0)}, SolidPtr{zb_rotate(failed.get(), 0, 0, 1)},
                              SolidPtr{zb_scale(failed.get(), 2, 2, 2)},     SolidPtr{zb_mirror(failed.get(), 0, 0, 1)},
                              SolidPtr{zb_mirror(failed.get(), 0, 0, 0)},    SolidPtr{zb_hull(failed.get())}};
  for (const SolidPtr& result : results) EXPECT_EQ(zb_status(result.get()), 2);
}

TEST_F(SolidTransforms, ReceiverIsNotChanged) {
  const auto before = readMesh(box.get());
  SolidPtr moved{zb_rotate(box.get(), 10, 20, 30)};
  const auto after = readMesh(box.get());
  EXPECT_EQ(before.vertices, after.vertices);
  EXPECT_EQ(before.triangles, after.triangles);
}

TEST(SolidTransformsOfNothing, NullSolidsGiveNull) {
  EXPECT_EQ(zb_translate(nullptr, 1, 2, 3), nullptr);
  EXPECT_EQ(zb_rotate(nullptr, 1, 2, 3), nullptr);
  EXPECT_EQ(zb_scale(nullptr, 1, 2, 3), nullptr);
  EXPECT_EQ(zb_mirror(nullptr, 1, 0, 0), nullptr);
  EXPECT_EQ(zb_hull(nullptr), nullptr);
}

}  // namespace solidTransformsTests
}  // namespace zelto
