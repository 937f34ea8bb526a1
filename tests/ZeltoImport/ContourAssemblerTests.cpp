#include "ZeltoImport/ContourAssembler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "ZeltoImport/Support/ErrorMatchers.hpp"

namespace zelto {
namespace contourAssemblerTests {

using E = ProfileImportError;
using ContourAssembler::assemble;
using ContourAssembler::Step;

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Flattened circles lose area to their chords; 1e-9 covers rounding in shoelace sums of a few
// hundred points of size 10.
constexpr double rounding = 1e-9;

std::vector<Segment> polygon(const std::vector<PlanePoint>& corners) {
  std::vector<Segment> lines;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    lines.push_back(SegmentLine{corners[i], corners[(i + 1) % corners.size()]});
  }
  return lines;
}

std::vector<Segment> rectangle(double x0, double y0, double x1, double y1) {
  return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

Segment circle(PlanePoint center, double radius, double sweep = 2 * pi) {
  return SegmentArc{center, {radius, radius}, 0.0, 0.0, sweep, {}};
}

std::vector<Segment> joined(std::vector<Segment> a, const std::vector<Segment>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::optional<E> errorOf(const std::vector<Segment>& segments) {
  return importErrorOf([&] { assemble(segments); });
}

TEST(ContourAssemblerTests, ASquareInAnyOrderAndDirectionIsOneCounterClockwiseContour) {
  const std::vector<Segment> square = rectangle(0, 0, 10, 10);
  std::vector<int> order = {0, 1, 2, 3};
  int arrangements = 0;
  do {
    for (int flips = 0; flips < 16; ++flips) {
      std::vector<Segment> segments;
      for (int k = 0; k < 4; ++k) {
        const SegmentLine& line = std::get<SegmentLine>(square[static_cast<std::size_t>(order[k])]);
        segments.push_back((flips >> k) & 1 ? SegmentLine{line.end, line.start} : line);
      }
      const ContourAssembler::Result result = assemble(segments);
      ASSERT_EQ(result.profile.contours.size(), 1u);
      EXPECT_EQ(result.profile.contours[0].size(), 4u);
      EXPECT_DOUBLE_EQ(result.profile.signedArea().value, 100.0);
      EXPECT_EQ(result.chordTolerance, 0.01);
      ++arrangements;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(arrangements, 384);
}

struct FailureCase {
  const char* name;
  std::vector<Segment> segments;
  E error;
};

TEST(ContourAssemblerTests, EachFaultIsNamedAtItsFirstPlace) {
  std::vector<Segment> gap = rectangle(0, 0, 10, 10);
  gap[3] = SegmentLine{{0, 10}, {0, 0.02}};
  const FailureCase cases[] = {
      {"nothing", {}, E::noContour()},
      {"only short lines", {SegmentLine{{0, 0}, {0.01, 0}}, SegmentLine{{5, 5}, {5, 5.005}}}, E::noContour()},
      {"corner missing by 0.02", gap, E::openContour({0, 0})},
      {"open V", {SegmentLine{{0, 0}, {5, 10}}, SegmentLine{{5, 10}, {10, 0}}}, E::openContour({0, 0})},
      {"three lines from one point",
       {SegmentLine{{5, 5}, {0, 0}}, SegmentLine{{5, 5}, {10, 0}}, SegmentLine{{5, 5}, {5, 10}}},
       E::intersection({5, 5})},
      {"squares sharing a corner", joined(rectangle(0, 0, 10, 10), rectangle(10, 10, 20, 20)),
       E::intersection({10, 10})},
      {"there and back", {SegmentLine{{0, 0}, {10, 0}}, SegmentLine{{10, 0}, {0, 0}}}, E::degenerateContour({0, 0})},
      {"collinear loop", polygon({{1, 0}, {5, 0}, {10, 0}}), E::degenerateContour({1, 0})},
      {"bow tie",
       {SegmentLine{{0, 0}, {10, 10}}, SegmentLine{{10, 10}, {10, 0}}, SegmentLine{{10, 0}, {0, 10}},
        SegmentLine{{0, 10}, {0, 0}}},
       E::intersection({5, 5})},
      {"700 by 10", rectangle(0, 0, 700, 10), E::tooLarge(700, 10)},
      {"end far out before any chaining",
       {SegmentLine{{0, 0}, {1, 0}}, SegmentLine{{0, 0}, {-2e6, 3}}},
       E::tooLarge(2e6, 3)},
      {"NaN", joined(rectangle(0, 0, 1, 1), {SegmentLine{{0, nan}, {1, 1}}}), E::malformed(std::nullopt)},
      {"far end before a later NaN",
       {SegmentLine{{0, 0}, {2e6, -4}}, SegmentLine{{nan, 0}, {1, 1}}},
       E::tooLarge(2e6, 4)},
      {"end that overflows",
       {SegmentArc{{0, 0}, {1e300, 1e300}, 0, 0, 1, Affine{1e300, 0, 0, 1, 0, 0}}},
       E::malformed(std::nullopt)},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(errorOf(c.segments), c.error) << c.name;
  }
}

TEST(ContourAssemblerTests, WeldingClosesSmallGapsOnly) {
  std::vector<Segment> square = rectangle(0, 0, 10, 10);
  square[3] = SegmentLine{{0, 10}, {0, 0.008}};
  const ContourAssembler::Result result = assemble(square);
  ASSERT_EQ(result.profile.contours.size(), 1u);
  EXPECT_EQ(result.profile.contours[0].size(), 4u);
}

TEST(ContourAssemblerTests, FullCirclesStandAloneAndTouchingIsRefused) {
  const ContourAssembler::Result alone = assemble({circle({0, 0}, 10)});
  ASSERT_EQ(alone.profile.contours.size(), 1u);
  EXPECT_EQ(alone.profile.contours[0].size(), 71u);
  // A regular 71-gon inscribed in the circle of radius 10.
  EXPECT_NEAR(alone.profile.signedArea().value, 0.5 * 71 * 100 * std::sin(2 * pi / 71), rounding);

  const std::optional<E> touching = errorOf(joined({circle({0, 0}, 10)}, rectangle(10, 0, 20, 10)));
  ASSERT_TRUE(touching);
  EXPECT_EQ(touching->errorCase(), E::Case::intersection);
  const Point2D at = std::get<Point2D>(touching->payload());
  EXPECT_NEAR(at.x.value, 10.0, rounding);
  EXPECT_NEAR(at.y.value, 0.0, rounding);

  // Just short of a full turn, the arc's ends weld to each other and it chains into one contour.
  const ContourAssembler::Result almost = assemble({circle({0, 0}, 10, 6.2831853071)});
  EXPECT_EQ(almost.profile.contours.size(), 1u);
}

TEST(ContourAssemblerTests, NestedSquaresGiveAnOutlineAndAHole) {
  std::vector<Segment> segments = polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  segments = joined(segments, rectangle(2, 2, 8, 8));
  const ContourAssembler::Result result = assemble(segments);
  ASSERT_EQ(result.profile.contours.size(), 2u);
  EXPECT_DOUBLE_EQ(Profile2D(result.profile.contours[0]).signedArea().value, 100.0);
  EXPECT_DOUBLE_EQ(Profile2D(result.profile.contours[1]).signedArea().value, -36.0);
}

TEST(ContourAssemblerTests, ContourCountAndDetailLimits) {
  std::vector<Segment> circles;
  for (int i = 0; i < 64; ++i) circles.push_back(circle({3.0 * (i % 8), 3.0 * (i / 8)}, 1));
  EXPECT_EQ(assemble(circles).profile.contours.size(), 64u);
  circles.push_back(circle({-10, -10}, 1));
  EXPECT_EQ(errorOf(circles), E::tooManyContours(65));

  // 351 chords at 0.01 mm, 249 at 0.02 mm.
  const ContourAssembler::Result large = assemble({circle({0, 0}, 250)});
  EXPECT_EQ(large.chordTolerance, 0.02);
  EXPECT_EQ(large.profile.contours[0].size(), 249u);

  std::vector<PlanePoint> corners;
  for (int i = 0; i < 300; ++i) corners.push_back({50 * std::cos(2 * pi * i / 300), 50 * std::sin(2 * pi * i / 300)});
  EXPECT_EQ(errorOf(polygon(corners)), E::contourTooDetailed(300));
}

TEST(ContourAssemblerTests, ChainingFollowsTheListAndEntersAtWeldedEnds) {
  const std::vector<Segment> segments = {
      SegmentLine{{0, 0}, {10, 0}},
      SegmentLine{{10, 10}, {10, 0}},
      SegmentLine{{0, 10}, {10, 10}},
      SegmentLine{{0, 0}, {0, 10}},
  };
  const std::vector<std::vector<Step>> contours = ContourAssembler::chain({0, 1, 2, 3}, segments);
  const std::vector<std::vector<Step>> expected = {{{0, false}, {1, true}, {2, true}, {3, true}}};
  EXPECT_EQ(contours, expected);
}

TEST(ContourAssemblerTests, WeldingIsTransitiveAndNamesNodesByTheirLowestEnd) {
  const std::vector<PlanePoint> ends = {{5, 5}, {0.016, 0}, {0, 0}, {0.008, 0}, {5.02, 5}, {5.0, 5.01}};
  EXPECT_EQ(ContourAssembler::weld(ends), (std::vector<std::size_t>{0, 1, 1, 1, 4, 0}));
}

TEST(ContourAssemblerTests, EdgesMeetWhereTheyCrossTouchOrOverlap) {
  struct Case {
    const char* name;
    PlanePoint a, b, c, d;
    std::optional<PlanePoint> meeting;
  };
  const Case cases[] = {
      {"cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, PlanePoint{1, 1}},
      {"touch at an end", {0, 0}, {2, 0}, {2, 0}, {2, 5}, PlanePoint{2, 0}},
      {"miss", {0, 0}, {1, 0}, {2, 1}, {2, -1}, std::nullopt},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, std::nullopt},
      {"overlap ahead", {0, 0}, {4, 0}, {3, 0}, {1, 0}, PlanePoint{1, 0}},
      {"overlap behind", {0, 0}, {4, 0}, {-1, 0}, {2, 0}, PlanePoint{0, 0}},
      {"same line, apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, std::nullopt},
      {"same line, behind", {0, 0}, {1, 0}, {-3, 0}, {-2, 0}, std::nullopt},
      {"zero length", {1, 1}, {1, 1}, {0, 1}, {2, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContourAssembler::crossing(c.a, c.b, c.c, c.d), c.meeting) << c.name;
  }
}

TEST(ContourAssemblerTests, CrossingSearchSkipsOnlyNeighbouringEdges) {
  // A contour that touches itself away from its neighbours: the figure-of-eight pinch at (5, 5).
  const std::vector<std::vector<PlanePoint>> pinched = {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}};
  EXPECT_EQ(ContourAssembler::firstCrossing(pinched), (PlanePoint{5, 5}));
  const std::vector<std::vector<PlanePoint>> apart = {{{0, 0}, {1, 0}, {1, 1}}, {{3, 0}, {4, 0}, {4, 1}}};
  EXPECT_EQ(ContourAssembler::firstCrossing(apart), std::nullopt);
}

// Random soups of segments, bad numbers included, end in a profile or an import error.
TEST(ContourAssemblerTests, RandomSoupsEndInAProfileOrAnError) {
  std::mt19937_64 random(49);
  const double specials[] = {nan, 1e300, -1e300, 0.0, 1e6, -1e6, 1e-300};
  const auto number = [&]() -> double {
    const std::uint64_t pick = random() % 10;
    if (pick == 0) return specials[random() % std::size(specials)];
    return static_cast<double>(random() % 2000) / 100.0 - 10.0;
  };
  const auto point = [&] { return PlanePoint{number(), number()}; };
  for (int round = 0; round < 300; ++round) {
    const std::size_t count = round == 0 ? 10000 : random() % 40;
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < count; ++i) {
      switch (random() % 4) {
        case 0:
          segments.push_back(SegmentLine{point(), point()});
          break;
        case 1:
          segments.push_back(SegmentQuadratic{point(), point(), point()});
          break;
        case 2:
          segments.push_back(SegmentCubic{point(), point(), point(), point()});
          break;
        default:
          segments.push_back(SegmentArc{point(), point(), number(), number(), number(),
                                        Affine{number(), number(), number(), number(), number(), number()}});
      }
    }
    try {
      // Whatever comes back keeps to the import's limits.
      const ContourAssembler::Result result = assemble(segments);
      EXPECT_LE(result.profile.contours.size(), 64u);
      for (const Profile2D::Contour& contour : result.profile.contours) EXPECT_LE(contour.size(), 256u);
      const Profile2D::Bounds bounds = *result.profile.bounds();
      EXPECT_LE(bounds.max.x.value - bounds.min.x.value, 600.0);
    } catch (const ProfileImportError&) {
      // The other allowed outcome; any other exception fails the test.
    }
  }
}

}  // namespace contourAssemblerTests
}  // namespace zelto
