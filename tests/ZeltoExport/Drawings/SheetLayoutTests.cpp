// Placing the views on the sheet: the rooms, gaps and rows, the fit test and the anchor tests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ZeltoExport/Drawings/SheetLayout.hpp"

namespace zelto {
namespace sheetLayoutTests {

using Kind = SheetView::Kind;
using SheetLayout::Arrangement;

constexpr double gap = 16;

TEST(SheetLayoutTests, FrontOnlyTakesMinimumRoomsAndTheColumnGap) {
  const double w = 50;
  const double h = 30;
  const double width = 4 + w + 16 + 0 + 4;
  const double height = 4 + h + 16 + 0 + 4;
  const SheetLayout::Sizes sizes{{Kind::front, {w, h}}};
  const auto exact = SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, 1, {0, 0, width, height}, gap, 0);
  ASSERT_TRUE(exact);
  EXPECT_DOUBLE_EQ(exact->at(Kind::front).x, 4);
  EXPECT_DOUBLE_EQ(exact->at(Kind::front).y, 4 + 16);
  // Absent kinds still get their places in the rows.
  EXPECT_EQ(exact->size(), 4u);
  EXPECT_DOUBLE_EQ(exact->at(Kind::sectionB).x, 4 + w + 16);
  EXPECT_DOUBLE_EQ(exact->at(Kind::top).y, 4);
}

TEST(SheetLayoutTests, ATinyExcessStillFitsALargerOneDoesNot) {
  const SheetLayout::Sizes sizes{{Kind::front, {50, 30}}};
  const double width = 4 + 50 + 16 + 4;
  const double height = 4 + 30 + 16 + 4;
  const struct {
    double excess;
    bool fits;
  } cases[] = {{0, true}, {1e-10, true}, {1e-8, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, 1, {0, 0, width - c.excess, height}, gap, 0)
                  .has_value(),
              c.fits)
        << "width, excess " << c.excess;
    EXPECT_EQ(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, 1, {0, 0, width, height - c.excess}, gap, 0)
                  .has_value(),
              c.fits)
        << "height, excess " << c.excess;
  }
}

TEST(SheetLayoutTests, ViewsShareRowBottomsAndColumnEdgesAndMarginsWidenTheGaps) {
  const SheetLayout::Sizes sizes{{Kind::front, {40, 20}}, {Kind::top, {60, 10}}, {Kind::sectionB, {30, 25}}};
  SheetLayout::MarginMap margins;
  margins[Kind::front] = {15, 22, 29, 0};
  margins[Kind::sectionB] = {8, 0, 0, 0};
  const auto places = SheetLayout::arrange(sizes, margins, Arrangement::sectionBeside, 2, {0, 0, 1000, 1000}, gap, 0);
  ASSERT_TRUE(places);
  EXPECT_DOUBLE_EQ(places->at(Kind::front).x, places->at(Kind::top).x);
  EXPECT_DOUBLE_EQ(places->at(Kind::front).y, places->at(Kind::sectionB).y);
  // The left column is as wide as the top view; the gap holds front's right and B's left margins.
  EXPECT_DOUBLE_EQ(places->at(Kind::sectionB).x - places->at(Kind::front).x, 2 * 60 + 22 + 8);
  // Between the rows: the top view's height, then the gap (larger than 0 + 0).
  EXPECT_DOUBLE_EQ(places->at(Kind::front).y - places->at(Kind::top).y, 2 * 10 + 16);
}

TEST(SheetLayoutTests, HoleReserveWidensTheRoomRightOfSectionA) {
  const SheetLayout::Sizes sizes{{Kind::front, {40, 20}}, {Kind::sectionA, {40, 20}}};
  const auto fits = [&](Arrangement arrangement, double width, double reserve) {
    return SheetLayout::arrange(sizes, {}, arrangement, 1, {0, 0, width, 1000}, gap, reserve).has_value();
  };
  // Beside: 4 + 40 + 16 + 40 + max(4, reserve).
  EXPECT_TRUE(fits(Arrangement::sectionBeside, 104, 4));
  EXPECT_FALSE(fits(Arrangement::sectionBeside, 109, 10));
  EXPECT_TRUE(fits(Arrangement::sectionBeside, 110, 10));
  // Below: section A overhangs by its reserve, beyond the gap and the empty right column.
  // 4 + 40 + 16 + 0 + max(4, 30 - 16).
  EXPECT_TRUE(fits(Arrangement::sectionBelow, 64, 4));
  EXPECT_FALSE(fits(Arrangement::sectionBelow, 73, 30));
  EXPECT_TRUE(fits(Arrangement::sectionBelow, 74, 30));
}

