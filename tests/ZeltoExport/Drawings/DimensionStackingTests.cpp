// Rows, crossings, margins and the placed frames of the dimensions of a sheet.

#include <gtest/gtest.h>

#include <string>

#include "ZeltoExport/Drawings/DimensionPlacement.hpp"
#include "ZeltoExport/Drawings/DimensionStacking.hpp"
#include "ZeltoExport/Support/FixedAdvance.hpp"

namespace zelto {
namespace dimensionStackingTests {

using Kind = SheetView::Kind;
using testing::fixedAdvance;

ViewDimension along(SheetSide side, double low, double high, std::string label, Kind view = Kind::front) {
  ViewDimension d;
  d.view = view;
  d.side = side;
  d.a = isHorizontal(side) ? PlanePoint{low, 0} : PlanePoint{0, low};
  d.b = isHorizontal(side) ? PlanePoint{high, 0} : PlanePoint{0, high};
  d.label = std::move(label);
  return d;
}

TEST(DimensionStackingTests, MarginsGrowWithTheRowsOfTheirSide) {
  const struct {
    std::vector<ViewDimension> dimensions;
    double topMargin;
    std::vector<int> rows;
  } cases[] = {
      {{along(SheetSide::top, 0, 20, "20")}, 15, {0}},
      {{along(SheetSide::top, 0, 30, "30"), along(SheetSide::top, 0, 10, "10"), along(SheetSide::top, 0, 20, "20")},
       29,
       {2, 0, 1}},
  };
  for (const auto& c : cases) {
    const DimensionStack stack = stackDimensions(c.dimensions, 1, fixedAdvance);
    EXPECT_EQ(stack.rows, c.rows);
    EXPECT_DOUBLE_EQ(stack.margins.at(Kind::front).top, c.topMargin);
    EXPECT_EQ(stack.margins.at(Kind::front).bottom, 0);
    EXPECT_TRUE(stack.crossings.empty());
  }
  // Rows are packed in sheet lengths: 0–10 and 10.8–20 come within 1 of each other at 1:1, not at 2:1.
  const std::vector<ViewDimension> pair = {along(SheetSide::left, 0, 10, "1"), along(SheetSide::left, 10.8, 20, "1")};
  EXPECT_EQ(stackDimensions(pair, 1, fixedAdvance).rows, (std::vector<int>{1, 0}));
  EXPECT_EQ(stackDimensions(pair, 2, fixedAdvance).rows, (std::vector<int>{0, 0}));
}

TEST(DimensionStackingTests, FlipsAreTriedBeforeMoves) {
  // The inner short dimension's figures stand beyond its high end, where the outer one's extension
  // line at 25 runs; turning them to the low end clears it.
  const std::vector<ViewDimension> flip = {along(SheetSide::top, -10, 25, "35"),
                                           along(SheetSide::top, 10, 15, "12345")};
  ASSERT_EQ(stackDimensions(flip, 1, fixedAdvance).crossings, (std::vector<std::size_t>{0}));
  const StackedDimensions flipped = resolveCrossings(flip, 1, fixedAdvance);
  EXPECT_TRUE(flipped.dimensions[1].labelAtLow);
  EXPECT_EQ(flipped.dimensions[0].side, SheetSide::top);
  EXPECT_EQ(flipped.dimensions[1].side, SheetSide::top);
  EXPECT_TRUE(stackDimensions(flipped.dimensions, 1, fixedAdvance).crossings.empty());

  // No figures to flip: the outer dimension moves to the other side.
  const std::vector<ViewDimension> move = {along(SheetSide::top, 5, 30, "25"), along(SheetSide::top, 0, 10, "10")};
  const StackedDimensions moved = resolveCrossings(move, 1, fixedAdvance);
  EXPECT_EQ(moved.dimensions[0].side, SheetSide::bottom);
  EXPECT_EQ(moved.rows, (std::vector<int>{0, 0}));
  EXPECT_DOUBLE_EQ(moved.margins.at(Kind::front).top, 15);
  EXPECT_DOUBLE_EQ(moved.margins.at(Kind::front).bottom, 15);
}

TEST(DimensionStackingTests, ViewMarginsAddCaptionsCalloutsAndMinimumRooms) {
  PartMeasures measures;
  measures.outerCorner = PartMeasures::Corner{3, {40, 30}};
  std::map<Kind, ViewCaption> captions;
  captions[Kind::sectionB] = {"COUPE B-B", "Vue de côté"};  // 9 × 2.5 + 2 + 11 × 1.25 = 38.25 wide
  const SheetLayout::Sizes sizes{{Kind::front, {40, 20}}, {Kind::sectionB, {5, 20}}};
  const StackedDimensions result = viewMargins({along(SheetSide::top, 0, 40, "40")}, {Kind::sectionA, Kind::sectionB},
                                               measures, captions, sizes, 2, fixedAdvance, "en_US");
  const SheetLayout::MarginMap& m = result.margins;
  EXPECT_EQ(m.at(Kind::front), (SheetLayout::Margins{7, 7, 15, 0}));
  EXPECT_EQ(m.at(Kind::top), (SheetLayout::Margins{0, 0, 7, 7}));
  // "R 3" is 3 × 1.75 wide.
  EXPECT_EQ(m.at(Kind::sectionA), (SheetLayout::Margins{0, 5.25 + 7.5, 10 + 7.5, 0}));
  // 10 wide on the sheet: the subtitle goes below, and the caption (22.5) sets the right margin.
  EXPECT_EQ(m.at(Kind::sectionB), (SheetLayout::Margins{0, 22.5 - 10, 10 + 4.5, 0}));
}

TEST(DimensionStackingTests, PlacementsGiveLineAndFigureFrames) {
  std::map<Kind, SheetView> views;
  views[Kind::front] = SheetView{Kind::front, ProjectionFrame::front(), {0, 0}, {40, 20}, {}, {100, 50}};
  ViewDimension wide = along(SheetSide::top, 0, 40, "40");
  const ViewDimension narrow = along(SheetSide::left, 0, 3, "12345");
  const ViewDimension elsewhere = along(SheetSide::top, 0, 40, "40", Kind::sectionB);
  const std::vector<ViewDimension> dimensions = {wide, narrow, elsewhere};
  const auto placed = TechnicalDrawing::placements(dimensions, {1, 0, 0}, views, 2, fixedAdvance);
  ASSERT_EQ(placed.size(), 2u);
  const TechnicalDrawing::Placement& top = placed[0];
  EXPECT_TRUE(top.horizontal);
  EXPECT_DOUBLE_EQ(top.line, 50 + 40 + 17);
  EXPECT_EQ(top.from, (PlanePoint{100, 50}));
  EXPECT_EQ(top.to, (PlanePoint{180, 50}));
  EXPECT_EQ(top.lineFrame, (SheetRect{100, 106.5, 80, 1}));
  EXPECT_EQ(top.labelFrame, (SheetRect{140 - 1.75, 108, 3.5, 3.5}));
  const TechnicalDrawing::Placement& left = placed[1];
  EXPECT_FALSE(left.horizontal);
  EXPECT_DOUBLE_EQ(left.line, 90);
  EXPECT_EQ(left.lineFrame, (SheetRect{89.5, 46, 1, 14}));
  EXPECT_EQ(left.labelFrame, (SheetRect{85.5, 60.5, 3.5, 8.75}));
  EXPECT_FALSE(TechnicalDrawing::placement(2, dimensions, {1, 0, 0}, views, 2, fixedAdvance));
  EXPECT_FALSE(TechnicalDrawing::placement(3, dimensions, {1, 0, 0}, views, 2, fixedAdvance));
  EXPECT_FALSE(TechnicalDrawing::placement(0, dimensions, {}, views, 2, fixedAdvance));
}

bool overlap(const SheetRect& a, const SheetRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DimensionStackingTests, StackedFiguresAndLinesOfASideNeverOverlap) {
  std::map<Kind, SheetView> views;
  views[Kind::front] = SheetView{Kind::front, ProjectionFrame::front(), {0, 0}, {60, 40}, {}, {50, 50}};
  std::vector<ViewDimension> dimensions;
  for (const SheetSide side : {SheetSide::top, SheetSide::left}) {
    for (const auto& [low, high] :
         {std::pair{0.0, 60.0}, {0.0, 3.0}, {3.0, 10.0}, {10.0, 14.0}, {20.0, 40.0}, {0.0, 20.0}, {14.0, 60.0}}) {
      dimensions.push_back(along(side, low, high, "1234,5"));
    }
  }
  const StackedDimensions stacked = resolveCrossings(dimensions, 1, fixedAdvance);
  const auto placed = TechnicalDrawing::placements(stacked.dimensions, stacked.rows, views, 1, fixedAdvance);
  ASSERT_EQ(placed.size(), dimensions.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      EXPECT_FALSE(overlap(placed[i].labelFrame, placed[j].labelFrame)) << i << " and " << j;
      EXPECT_FALSE(overlap(placed[i].labelFrame, placed[j].lineFrame)) << i << " and " << j;
      EXPECT_FALSE(overlap(placed[j].labelFrame, placed[i].lineFrame)) << j << " and " << i;
    }
  }
}

}  // namespace dimensionStackingTests
}  // namespace zelto
