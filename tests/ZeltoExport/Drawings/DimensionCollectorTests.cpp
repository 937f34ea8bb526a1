// Which declared dimensions reach which view and side, and which radii get callouts.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "ZeltoExport/Drawings/DimensionCollector.hpp"

namespace zelto {
namespace dimensionCollectorTests {

using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Kind = SheetView::Kind;

ProjectedPolyline box(double w, double h) { return {{{0, 0}, {w, 0}, {w, h}, {0, h}}, true}; }

ProjectedPolyline hexagon(PlanePoint centre, double radius) {
  ProjectedPolyline line{{}, true};
  for (int i = 0; i < 6; ++i) {
    const double a = std::numbers::pi * i / 3;
    line.points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return line;
}

// A 40 × 30 × 20 block with a hole of radius 3 at (10, 15) seen from above.
DimensionCollector collector() {
  DimensionCollector c;
  c.views[Kind::front] = SheetView{Kind::front, ProjectionFrame::front(), {0, 0}, {40, 20}, {box(40, 20)}, {}};
  c.views[Kind::top] =
      SheetView{Kind::top, ProjectionFrame::top(), {0, 0}, {40, 30}, {box(40, 30), hexagon({10, 15}, 3)}, {}};
  c.views[Kind::part2] = SheetView{Kind::part2, ProjectionFrame::front(), {0, 0}, {40, 20}, {box(40, 20)}, {}};
  return c;
}

FunctionalDimension dimension(Vector3D from, Vector3D to, Axis axis, std::vector<View> views, bool fromAxis = false,
                              std::optional<FunctionalDimension::Symbol> symbol = std::nullopt) {
  return FunctionalDimension(from, to, axis, std::move(views), 1, false, std::nullopt, fromAxis, false, false, symbol,
                             std::nullopt);
}

struct Expected {
  Kind view;
  SheetSide side;
};

TEST(DimensionCollectorTests, TheFirstFittingViewAndTheSideOfTheMiddleDecide) {
  const struct {
    const char* name;
    FunctionalDimension dimension;
    int part;
    std::optional<Expected> expected;
  } cases[] = {
      {"views order", dimension({0, 0, 0}, {40, 0, 0}, Axis::x, {View::top, View::front}), 0,
       Expected{Kind::top, SheetSide::bottom}},
      {"y is not seen from the front", dimension({0, 0, 0}, {0, 30, 0}, Axis::y, {View::front}), 0, std::nullopt},
      {"middle at the centre height", dimension({0, 0, 10}, {40, 0, 10}, Axis::x, {View::front}), 0,
       Expected{Kind::front, SheetSide::top}},
      {"middle on the centre line", dimension({20, 0, 0}, {20, 0, 20}, Axis::z, {View::front}), 0,
       Expected{Kind::front, SheetSide::right}},
      {"left of the centre line", dimension({0, 0, 0}, {0, 0, 20}, Axis::z, {View::front}), 0,
       Expected{Kind::front, SheetSide::left}},
      {"from a hole's axis", dimension({10, 15, 0}, {40, 15, 0}, Axis::x, {View::top}, true), 0,
       Expected{Kind::top, SheetSide::top}},
      // Ends that no view draws: the first view that shows the axis, so that no dimension is lost.
      {"hole centre without the axis flag", dimension({10, 15, 0}, {40, 15, 0}, Axis::x, {View::top}), 0,
       Expected{Kind::top, SheetSide::top}},
      {"ends drawn in a later view", dimension({10, 15, 0}, {40, 15, 0}, Axis::x, {View::front, View::top}, true), 0,
       Expected{Kind::top, SheetSide::top}},
      {"ends drawn in no view", dimension({10, 15, 5}, {30, 15, 5}, Axis::x, {View::front, View::top}, true), 0,
       Expected{Kind::front, SheetSide::bottom}},
      {"second part from the front", dimension({0, 0, 0}, {40, 0, 0}, Axis::x, {View::front}), 1,
       Expected{Kind::part2, SheetSide::bottom}},
      {"second part from above", dimension({0, 0, 0}, {40, 0, 0}, Axis::x, {View::top}), 1, std::nullopt},
      {"ends beyond 64-bit hundredths", dimension({0, 0, 0}, {1e300, 0, 0}, Axis::x, {View::front}), 0, std::nullopt},
  };
  for (const auto& c : cases) {
    DimensionCollector collected = collector();
    collected.add(c.dimension, c.part, "en_US");
    ASSERT_EQ(collected.placed.size(), c.expected ? 1u : 0u) << c.name;
    if (c.expected) {
      EXPECT_EQ(collected.placed[0].view, c.expected->view) << c.name;
      EXPECT_EQ(collected.placed[0].side, c.expected->side) << c.name;
      EXPECT_TRUE(collected.placed[0].isAnchored);
      EXPECT_FALSE(collected.placed[0].labelAtLow);
    }
  }
}

TEST(DimensionCollectorTests, AnExtentIsShownOnceToTheHundredth) {
  DimensionCollector c = collector();
  c.add(dimension({0, 0, 0}, {10.001, 0, 0}, Axis::x, {View::front}), 0, "en_US");
  c.add(dimension({9.998, 0, 20}, {0, 0, 20}, Axis::x, {View::front}), 0, "en_US");
  c.add(dimension({0, 0, 0}, {10.001, 0, 0}, Axis::x, {View::front}), 1, "en_US");
  ASSERT_EQ(c.placed.size(), 2u);
  EXPECT_EQ(c.placed[0].label, "10");
  EXPECT_EQ(c.placed[0].b.x, 10.001);
  EXPECT_EQ(c.placed[1].view, Kind::part2);
}

TEST(DimensionCollectorTests, RadiiBecomeCalloutsWhenTheirArcIsDrawn) {
  DimensionCollector c = collector();
  c.add(dimension({10, 15, 5}, {13, 15, 5}, Axis::x, {View::front, View::top}, false,
                  FunctionalDimension::Symbol::radius),
        0, "en_US");
  c.add(dimension({10, 15, 0}, {10, 15, 0}, Axis::x, {View::top}, false, FunctionalDimension::Symbol::radius), 0,
        "en_US");
  EXPECT_TRUE(c.placed.empty());
  ASSERT_EQ(c.callouts.size(), 1u);
  EXPECT_EQ(c.callouts[0], (RadiusCallout{Kind::top, {10, 15}, {13, 15}, "R 3"}));
}

}  // namespace dimensionCollectorTests
}  // namespace zelto
