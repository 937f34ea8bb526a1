// The section outlines that pots, feet and risers are drawn in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/SectionOutline.hpp"
#include "ZeltoTemplates/Support/OffsetLoftVolume.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace sectionOutlineTests {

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

// A square leaning outwards by 0.2 with a bevel of 1: every section is the offset outline, so the
// body's volume is the sum of its slabs' prismatoids, and its bed face is inset by the bevel.
TEST(SectionOutlineTests, ALeaningBodyIsLoftedBetweenOffsetsOfItsOutline) {
  const Profile2D outline = sectionOutline(SectionKind::square, Millimeters(40), Millimeters(6));
  const struct {
    double lean;
    double bevel;
  } cases[] = {{0.2, 0}, {0.2, 1}, {-0.2, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lean) + " " + std::to_string(c.bevel));
    const Solid body = leaningBody(outline, c.lean, Millimeters(20), Millimeters(c.bevel));
    expectPrintableBody(body, 0);
    expectVolume(body, leaningBodyVolume(outline, c.lean, 20, c.bevel), 1e-9);
    expectBounds(body, {-20 - 20 * std::max(c.lean, 0.0), -20 - 20 * std::max(c.lean, 0.0), 0},
                 {20 + 20 * std::max(c.lean, 0.0), 20 + 20 * std::max(c.lean, 0.0), 20},
                 c.lean < 0 ? 1e-9 + std::abs(c.lean) * c.bevel : 1e-9);
    EXPECT_NEAR(body.section(Millimeters(1e-6)).bounds()->max.x.value, 20 - c.bevel, 1e-5);
  }
}

}  // namespace sectionOutlineTests
}  // namespace zelto
