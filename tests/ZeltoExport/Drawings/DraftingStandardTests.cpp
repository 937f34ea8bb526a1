// The drawing conventions: scales, hatching, repeated dimensions, line types and the projection
// symbol.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoExport/Drawings/DraftingStandard.hpp"

namespace zelto {
namespace draftingStandardTests {

using namespace DraftingStandard;

TEST(DraftingStandardTests, EveryStandardScaleHasItsLabel) {
  const char* expected[] = {"50:1", "20:1", "10:1", "5:1", "2:1", "1:1", "1:2", "1:5", "1:10", "1:20", "1:50", "1:100"};
  ASSERT_EQ(Scale::ratios.size(), std::size(expected));
  for (std::size_t i = 0; i < Scale::ratios.size(); ++i) {
    EXPECT_EQ(Scale::label(Scale::ratios[i]), expected[i]) << Scale::ratios[i];
  }
}

TEST(DraftingStandardTests, OtherRatiosRoundHalfAwayAndImpossibleOnesGiveNoLabel) {
  const struct {
    double ratio;
    const char* label;
  } cases[] = {
      {2.5, "3:1"},
      {0.3, "1:3"},
      {1.0 / 2.5, "1:3"},
      {1e18, "1000000000000000000:1"},
      // Not positive, not finite, or past the 64-bit range.
      {0, ""},
      {-2, ""},
      {NAN, ""},
      {INFINITY, ""},
      {1e19, ""},
      {1e-300, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scale::label(c.ratio), c.label) << c.ratio;
  }
}

TEST(DraftingStandardTests, HatchingPitchFollowsTheExtentWithinItsBounds) {
  const struct {
    double extent;
    double pitch;
  } cases[] = {{0, 1.5}, {37.5, 1.5}, {50, 2}, {60, 2.4}, {75, 3}, {1000, 3}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Hatching::pitch(c.extent), c.pitch, 1e-12) << c.extent;
  }
  EXPECT_FALSE(Hatching::isBlackened(1.5, 1.5));
  EXPECT_TRUE(Hatching::isBlackened(1.4, 1.5));
}

TEST(DraftingStandardTests, RepeatedDimensionsNameTheirCount) {
  EXPECT_EQ(Dimensioning::repeated(0, "R3"), "R3");
  EXPECT_EQ(Dimensioning::repeated(1, "R3"), "R3");
  EXPECT_EQ(Dimensioning::repeated(2, "R3"), "2 × R3");
  EXPECT_EQ(Dimensioning::repeated(4, "Ø5"), "4 × Ø5");
}

TEST(DraftingStandardTests, LineTypesOfTheA4Group) {
  const LineGroup group = LineGroup::a4();
  const struct {
    LineType type;
    double width;
    std::vector<double> pattern;
  } cases[] = {
      {LineType::continuousThick, 0.5, {}},
      {LineType::continuousThin, 0.25, {}},
      {LineType::dashedThin, 0.25, {3, 0.75}},
      {LineType::chainThin, 0.25, {6, 0.75, 0.125, 0.75}},
      {LineType::cuttingPlane, 0.25, {6, 0.75, 0.125, 0.75}},
      {LineType::doubleChainThin, 0.25, {6, 0.75, 0.125, 0.75, 0.125, 0.75}},
  };
  ASSERT_EQ(allLineTypes.size(), std::size(cases));
  for (std::size_t i = 0; i < allLineTypes.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(allLineTypes[i], c.type);
    EXPECT_EQ(width(c.type, group), c.width);
    EXPECT_EQ(pattern(c.type, group), c.pattern);
    EXPECT_EQ(isThick(c.type), c.type == LineType::continuousThick);
  }
}

TEST(DraftingStandardTests, CoincidingLinesAreRankedOutlineFirst) {
  const LineType ranked[] = {LineType::continuousThick, LineType::dashedThin,      LineType::cuttingPlane,
                             LineType::chainThin,       LineType::doubleChainThin, LineType::continuousThin};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(priority(ranked[i]), i);
  }
}

TEST(DraftingStandardTests, FirstAngleSymbolScalesWithTheLetteringHeight) {
  const FirstAngleSymbol symbol(3);
  EXPECT_EQ(symbol.width, 15);
  EXPECT_EQ(symbol.height, 6);
  EXPECT_EQ(symbol.circleCenter, (FirstAngleSymbol::Point{12, 3}));
  EXPECT_EQ(symbol.circleRadii, (FirstAngleSymbol::Radii{1.5, 3}));
  EXPECT_EQ(symbol.trapezoid, (std::vector<FirstAngleSymbol::Point>{{0, 1.5}, {6, 0}, {6, 6}, {0, 4.5}}));
  ASSERT_EQ(symbol.axes.size(), 2u);
  EXPECT_EQ(symbol.axes[0], (FirstAngleSymbol::Axis{{-1, 3}, {16, 3}}));
  EXPECT_EQ(symbol.axes[1], (FirstAngleSymbol::Axis{{12, -1}, {12, 7}}));
}

TEST(DraftingStandardTests, DerivedConstantsAgreeWithTheirDefinitions) {
  EXPECT_EQ(Section::designation('B'), "B-B");
  EXPECT_NEAR(Dimensioning::arrowHalfWidth,
              Dimensioning::arrowLength * std::tan(Dimensioning::arrowOpening / 2 * std::numbers::pi / 180), 1e-15);
  EXPECT_NEAR(Axonometry::trueIsometric.coefficients[0], std::sqrt(2.0 / 3.0), 1e-15);
  EXPECT_EQ(LineGroup::a4().thin(), 0.25);
}

}  // namespace draftingStandardTests
}  // namespace zelto
