#include "ZeltoTemplates/Building/Placement.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace placementTests {

using namespace zelto::testing;

TEST(PolygonProfileTests, APolygonProfileKeepsItsPointsAsGiven) {
  // Clockwise stays clockwise, and nothing closes the contour.
  const std::vector<Point2D> clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const Profile2D profile = polygonProfile(clockwise);
  ASSERT_EQ(profile.contours.size(), 1u);
  EXPECT_EQ(profile.contours[0], clockwise);
  EXPECT_LT(profile.signedArea().value, 0);
  EXPECT_EQ(polygonProfile({}).contours, std::vector<Profile2D::Contour>{{}});
}

TEST(SpacedPositionsTests, BothEndsAreKeptAndTheStepIsEven) {
  const struct {
    std::int64_t count;
    double from, to;
    std::vector<double> positions;
  } cases[] = {
      {0, 5, 9, {}},
      {-3, 5, 9, {}},
      {1, 5, 9, {7}},
      {2, 5, 9, {5, 9}},
      {3, 5, 9, {5, 7, 9}},
      {3, 9, 5, {9, 7, 5}},
      {5, -10, 10, {-10, -5, 0, 5, 10}},
      {2, 4, 4, {4, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spacedPositions(c.count, c.from, c.to), c.positions) << c.count << " " << c.from << " " << c.to;
  }
}

// A 10 × 4 rectangle centred on (3, 1), extruded 2 mm: off-centre, so that every turn shows.
Profile2D offCentreRectangle() { return Profile2D({Point2D{-2, -1}, Point2D{8, -1}, Point2D{8, 3}, Point2D{-2, 3}}); }

TEST(TurnedExtrusionTests, TheTurnsApplyAboutXThenYThenZ) {
  const struct {
    const char* name;
    Degrees x, y, z;
    Vector3D min, max;
  } cases[] = {
      {"none", 0, 0, 0, {-2, -1, 0}, {8, 3, 2}},
      // Z to +Y, Y to -Z.
      {"-90 about x", -90, 0, 0, {-2, 0, -3}, {8, 2, 1}},
      // Then +X to +Y: the profile's x runs along y, its y up z, the extrusion along +x.
      {"90 about x then 90 about z", 90, 0, 90, {0, -2, -1}, {2, 8, 3}},
      // The order matters: about z first would leave the extrusion along -y.
      {"90 about y", 0, 90, 0, {0, -1, -8}, {2, 3, 2}},
      {"90 about x then 90 about y", 90, 90, 0, {-1, -2, -8}, {3, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solid turned = turnedExtrusion(offCentreRectangle(), 2, c.x, c.y, c.z);
    expectClosedSolid(turned);
    expectVolume(turned, 10 * 4 * 2, 1e-12);
    expectBounds(turned, c.min, c.max, 1e-12);
  }
}

TEST(TurnedExtrusionTests, TheExtrusionsRefusalsPassThrough) {
  EXPECT_EQ(refusalOf([] { turnedExtrusion(offCentreRectangle(), 0, 90); }).rfind("height: ", 0), 0u);
}

}  // namespace placementTests
}  // namespace zelto