TEST(SheetLayoutTests, LargestMarginCountsPresentKindsOnly) {
  const SheetLayout::Sizes sizes{{Kind::front, {1, 1}}, {Kind::top, {1, 1}}};
  SheetLayout::MarginMap margins;
  margins[Kind::front].left = 3;
  margins[Kind::sectionA].left = 9;  // absent from the sheet
  const Kind kinds[] = {Kind::front, Kind::top, Kind::sectionA};
  EXPECT_EQ(SheetLayout::largestMargin(kinds, SheetSide::left, sizes, margins), 3);
  EXPECT_EQ(SheetLayout::largestMargin(kinds, SheetSide::right, sizes, margins), 0);
  EXPECT_EQ(SheetLayout::largestMargin({}, SheetSide::left, sizes, margins), 0);
}

TEST(SheetLayoutTests, UnusableNumbersGiveNoPlacement) {
  const SheetLayout::Sizes sizes{{Kind::front, {10, 10}}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const SheetLayout::Region region{0, 0, 500, 500};
  EXPECT_FALSE(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, -1, region, gap, 0));
  EXPECT_FALSE(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, nan, region, gap, 0));
  EXPECT_FALSE(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, 1, {0, 0, -5, 500}, gap, 0));
  EXPECT_FALSE(SheetLayout::arrange(sizes, {}, Arrangement::sectionBeside, 1, {inf, 0, 500, 500}, gap, 0));
  EXPECT_FALSE(
      SheetLayout::arrange(sizes, {{Kind::front, {-1, 0, 0, 0}}}, Arrangement::sectionBeside, 1, region, gap, 0));
  EXPECT_FALSE(SheetLayout::arrange({{Kind::front, {inf, 1}}}, {}, Arrangement::sectionBeside, 1, region, gap, 0));
}

ProjectedPolyline regularPolygon(PlanePoint centre, double radius, int corners) {
  ProjectedPolyline line{{}, true};
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * std::numbers::pi * i / corners;
    line.points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return line;
}

TEST(SheetViewTests, CircleAnchorsNeedMoreThanFivePointsAroundTheCentre) {
  const PlanePoint p{3, 4};
  SheetView hexagon;
  hexagon.anchors = {regularPolygon(p, 10, 6)};
  SheetView pentagon;
  pentagon.anchors = {regularPolygon(p, 10, 5)};
  SheetView open = hexagon;
  open.anchors.front().isClosed = false;
  for (const double tolerance : {0.0, 0.02, 1.0}) {
    EXPECT_TRUE(hexagon.hasCircleAnchor(p, tolerance)) << tolerance;
    EXPECT_FALSE(pentagon.hasCircleAnchor(p, tolerance)) << tolerance;
    EXPECT_FALSE(open.hasCircleAnchor(p, tolerance)) << tolerance;
  }
  EXPECT_FALSE(hexagon.hasCircleAnchor({3, 5}, 0.02));
}

TEST(SheetViewTests, NearAnchorMeasuresToSegmentsAndClosingEdges) {
  SheetView view;
  view.anchors = {ProjectedPolyline{{{0, 0}, {10, 0}}, false}};
  const double t = 0.02;
  const struct {
    PlanePoint point;
    bool near;
  } cases[] = {{{5, 0.02}, true},     {{5, -0.0199}, true}, {{-0.02, 0}, true},
               {{10.01, 0.01}, true}, {{5, 0.03}, false},   {{10.03, 0}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(view.isNearAnchor(c.point, t), c.near) << c.point.x << ", " << c.point.y;
  }
  SheetView triangle;
  triangle.anchors = {ProjectedPolyline{{{0, 0}, {10, 0}, {10, 10}}, true}};
  EXPECT_TRUE(triangle.isNearAnchor({5, 5}, t));  // on the closing edge
  triangle.anchors.front().isClosed = false;
  EXPECT_FALSE(triangle.isNearAnchor({5, 5}, t));
  SheetView dot;
  dot.anchors = {ProjectedPolyline{{{1, 1}}, false}, ProjectedPolyline{}};
  EXPECT_TRUE(dot.isNearAnchor({1, 1.01}, t));
  EXPECT_FALSE(dot.isNearAnchor({1, 1.1}, t));
}

}  // namespace sheetLayoutTests
}  // namespace zelto
