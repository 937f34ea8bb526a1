// The Gridfinity grid's cells, outline, magnet holes and foot.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"

namespace zelto {
namespace gridfinityGridTests {

using namespace zelto::testing;

std::vector<std::pair<double, double>> pairs(const std::vector<Point2D>& points) {
  std::vector<std::pair<double, double>> result;
  for (const Point2D& point : points) {
    result.emplace_back(point.x.value, point.y.value);
  }
  return result;
}

TEST(GridfinityGridTests, CellsRunRowByRowFromTheFrontLeft) {
  using Pairs = std::vector<std::pair<double, double>>;
  const struct {
    std::int64_t columns, rows;
    Pairs centres;
  } cases[] = {
      {1, 1, {{0, 0}}},
      {2, 1, {{-21, 0}, {21, 0}}},
      {1, 2, {{0, -21}, {0, 21}}},
      {3, 3, {{-42, -42}, {0, -42}, {42, -42}, {-42, 0}, {0, 0}, {42, 0}, {-42, 42}, {0, 42}, {42, 42}}},
      {0, 3, {}},
      {2, -1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pairs(GridfinityGrid::cellCentres(c.columns, c.rows)), c.centres) << c.columns << " × " << c.rows;
  }
}

TEST(GridfinityGridTests, TheOutlineLeavesHalfAMillimetreBetweenNeighbours) {
  const struct {
    std::int64_t columns, rows;
    double width, depth;
  } cases[] = {{2, 1, 83.5, 41.5}, {3, 3, 125.5, 125.5}, {1, 1, 41.5, 41.5}};
  for (const auto& c : cases) {
    const Profile2D outline = GridfinityGrid::outline(c.columns, c.rows);
    const auto bounds = outline.bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->max.x.value, c.width / 2, 1e-12);
    EXPECT_NEAR(bounds->max.y.value, c.depth / 2, 1e-12);
    EXPECT_NEAR(bounds->min.x.value, -c.width / 2, 1e-12);
    EXPECT_NEAR(outline.signedArea().value, insetOutlineArea(c.width, c.depth, 0), 0.2);
  }
}

TEST(GridfinityGridTests, TheFootWidensInTwoBevelsToItsTopSquare) {
  const Solid foot = gridfinityFoot();
  expectClosedSolid(foot);
  EXPECT_EQ(foot.genus(), 0);
  expectBounds(foot, {-20.75, -20.75, 0}, {20.75, 20.75, 4.75});
  const double expected = insetOutlineFrustum(41.5, 41.5, 2.95, 2.15, 0.8) + insetOutlineArea(41.5, 41.5, 2.15) * 1.8 +
                          insetOutlineFrustum(41.5, 41.5, 2.15, 0, 2.15);
  expectVolume(foot, expected, 1e-3);

  // Half-way up each stretch: inside the top square by 2.55, 2.15 and 1.075.
  const struct { double z, halfSide; } sections[] = {{0.4, 20.75 - 2.55}, {1.7, 20.75 - 2.15}, {3.675, 20.75 - 1.075}};
  for (const auto& section : sections) {
    const auto contours = sectionContours(foot, section.z);
    ASSERT_EQ(contours.size(), 1u) << section.z;
    EXPECT_NEAR(contours[0].max.x.value, section.halfSide, 1e-9) << section.z;
    EXPECT_NEAR(contours[0].min.y.value, -section.halfSide, 1e-9) << section.z;
  }
}

TEST(GridfinityGridTests, FourMagnetHolesPerCellOpenUnderneath) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = 0.2;
  const std::vector<Solid> holes = GridfinityGrid::magnetHoles(GridfinityGrid::cellCentres(2, 1), profile);
  ASSERT_EQ(holes.size(), 8u);
  const double corners[8][2] = {{-34, -13}, {-8, -13}, {-8, 13}, {-34, 13}, {8, -13}, {34, -13}, {34, 13}, {8, 13}};
  for (std::size_t i = 0; i < holes.size(); ++i) {
    SCOPED_TRACE(i);
    // 6.7 mm across, from 1 mm below the underside to 2.4 mm into the foot.
    expectBounds(holes[i], {corners[i][0] - 3.35, corners[i][1] - 3.35, -1},
                 {corners[i][0] + 3.35, corners[i][1] + 3.35, 2.4}, 1e-9);
  }
  expectVolume(holes[0], polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(3.35)), 3.35) * 3.4);
  EXPECT_TRUE(GridfinityGrid::magnetHoles({}, profile).empty());
}

TEST(GridfinityGridTests, PolyholeMagnetsHaveThirteenSides) {
  PrintProfile profile = PrintProfile::standard();
  profile.polyholes = true;
  const std::vector<Solid> holes = GridfinityGrid::magnetHoles(GridfinityGrid::cellCentres(1, 1), profile);
  ASSERT_EQ(holes.size(), 4u);
  expectVolume(holes[0], polygonArea(13, 3.25 / std::cos(std::numbers::pi / 13)) * 3.4);
}

TEST(GridfinityGridTests, ACompensationThatEatsTheMagnetHoleIsRefused) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = -6.5;
  EXPECT_EQ(refusalOf([&] { (void)GridfinityGrid::magnetHoles(GridfinityGrid::cellCentres(1, 1), profile); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  // No cell, no cutter, no refusal.
  EXPECT_EQ(refusalOf([&] { (void)GridfinityGrid::magnetHoles({}, profile); }), "");
}

}  // namespace gridfinityGridTests
}  // namespace zelto
