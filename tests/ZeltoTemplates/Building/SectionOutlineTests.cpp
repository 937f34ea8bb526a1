// The section outlines that pots, feet and risers are drawn in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/SectionOutline.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace {

using namespace zelto::testing;

TEST(SectionOutlineTests, EachKindHasItsSizeAcrossAndItsArea) {
  const double rounded = 40 * 40 - (4 - std::numbers::pi) * 5 * 5;
  const struct {
    SectionKind kind;
    double area;
    double tolerance;
    double halfWidth;   // along x
    double halfHeight;  // along y
  } cases[] = {
      {SectionKind::round, standardCircleArea(20), 1e-9, 20, 20},
      // The rounded corners are polygons: within a percent of the true arcs.
      {SectionKind::square, rounded, 0.01 * (4 - std::numbers::pi) * 25, 20, 20},
      // Across flats along y, corners on ±x.
      {SectionKind::hexagon, 40 * 40 * std::sqrt(3.0) / 2, 1e-9, 40 / std::sqrt(3.0), 20},
  };
  for (const auto& c : cases) {
    const Profile2D outline = sectionOutline(c.kind, 40, 5);
    EXPECT_NEAR(outline.signedArea().value, c.area, std::max(c.tolerance, 1e-9 * c.area));
    const auto bounds = outline.bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->max.x.value, c.halfWidth, 1e-9);
    EXPECT_NEAR(-bounds->min.x.value, c.halfWidth, 1e-9);
    EXPECT_NEAR(bounds->max.y.value, c.halfHeight, 1e-9);
  }
}

}  // namespace
}  // namespace zelto
