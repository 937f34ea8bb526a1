#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/ThreadedRod.hpp"

namespace zelto {
namespace threadedRodTests {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

double radiusOf(const Point2D& point) { return std::hypot(point.x.value, point.y.value); }

TEST(ThreadedRodLayout, M3CoarseOverTenMillimetres) {
  const ThreadedRod rod = ThreadedRod::layout(3, 0.5, 10, 0, Tessellation::standard);
  ASSERT_EQ(rod.crossSection.contours.size(), 1u);
  const auto& contour = rod.crossSection.contours[0];
  EXPECT_EQ(contour.size(), 48u);  // the tolerance alone would give 28
  EXPECT_EQ(rod.divisions, 480);
  EXPECT_EQ(rod.twist.value, 7200.0);
  EXPECT_EQ(rod.length.value, 10.0);

  double smallest = infinity;
  double largest = 0;
  for (const Point2D& point : contour) {
    smallest = std::min(smallest, radiusOf(point));
    largest = std::max(largest, radiusOf(point));
  }
  EXPECT_NEAR(largest, 1.5, 1e-12);
  EXPECT_NEAR(smallest, 1.5 - 0.5 * std::sqrt(3.0) / 2 * 5 / 8, 1e-12);
  EXPECT_NEAR(smallest, 1.22937, 1e-5);
}

TEST(ThreadedRodLayout, ProfileFollowsTheIsoBasicProfileAroundTheAxis) {
  // With 48 points each point is 1/48 turn from the last, so the phase falls by pitch/48 a point:
  // crest for the first 3 points after the start, flank down, root, flank up, crest again.
  const ThreadedRod rod = ThreadedRod::layout(3, 0.5, 10, 0, Tessellation::standard);
  const auto& contour = rod.crossSection.contours[0];
  const double crest = 1.5;
  const double depth = 0.5 * std::sqrt(3.0) / 2 * 5 / 8;
  const double root = crest - depth;
  EXPECT_NEAR(radiusOf(contour[0]), crest, 1e-12);
  EXPECT_NEAR(contour[0].y.value, 0.0, 1e-12);
  EXPECT_NEAR(radiusOf(contour[2]), crest, 1e-12);  // phase 46/48 p, still on the crest
  EXPECT_NEAR(radiusOf(contour[6]), root + depth * (42.0 / 48 - 10.0 / 16) / (5.0 / 16), 1e-12);
  EXPECT_NEAR(radiusOf(contour[24]), root, 1e-12);  // half a turn: the root
  EXPECT_NEAR(radiusOf(contour[42]), crest - depth * (6.0 / 48 - 1.0 / 16) / (5.0 / 16), 1e-12);
  // Counter-clockwise, as the extrusion expects of an outline.
  double twiceArea = 0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D& a = contour[i];
    const Point2D& b = contour[(i + 1) % contour.size()];
    twiceArea += a.x.value * b.y.value - b.x.value * a.y.value;
  }
  EXPECT_GT(twiceArea, 0);
}

TEST(ThreadedRodLayout, LargeDiametersFollowTheTessellation) {
  EXPECT_EQ(ThreadedRod::layout(100, 2, 5, 0, Tessellation::standard).crossSection.contours[0].size(), 160u);
  EXPECT_EQ(ThreadedRod::layout(3, 0.5, 5, 0, Tessellation::segments(64)).crossSection.contours[0].size(), 64u);
}

TEST(ThreadedRodLayout, AtLeastOneDivision) {
  const ThreadedRod rod = ThreadedRod::layout(3, 1, 0.01, 0, Tessellation::standard);
  EXPECT_EQ(rod.divisions, 1);
}

TEST(ThreadedRodLayout, RadialOffsetMovesEveryRadius) {
  const ThreadedRod plain = ThreadedRod::layout(3, 0.5, 1, 0, Tessellation::standard);
  const ThreadedRod widened = ThreadedRod::layout(3, 0.5, 1, 0.2, Tessellation::standard);
  ASSERT_EQ(plain.crossSection.contours[0].size(), widened.crossSection.contours[0].size());
  for (std::size_t i = 0; i < plain.crossSection.contours[0].size(); ++i) {
    EXPECT_NEAR(radiusOf(widened.crossSection.contours[0][i]) - radiusOf(plain.crossSection.contours[0][i]), 0.2,
                1e-12);
  }
}

struct RefusedCase {
  double diameter;
  double pitch;
  double length;
  double radialOffset;
  std::string name;
  std::string reason;
};

TEST(ThreadedRodLayout, RefusesBadParametersInOrder) {
  const RefusedCase cases[] = {
      {0, 0, 0, nan, "diameter", "doit être strictement positif (reçu 0.0 mm)."},
      {3, -0.5, 0, nan, "pitch", "doit être strictement positif (reçu -0.5 mm)."},
      {3, 0.5, infinity, nan, "length", "doit être strictement positif (reçu inf mm)."},
      {3, 0.5, 10, nan, "radialOffset", "doit être fini (reçu nan mm)."},
      {2, 3, 10, 0, "pitch", "trop grand pour ce diamètre."},
      {3, 0.5, 10, -1.3, "pitch", "trop grand pour ce diamètre."},
      // Sections beyond what the mesh adapter can count are refused before anything is made.
      {3, 0.5, 1e9, 0, "length", "trop de sections pour être construit."},
      // 24 million sections of 48 points: the vertices would fit, the triangles not.
      {3, 0.5, 5e5, 0, "length", "trop de sections pour être construit."},
      {3, 1e-300, 1e300, 0, "length", "trop de sections pour être construit."},
  };
  for (const RefusedCase& c : cases) {
    try {
      ThreadedRod::layout(c.diameter, c.pitch, c.length, c.radialOffset, Tessellation::standard);
      ADD_FAILURE() << c.name << " " << c.reason << ": accepted";
    } catch (const GeometryError& error) {
      EXPECT_EQ(error, GeometryError::invalidParameter(c.name, c.reason)) << error.what();
    }
  }
}

}  // namespace threadedRodTests
}  // namespace zelto
