#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/TextProfiles.hpp"

namespace zelto {
namespace textProfilesTests {

using Kind = GlyphOutlines::Kind;
using Contour = Profile2D::Contour;

GeometryError errorOf(std::string_view string, std::string_view fontName, double size) {
  try {
    (void)TextProfiles::glyphProfiles(string, fontName, Millimeters(size), Tessellation::standard);
  } catch (const GeometryError& error) {
    return error;
  }
  throw std::runtime_error("no error");
}

double shoelace(const Contour& contour) {
  double sum = 0.0;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D& a = contour[i];
    const Point2D& b = contour[(i + 1) % contour.size()];
    sum += a.x.value * b.y.value - b.x.value * a.y.value;
  }
  return sum / 2.0;
}

double distanceToSegment(double px, double py, const Point2D& a, const Point2D& b) {
  const double dx = b.x.value - a.x.value, dy = b.y.value - a.y.value;
  const double t = std::clamp(((px - a.x.value) * dx + (py - a.y.value) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (a.x.value + t * dx), py - (a.y.value + t * dy));
}

// The largest distance from the curve, sampled finely, to the polyline.
template <class Curve>
double deviation(const Contour& polyline, Curve curve) {
  double worst = 0.0;
  for (int k = 0; k <= 2000; ++k) {
    const auto [x, y] = curve(k / 2000.0);
    double nearest = 1e300;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
      nearest = std::min(nearest, distanceToSegment(x, y, polyline[i], polyline[i + 1]));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST(TextProfilesTest, FlatteningToleranceFollowsTheTessellation) {
  EXPECT_DOUBLE_EQ(TextProfiles::flatteningTolerance(Tessellation::draft, 10.0), 0.05);
  EXPECT_DOUBLE_EQ(TextProfiles::flatteningTolerance(Tessellation::segments(4), 10.0), 10.0 / 8.0);
  EXPECT_DOUBLE_EQ(TextProfiles::flatteningTolerance(Tessellation::segments(-3), 10.0), 10.0 / 8.0);
  EXPECT_DOUBLE_EQ(TextProfiles::flatteningTolerance(Tessellation::segments(100), 10.0), 10.0 / 100.0);
}

TEST(TextProfilesTest, SubdivisionCountIsWangsBoundWithinOneToSixtyFour) {
  EXPECT_EQ(TextProfiles::subdivisionCount(0.0, 0.25, 0.01), 1);
  EXPECT_EQ(TextProfiles::subdivisionCount(0.01, 0.25, 0.01), 1);
  EXPECT_EQ(TextProfiles::subdivisionCount(4.0, 0.25, 0.01), 10);
  EXPECT_EQ(TextProfiles::subdivisionCount(4.0, 0.75, 0.01), 18);
  EXPECT_EQ(TextProfiles::subdivisionCount(1e6, 0.75, 0.01), 64);
  EXPECT_EQ(TextProfiles::subdivisionCount(1.0, 0.25, 0.0), 64);
  EXPECT_EQ(TextProfiles::subdivisionCount(1.0, 0.25, -1.0), 64);
  EXPECT_EQ(TextProfiles::subdivisionCount(1.0, 0.25, std::nan("")), 64);
}

TEST(TextProfilesTest, CurvesStayWithinTheTolerance) {
  const double tolerance = 0.01;
  Contour current{Point2D{0.0, 0.0}};
  std::vector<Contour> contours;
  TextProfiles::addPathElement({Kind::quadCurveTo, {Point2D{5.0, 10.0}, Point2D{10.0, 0.0}}}, current, contours,
                               tolerance);
  // ⌈√(20 × 0.25 / 0.01)⌉ = 23 pieces after the start point.
  ASSERT_EQ(current.size(), 24u);
  EXPECT_EQ(current.back(), (Point2D{10.0, 0.0}));
  EXPECT_LE(deviation(current,
                      [](double t) {
                        const double u = 1 - t;
                        return std::pair{2 * t * u * 5.0 + t * t * 10.0, 2 * t * u * 10.0};
                      }),
            tolerance);

  Contour cubic{Point2D{0.0, 0.0}};
  TextProfiles::addPathElement({Kind::curveTo, {Point2D{0.0, 8.0}, Point2D{10.0, 8.0}, Point2D{10.0, 0.0}}}, cubic,
                               contours, tolerance);
  EXPECT_EQ(cubic.back(), (Point2D{10.0, 0.0}));
  EXPECT_LE(
      deviation(cubic,
                [](double t) {
                  const double u = 1 - t;
                  return std::pair{3 * t * t * u * 10.0 + t * t * t * 10.0, 3 * t * u * u * 8.0 + 3 * t * t * u * 8.0};
                }),
      tolerance);
  EXPECT_TRUE(contours.empty());
}

TEST(TextProfilesTest, CurvesWithoutAStartPointAreIgnored) {
  Contour current;
  std::vector<Contour> contours;
  TextProfiles::addPathElement({Kind::quadCurveTo, {Point2D{1.0, 1.0}, Point2D{2.0, 0.0}}}, current, contours, 0.01);
  TextProfiles::addPathElement({Kind::curveTo, {Point2D{1.0, 1.0}, Point2D{2.0, 1.0}, Point2D{3.0, 0.0}}}, current,
                               contours, 0.01);
  EXPECT_TRUE(current.empty());
  EXPECT_TRUE(contours.empty());
}

TEST(TextProfilesTest, ContoursEndOnMovesAndClosesAndNeedThreePoints) {
  const std::vector<GlyphOutlines::Element> path{
      {Kind::moveTo, {Point2D{0.0, 0.0}}},
      {Kind::lineTo, {Point2D{1.0, 0.0}}},
      {Kind::moveTo, {Point2D{5.0, 0.0}}},
      {Kind::lineTo, {Point2D{6.0, 0.0}}},
      {Kind::lineTo, {Point2D{6.0, 1.0}}},
      {Kind::lineTo, {Point2D{5.0, 0.0}}},
      {Kind::closeSubpath, {}},
      {Kind::moveTo, {Point2D{8.0, 0.0}}},
      {Kind::lineTo, {Point2D{9.0, 0.0}}},
      {Kind::lineTo, {Point2D{9.0, 0.0}}},
      {Kind::lineTo, {Point2D{9.0, 1e-10}}},
      {Kind::lineTo, {Point2D{8.0, 0.0}}},
  };
  const std::vector<Contour> contours = TextProfiles::flattenedContours(path, 0.01);
  // The two-point contour is dropped; the repeated closing point goes; the last contour, ended by
  // the end of the path, collapses to two distinct points and goes too.
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_EQ(contours[0], (Contour{Point2D{5.0, 0.0}, Point2D{6.0, 0.0}, Point2D{6.0, 1.0}}));
}

Contour square(double x0, double y0, double side, bool counterClockwise) {
  Contour contour{Point2D{x0, y0}, Point2D{x0 + side, y0}, Point2D{x0 + side, y0 + side}, Point2D{x0, y0 + side}};
  if (!counterClockwise) {
    std::reverse(contour.begin(), contour.end());
  }
  return contour;
}

TEST(TextProfilesTest, GlyphProfilesKeepTheFontsDirectionsWithTheInkPositive) {
  const struct {
    const char* label;
    std::vector<Contour> contours;
    std::vector<bool> counterClockwise;
  } cases[] = {
      // PostScript outlines already run counter-clockwise around the ink.
      {"outline and counter", {square(0, 0, 4, true), square(1, 1, 2, false)}, {true, false}},
      // TrueType outlines run the other way round: everything is turned.
      {"clockwise outline and counter", {square(0, 0, 4, false), square(1, 1, 2, true)}, {true, false}},
      // A mark overlapping its letter, or starting on its edge, is ink, not a counter.
      {"overlapping part", {square(0, 0, 4, false), square(3, -1, 2, false)}, {true, true}},
      {"part hanging from an edge", {square(0, 0, 4, true), square(1, -2, 2, true)}, {true, true}},
  };
  for (const auto& c : cases) {
    const Profile2D profile = TextProfiles::glyphProfile(c.contours);
    ASSERT_EQ(profile.contours.size(), c.counterClockwise.size()) << c.label;
    for (std::size_t i = 0; i < c.counterClockwise.size(); ++i) {
      EXPECT_EQ(shoelace(profile.contours[i]) > 0.0, c.counterClockwise[i]) << c.label << ", contour " << i;
    }
  }
}

TEST(TextProfilesTest, SizeIsCheckedFirstThenTheLineThenTheFont) {
  EXPECT_EQ(errorOf("a\nb", "NoSuchFont", 0.0).name(), "size");
  EXPECT_EQ(errorOf("a\nb", "NoSuchFont", std::nan("")).name(), "size");
  for (const std::string text : {"", "a\nb", "a\rb", "\r\n", "a\u2028b", "a\u2029", "\u0085", "a\u000Bb", "a\fb"}) {
    EXPECT_EQ(errorOf(text, "NoSuchFont", 10.0),
              GeometryError::invalidParameter("string", "doit tenir sur une ligne non vide."))
        << text;
  }
  EXPECT_EQ(errorOf("abc", "NoSuchFont-Bold", 10.0),
            GeometryError::invalidParameter("fontName", "police « NoSuchFont-Bold » introuvable."));
  EXPECT_EQ(errorOf("abc", "nimbussans-bold", 10.0).name(), "fontName");
  // The length is checked before any face is looked for.
  EXPECT_EQ(errorOf(std::string(TextProfiles::maximumTextBytes + 1, 'a'), "NoSuchFont", 10.0),
            GeometryError::invalidParameter("string", "dépasse 4096 octets."));
  EXPECT_EQ(errorOf(std::string(TextProfiles::maximumTextBytes, 'a'), "NoSuchFont", 10.0).name(), "fontName");
}

TEST(TextProfilesTest, GlyphsWithoutInkGiveNoProfile) {
  EXPECT_TRUE(TextProfiles::glyphProfiles("   ", "Helvetica-Bold", 10.0, Tessellation::standard).empty());
  EXPECT_TRUE(TextProfiles::glyphProfiles("\U0010FFFD", "Helvetica-Bold", 10.0, Tessellation::standard).empty());
  EXPECT_EQ(TextProfiles::glyphProfiles("a b\u2603", "Helvetica-Bold", 10.0, Tessellation::standard).size(), 3u);
}

TEST(TextProfilesTest, CountersAreClockwiseHolesInsideCounterClockwiseOutlines) {
  const std::vector<Profile2D> profiles =
      TextProfiles::glyphProfiles("o8", "Helvetica-Bold", 10.0, Tessellation::standard);
  ASSERT_EQ(profiles.size(), 2u);
  ASSERT_EQ(profiles[0].contours.size(), 2u);
  ASSERT_EQ(profiles[1].contours.size(), 3u);
  for (const Profile2D& profile : profiles) {
    int outlines = 0;
    for (const Contour& contour : profile.contours) {
      outlines += shoelace(contour) > 0 ? 1 : 0;
    }
    EXPECT_EQ(outlines, 1);
    EXPECT_GT(profile.signedArea().value, 0.0);
  }
  // The second glyph stands to the right of the first, on the baseline.
  EXPECT_GT(profiles[1].bounds()->min.x.value, profiles[0].bounds()->max.x.value);
  EXPECT_NEAR(profiles[1].bounds()->min.y.value, 0.0, 0.3);
}

TEST(TextProfilesTest, CoarserTessellationsGiveFewerPoints) {
  const auto pointCount = [](const Tessellation& tessellation) {
    std::size_t count = 0;
    for (const Profile2D& profile : TextProfiles::glyphProfiles("O", "Helvetica", 10.0, tessellation)) {
      for (const Contour& contour : profile.contours) count += contour.size();
    }
    return count;
  };
  EXPECT_LT(pointCount(Tessellation::segments(4)), pointCount(Tessellation::segments(100)));
  EXPECT_LT(pointCount(Tessellation::draft), pointCount(Tessellation::fine));
}

}  // namespace textProfilesTests
}  // namespace zelto
