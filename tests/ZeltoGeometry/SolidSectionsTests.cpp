#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ManifoldHandle.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {
namespace solidSectionsTests {

Solid box(double x, double y, double z) {
  return Solid(std::make_shared<const ManifoldHandle>(zb_cube(x, y, z, false)));
}

// A 10 × 10 × 4 block with a 2 × 2 hole through it, its corner at the origin.
Solid frame() {
  const Profile2D outline = Profile2D::rectangle(10, 10).addingHoles({Profile2D::rectangle(2, 2)}).translated(5, 5);
  const Profile2D::BridgeArrays arrays = outline.bridgeArrays();
  return Solid(std::make_shared<const ManifoldHandle>(zb_extrude(arrays.coordinates.data(), arrays.counts.data(),
                                                                 static_cast<std::int32_t>(arrays.counts.size()), 0, 4,
                                                                 0, 1, 1)));
}

double absoluteArea(const Profile2D::Contour& contour) { return std::abs(Profile2D(contour).signedArea().value); }

TEST(SolidSections, SectionIsNormalisedWithItsHoleClockwise) {
  const Profile2D section = frame().section(2);
  ASSERT_EQ(section.contours.size(), 2u);
  EXPECT_EQ(section, section.normalizedWinding());
  EXPECT_NEAR(section.signedArea().value, 96.0, 1e-9);
  const auto bounds = section.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->min, (Point2D{0, 0}));
  EXPECT_EQ(bounds->max, (Point2D{10, 10}));
  std::vector<double> areas;
  for (const Profile2D::Contour& contour : section.contours) {
    areas.push_back(Profile2D(contour).signedArea().value);
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], -4.0, 1e-9);
  EXPECT_NEAR(areas[1], 100.0, 1e-9);
}

TEST(SolidSections, SectionBesideTheSolidIsEmpty) {
  EXPECT_TRUE(frame().section(5).contours.empty());
  EXPECT_TRUE(Solid::empty().section(0).contours.empty());
}

// Cut once for many heights, each cut is the one section() gives, and a height section() refuses
// gets nothing, whatever its neighbours.
TEST(SolidSections, SeveralSectionsAreEachTheSectionAtItsHeight) {
  const struct {
    const char* name;
    Solid solid;
  } cases[] = {{"frame", frame()},
               {"sphere", Solid::sphere(Millimeters(7), Tessellation::segments(40)).translated(1.5, -2, 3)},
               {"empty", Solid::empty()}};
  const std::vector<double> heights = {2, 0.5, 5, std::nan(""), 3.999, 0, 4, -3.2, 9.5, 2};
  for (const auto& c : cases) {
    std::vector<Millimeters> asked;
    for (const double height : heights) asked.push_back(Millimeters(height));
    const std::vector<std::optional<Profile2D>> cuts = c.solid.sections(asked);
    ASSERT_EQ(cuts.size(), heights.size()) << c.name;
    int made = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      std::optional<Profile2D> one;
      try {
        one = c.solid.section(Millimeters(heights[i]));
      } catch (const GeometryError&) {
        one.reset();
      }
      EXPECT_EQ(cuts[i], one) << c.name << " at " << heights[i];
      made += one && !one->contours.empty() ? 1 : 0;
    }
    // The table crosses each solid but the empty one, and misses it too.
    if (c.solid.isEmpty()) {
      EXPECT_EQ(made, 0);
    } else {
      EXPECT_GE(made, 3) << c.name;
      EXPECT_LT(made, static_cast<int>(heights.size()) - 1) << c.name;
    }
    EXPECT_FALSE(cuts[3]) << c.name << ": a height that is not a number";
  }
  EXPECT_TRUE(frame().sections({}).empty());
}

TEST(SolidSections, ProjectionIsTheShadowOutline) {
  const std::vector<Profile2D::Contour> shadow = box(4, 2, 6).translated(1, 1, 1).projectedContours();
  ASSERT_EQ(shadow.size(), 1u);
  EXPECT_NEAR(absoluteArea(shadow[0]), 8.0, 1e-9);
  const auto bounds = Profile2D(shadow).bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->min, (Point2D{1, 1}));
  EXPECT_EQ(bounds->max, (Point2D{5, 3}));

  EXPECT_NEAR(Profile2D(frame().projectedContours()).normalizedWinding().signedArea().value, 96.0, 1e-9);
}

TEST(SolidSections, RefuseASolidWithAFailureStatus) {
  // A lone triangle is not a closed solid.
  const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint32_t triangles[] = {0, 1, 2};
  const Solid open(
      std::make_shared<const ManifoldHandle>(zb_from_mesh(vertices, 3, triangles, 1), ManifoldHandle::unchecked));
  EXPECT_THROW(open.section(0), GeometryError);
  EXPECT_THROW(open.projectedContours(), GeometryError);
  EXPECT_THROW(open.sections({Millimeters(0)}), GeometryError);

  const Solid missing(std::make_shared<const ManifoldHandle>(nullptr, ManifoldHandle::unchecked));
  try {
    missing.section(0);
    ADD_FAILURE() << "a missing object was sliced";
  } catch (const GeometryError& error) {
    EXPECT_EQ(error, GeometryError::engineException());
  }
  EXPECT_THROW(missing.sections({Millimeters(0), Millimeters(1)}), GeometryError);
}

}  // namespace solidSectionsTests
}  // namespace zelto
