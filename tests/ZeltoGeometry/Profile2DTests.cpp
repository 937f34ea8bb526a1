#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace profile2DTests {

using Contour = Profile2D::Contour;

constexpr double pi = 3.141592653589793;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

Point2D pt(double x, double y) { return Point2D{Millimeters{x}, Millimeters{y}}; }

Contour square(double minX, double minY, double size) {
  return {pt(minX, minY), pt(minX + size, minY), pt(minX + size, minY + size), pt(minX, minY + size)};
}

Contour centredSquare(double size) { return square(-size / 2, -size / 2, size); }

Tessellation fixedSegments(std::int64_t count) { return Tessellation::segments(count); }

Contour reversed(Contour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

double contourArea(const Contour& contour) { return Profile2D(contour).signedArea().value; }

// Runs the operation and checks that it fails with exactly this parameter name and reason.
void expectRefused(const std::function<void()>& operation, const std::string& name, const std::string& reason) {
  try {
    operation();
    ADD_FAILURE() << "expected a refusal of \"" << name << "\": " << reason;
  } catch (const GeometryError& error) {
    EXPECT_TRUE(error == GeometryError::invalidParameter(name, reason)) << "expected \"" << name << "\": " << reason;
  }
}

void expectPointNear(const Point2D& actual, double x, double y, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x.value, x, tolerance);
  EXPECT_NEAR(actual.y.value, y, tolerance);
}

void expectNoDuplicatePoints(const Contour& contour) {
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const Point2D& a = contour[i];
    const Point2D& b = contour[(i + 1) % contour.size()];
    EXPECT_GT(std::hypot(a.x.value - b.x.value, a.y.value - b.y.value), 1e-9) << "at point " << i;
  }
}

// MARK: constructors

TEST(Profile2DConstructors, RectangleStartsAtTheLowerLeftCornerCounterClockwise) {
  const Profile2D profile = Profile2D::rectangle(Millimeters{4}, Millimeters{2});
  EXPECT_EQ(profile, Profile2D(Contour{pt(-2, -1), pt(2, -1), pt(2, 1), pt(-2, 1)}));
  EXPECT_DOUBLE_EQ(profile.signedArea().value, 8.0);
}

TEST(Profile2DConstructors, RoundedRectangleHasFourArcsOfAQuarterOfTheSegments) {
  // 12 segments per circle: 3 per corner, 4 points per corner.
  const Profile2D profile =
      Profile2D::roundedRectangle(Millimeters{20}, Millimeters{10}, Millimeters{2}, fixedSegments(12));
  ASSERT_EQ(profile.contours.size(), 1u);
  const Contour& contour = profile.contours[0];
  ASSERT_EQ(contour.size(), 16u);
  expectPointNear(contour[0], 8, -5);
  expectPointNear(contour[3], 10, -3);
  expectPointNear(contour[4], 10, 3);
  expectPointNear(contour[12], -10, -3);
  expectPointNear(contour[15], -8, -5);
  const double expectedArea = 20 * 10 - (4 - 4 * 3 * 0.5 * std::sin(pi / 6)) * 4;  // Corners cut by chords.
  EXPECT_NEAR(profile.signedArea().value, expectedArea, 1e-9);
}

TEST(Profile2DConstructors, RoundedRectangleWhoseArcsMeetMergesTheirEnds) {
  const Profile2D profile =
      Profile2D::roundedRectangle(Millimeters{20}, Millimeters{10}, Millimeters{5}, Tessellation::standard);
  ASSERT_EQ(profile.contours.size(), 1u);
  // The standard tessellation gives a 5 mm radius 52 segments, 13 per corner.
  EXPECT_EQ(profile.contours[0].size(), 4u * 14u - 2u);
  expectNoDuplicatePoints(profile.contours[0]);
  EXPECT_TRUE(profile.isSimple());
}

TEST(Profile2DConstructors, RoundedRectangleWithoutRadiusIsTheRectangle) {
  EXPECT_EQ(Profile2D::roundedRectangle(Millimeters{20}, Millimeters{10}, Millimeters{0}, Tessellation::standard),
            Profile2D::rectangle(Millimeters{20}, Millimeters{10}));
}

TEST(Profile2DConstructors, RoundedRectangleRefusesItsParametersInOrder) {
  const auto build = [](double w, double d, double r) {
    return [=] { Profile2D::roundedRectangle(Millimeters{w}, Millimeters{d}, Millimeters{r}, Tessellation::standard); };
  };
  expectRefused(build(20, 10, 5.0001), "cornerRadius", "dépasse la moitié du plus petit côté.");
  expectRefused(build(0, 10, 1), "width", "doit être strictement positif (reçu 0.0 mm).");
  expectRefused(build(20, -2, -1), "depth", "doit être strictement positif (reçu -2.0 mm).");
  expectRefused(build(20, 10, -1), "cornerRadius", "doit être positif ou nul (reçu -1.0 mm).");
}

TEST(Profile2DConstructors, SlotIsAStadiumAlongX) {
  const Profile2D profile = Profile2D::slot(Millimeters{30}, Millimeters{10}, fixedSegments(12));
  ASSERT_EQ(profile.contours.size(), 1u);
  const Contour& contour = profile.contours[0];
  ASSERT_EQ(contour.size(), 14u);  // Two half circles of 6 segments, 7 points each.
  expectPointNear(contour[0], 10, -5);
  expectPointNear(contour[3], 15, 0);
  expectPointNear(contour[6], 10, 5);
  expectPointNear(contour[7], -10, 5);
  expectPointNear(contour[13], -10, -5);
  EXPECT_GT(profile.signedArea().value, 0.0);
}

TEST(Profile2DConstructors, SlotAsLongAsItIsWideIsACircle) {
  const Profile2D profile = Profile2D::slot(Millimeters{10}, Millimeters{10}, fixedSegments(12));
  ASSERT_EQ(profile.contours.size(), 1u);
  ASSERT_EQ(profile.contours[0].size(), 12u);
  expectNoDuplicatePoints(profile.contours[0]);
  for (const Point2D& p : profile.contours[0]) {
    EXPECT_NEAR(std::hypot(p.x.value, p.y.value), 5.0, 1e-12);
  }
}

TEST(Profile2DConstructors, SlotRefusesALengthBelowItsWidth) {
  for (const double length : {9.99, infinity, -infinity, nan}) {
    expectRefused([=] { Profile2D::slot(Millimeters{length}, Millimeters{10}, Tessellation::standard); }, "length",
                  "doit être au moins égale à la largeur.");
  }
  expectRefused([] { Profile2D::slot(Millimeters{10}, Millimeters{-1}, Tessellation::standard); }, "width",
                "doit être strictement positif (reçu -1.0 mm).");
}

TEST(Profile2DConstructors, CircleTakesTheTessellationsSegmentCount) {
  const Profile2D fixed = Profile2D::circle(Millimeters{3}, fixedSegments(12));
  ASSERT_EQ(fixed.contours.size(), 1u);
  ASSERT_EQ(fixed.contours[0].size(), 12u);
  EXPECT_EQ(fixed.contours[0][0], pt(3, 0));
  expectPointNear(fixed.contours[0][3], 0, 3);

  EXPECT_EQ(Profile2D::circle(Millimeters{10}, Tessellation::standard).contours[0].size(), 72u);
}

TEST(Profile2DConstructors, RegularPolygonStartsOnItsRotation) {
  const Profile2D hexagon = Profile2D::regularPolygon(6, Millimeters{2}, Degrees{30});
  ASSERT_EQ(hexagon.contours[0].size(), 6u);
  expectPointNear(hexagon.contours[0][0], 2 * std::cos(pi / 6), 1);
  expectPointNear(hexagon.contours[0][1], 0, 2);
  EXPECT_NEAR(hexagon.signedArea().value, 1.5 * std::sqrt(3.0) * 4, 1e-12);

  EXPECT_EQ(Profile2D::regularPolygon(0, Millimeters{2}, Degrees{0}), Profile2D(std::vector<Contour>{Contour{}}));
  EXPECT_THROW(Profile2D::regularPolygon(-1, Millimeters{2}, Degrees{0}), GeometryError);
}

TEST(Profile2DConstructors, StarAlternatesOuterAndInnerRadius) {
  const Profile2D star = Profile2D::star(5, Millimeters{10}, Millimeters{4});
  ASSERT_EQ(star.contours.size(), 1u);
  const Contour& contour = star.contours[0];
  ASSERT_EQ(contour.size(), 10u);
  expectPointNear(contour[0], 0, 10);
  expectPointNear(contour[1], -4 * std::sin(pi / 5), 4 * std::cos(pi / 5));
  for (std::size_t i = 0; i < contour.size(); ++i) {
    EXPECT_NEAR(std::hypot(contour[i].x.value, contour[i].y.value), i % 2 == 0 ? 10.0 : 4.0, 1e-12);
  }
  EXPECT_GT(star.signedArea().value, 0.0);
  EXPECT_TRUE(star.isSimple());
  EXPECT_THROW(Profile2D::star(-2, Millimeters{10}, Millimeters{4}), GeometryError);
}

// MARK: transforms

TEST(Profile2DTransforms, MovePointsWithoutRenormalising) {
  const Profile2D profile(Contour{pt(1, 0), pt(2, 0), pt(2, 3)});
  const Profile2D turned = profile.rotated(Degrees{90});
  expectPointNear(turned.contours[0][0], 0, 1, 1e-15);
  expectPointNear(turned.contours[0][2], -3, 2, 1e-15);

  EXPECT_EQ(profile.translated(Millimeters{1}, Millimeters{-2}), Profile2D(Contour{pt(2, -2), pt(3, -2), pt(3, 1)}));

  const Profile2D mirrored = profile.scaled(-1, 2);
  EXPECT_EQ(mirrored, Profile2D(Contour{pt(-1, 0), pt(-2, 0), pt(-2, 6)}));
  EXPECT_DOUBLE_EQ(mirrored.signedArea().value, -2 * profile.signedArea().value);
}

TEST(Profile2DTransforms, AddedHolesRunClockwise) {
  const Profile2D outer = Profile2D::rectangle(Millimeters{10}, Millimeters{10});
  const Profile2D counterClockwise = Profile2D::rectangle(Millimeters{2}, Millimeters{2});
  const Profile2D clockwise = Profile2D(reversed(centredSquare(4)));
  const Profile2D shortContour(Contour{pt(0, 0), pt(1, 1)});
  const Profile2D result = outer.addingHoles({counterClockwise, clockwise, shortContour});
  ASSERT_EQ(result.contours.size(), 4u);
  EXPECT_EQ(result.contours[0], outer.contours[0]);
  EXPECT_EQ(result.contours[1], reversed(counterClockwise.contours[0]));
  EXPECT_EQ(result.contours[2], clockwise.contours[0]);
  EXPECT_EQ(result.contours[3], shortContour.contours[0]);
  EXPECT_DOUBLE_EQ(result.signedArea().value, 100 - 4 - 16);
}

// MARK: winding

TEST(Profile2DWinding, AlternatesByContainmentDepth) {
  const Profile2D profile(std::vector<Contour>{reversed(centredSquare(10)), centredSquare(6),
                                               reversed(centredSquare(2)), square(20, 20, 1)});
  const Profile2D normalised = profile.normalizedWinding();
  ASSERT_EQ(normalised.contours.size(), 4u);
  EXPECT_EQ(normalised.contours[0], centredSquare(10));
  EXPECT_EQ(normalised.contours[1], reversed(centredSquare(6)));
  EXPECT_EQ(normalised.contours[2], centredSquare(2));  // An island inside the hole.
  EXPECT_EQ(normalised.contours[3], square(20, 20, 1));
  EXPECT_DOUBLE_EQ(normalised.signedArea().value, 100 - 36 + 4 + 1);
}

TEST(Profile2DWinding, DropsRepeatedClosingPointsAndEmptyContours) {
  const Contour closed{pt(0, 0), pt(0, 1), pt(1, 1), pt(1, 0), pt(0, 0)};
  const Profile2D normalised = Profile2D(std::vector<Contour>{closed, Contour{}}).normalizedWinding();
  EXPECT_EQ(normalised, Profile2D(Contour{pt(1, 0), pt(1, 1), pt(0, 1), pt(0, 0)}));
}

TEST(Profile2DWinding, FlatOutlineIsReversedAndStaysFlat) {
  const Profile2D flat(Contour{pt(0, 0), pt(1, 0), pt(2, 0)});
  const Profile2D normalised = flat.normalizedWinding();
  EXPECT_EQ(normalised, Profile2D(Contour{pt(2, 0), pt(1, 0), pt(0, 0)}));
  EXPECT_EQ(normalised.signedArea().value, 0.0);
}

// MARK: offset

TEST(Profile2DOffset, SquareGrowsAndShrinksWithSharpCorners) {
  const Profile2D square10 = Profile2D::rectangle(Millimeters{10}, Millimeters{10});
  EXPECT_EQ(square10.offset(Millimeters{1}), Profile2D::rectangle(Millimeters{12}, Millimeters{12}));

  const Profile2D small = square10.offset(Millimeters{-4.9});
  ASSERT_EQ(small.contours.size(), 1u);
  ASSERT_EQ(small.contours[0].size(), 4u);
  const Contour expected = centredSquare(0.2);
  for (std::size_t i = 0; i < 4; ++i) {
    expectPointNear(small.contours[0][i], expected[i].x.value, expected[i].y.value, 1e-12);
  }
  for (const double distance : {-5.0, -4.99999}) {  // The second leaves an area below 1e-9 mm².
    expectRefused([&] { square10.offset(Millimeters{distance}); }, "distance",
                  "le décalage fait disparaître un contour.");
  }
}

TEST(Profile2DOffset, NormalisesAClockwiseOutlineFirst) {
  const Profile2D clockwise(reversed(centredSquare(10)));
  const Profile2D grown = clockwise.offset(Millimeters{1});
  EXPECT_DOUBLE_EQ(grown.signedArea().value, 144.0);
}

TEST(Profile2DOffset, HolesShrinkWhenTheMaterialGrows) {
  const Profile2D framed = Profile2D::rectangle(Millimeters{10}, Millimeters{10})
                               .addingHoles({Profile2D::rectangle(Millimeters{2}, Millimeters{2})});
  const Profile2D grown = framed.offset(Millimeters{0.5});
  ASSERT_EQ(grown.contours.size(), 2u);
  EXPECT_EQ(grown.contours[0], centredSquare(11));
  ASSERT_EQ(grown.contours[1].size(), 4u);
  EXPECT_NEAR(contourArea(grown.contours[1]), -1.0, 1e-12);
  const auto holeBounds = Profile2D(grown.contours[1]).bounds();
  ASSERT_TRUE(holeBounds.has_value());
  expectPointNear(holeBounds->min, -0.5, -0.5, 1e-12);
  expectPointNear(holeBounds->max, 0.5, 0.5, 1e-12);

  expectRefused([&] { framed.offset(Millimeters{1}); }, "distance", "le décalage fait disparaître un contour.");
}

TEST(Profile2DOffset, KeepsTheVerticesOfACirclePointForPoint) {
  const Profile2D circle = Profile2D::circle(Millimeters{10}, Tessellation::standard);
  const std::size_t n = circle.contours[0].size();
  const Profile2D grown = circle.offset(Millimeters{2});
  ASSERT_EQ(grown.contours[0].size(), n);
  const double radius = 10 + 2 / std::cos(pi / static_cast<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D& source = circle.contours[0][i];
    expectPointNear(grown.contours[0][i], source.x.value * radius / 10, source.y.value * radius / 10, 1e-9);
  }
}

TEST(Profile2DOffset, DropsAnEdgeThatCollapses) {
  // The small chamfer vanishes when shrinking by more than its size; its neighbours then meet.
  const Profile2D chamfered(Contour{pt(0, 0), pt(10, 0), pt(10, 9.8), pt(9.8, 10), pt(0, 10)});
  const Profile2D shrunk = chamfered.offset(Millimeters{-1});
  ASSERT_EQ(shrunk.contours.size(), 1u);
  ASSERT_EQ(shrunk.contours[0].size(), 4u);
  const Contour expected = square(1, 1, 8);
  for (std::size_t i = 0; i < 4; ++i) {
    expectPointNear(shrunk.contours[0][i], expected[i].x.value, expected[i].y.value, 1e-12);
  }
  // A small offset keeps every edge.
  EXPECT_EQ(chamfered.offset(Millimeters{-0.01}).contours[0].size(), 5u);
}

TEST(Profile2DOffset, RefusesASpikeWhateverTheDistance) {
  // At (10, 0) the outline turns back by 179°.
  const double turn = 179 * pi / 180;
  const Profile2D spike(Contour{pt(0, 0), pt(10, 0), pt(10 + 10 * std::cos(turn), 10 * std::sin(turn)), pt(0, 10)});
  for (const double distance : {1.0, -0.01, 0.001}) {
    expectRefused([&] { spike.offset(Millimeters{distance}); }, "distance",
                  "un angle du profil est trop aigu pour être décalé.");
  }
}

TEST(Profile2DOffset, RefusesOutlinesThatMeetOrHolesThatEscape) {
  const Profile2D pair(std::vector<Contour>{square(0, 0, 10), square(11, 2, 6)});
  expectRefused([&] { pair.offset(Millimeters{1}); }, "distance", "le profil décalé se recoupe.");

  const Profile2D framed = Profile2D::rectangle(Millimeters{10}, Millimeters{10})
                               .addingHoles({Profile2D::rectangle(Millimeters{2}, Millimeters{2})});
  expectRefused([&] { framed.offset(Millimeters{-3}); }, "distance", "un trou dépasse le contour qui l'entoure.");
}

TEST(Profile2DOffset, ChecksContoursThenDistance) {
  const Profile2D figureEight(Contour{pt(0, 0), pt(2, 2), pt(2, 0), pt(0, 2)});
  EXPECT_EQ(figureEight.offset(Millimeters{0}), figureEight.normalizedWinding());
  expectRefused([&] { figureEight.offset(Millimeters{infinity}); }, "distance", "doit être fini.");
  expectRefused([&] { figureEight.offset(Millimeters{nan}); }, "distance", "doit être fini.");
  expectRefused(
      [] {
        Profile2D(Contour{pt(0, 0), pt(1, 1)}).offset(Millimeters{nan});
      },
      "profile", "un contour a moins de 3 points.");
}

// MARK: measures

TEST(Profile2DMeasures, SimplicityCountsOnlyProperCrossings) {
  const Profile2D figureEight(Contour{pt(0, 0), pt(2, 2), pt(2, 0), pt(0, 2)});
  EXPECT_FALSE(figureEight.isSimple());
  EXPECT_TRUE(Profile2D(std::vector<Contour>{square(0, 0, 1), square(1, 0, 1)}).isSimple());
  EXPECT_TRUE(
      Profile2D(std::vector<Contour>{square(0, 0, 2), square(1, 1, 1)}).isSimple());  // Overlap along two sides.
  EXPECT_FALSE(Profile2D(std::vector<Contour>{square(0, 0, 2), square(1, 1, 2)}).isSimple());
  EXPECT_TRUE(Profile2D(std::vector<Contour>{centredSquare(10), reversed(centredSquare(2))}).isSimple());
  EXPECT_TRUE(Profile2D().isSimple());
}

// Every pair of edges compared, the plain way.
bool crossesNowhere(const Profile2D& profile) {
  struct Edge {
    Point2D a, b;
    std::size_t contour, index, count;
  };
  std::vector<Edge> edges;
  for (std::size_t c = 0; c < profile.contours.size(); ++c) {
    const Contour& contour = profile.contours[c];
    for (std::size_t i = 0; i < contour.size(); ++i) {
      edges.push_back({contour[i], contour[(i + 1) % contour.size()], c, i, contour.size()});
    }
  }
  const auto side = [](const Point2D& a, const Point2D& b, const Point2D& p) {
    const double value =
        (b.x.value - a.x.value) * (p.y.value - a.y.value) - (b.y.value - a.y.value) * (p.x.value - a.x.value);
    return (value > 0) - (value < 0);
  };
  for (std::size_t e = 0; e < edges.size(); ++e) {
    for (std::size_t f = e + 1; f < edges.size(); ++f) {
      const Edge& p = edges[e];
      const Edge& q = edges[f];
      if (p.contour == q.contour && (f - e == 1 || f - e == p.count - 1)) {
        continue;
      }
      const int s1 = side(p.a, p.b, q.a), s2 = side(p.a, p.b, q.b);
      const int s3 = side(q.a, q.b, p.a), s4 = side(q.a, q.b, p.b);
      if (s1 * s2 < 0 && s3 * s4 < 0) {
        return false;
      }
    }
  }
  return true;
}

TEST(Profile2DMeasures, SimplicityAgreesWithComparingEveryPair) {
  // Small integer grids give many touching, collinear and crossing cases.
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>((state >> 16) % 7);
  };
  int simpleCount = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<Contour> contours(1 + round % 3);
    for (Contour& contour : contours) {
      const int points = 3 + round % 4;
      for (int i = 0; i < points; ++i) {
        contour.push_back(pt(next(), next()));
      }
    }
    const Profile2D profile(contours);
    EXPECT_EQ(profile.isSimple(), crossesNowhere(profile)) << "round " << round;
    simpleCount += crossesNowhere(profile) ? 1 : 0;
  }
  EXPECT_GT(simpleCount, 20);
  EXPECT_LT(simpleCount, 380);
}

// A band 0.5 wide that zig-zags up between x = 0 and x = 100: every edge spans nearly the whole
// width, so sorting along x alone separates none of them.
Contour zigZagBand(int pointsPerSide) {
  Contour left;
  Contour right;
  for (int i = 0; i < pointsPerSide; ++i) {
    const double x = (i % 2) * 100.0;
    left.push_back(pt(x, i));
    right.push_back(pt(x + 0.5, i));
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

TEST(Profile2DMeasures, SimplicityOfALongZigZagBand) {
  const Contour band = zigZagBand(10000);
  EXPECT_TRUE(Profile2D(band).isSimple());
  for (const std::size_t poked : {std::size_t{2}, std::size_t{5001}, std::size_t{9998}}) {
    Contour crossing = band;
    crossing[poked].x = Millimeters(crossing[poked].x.value + 1.0);  // pokes through the other side
    EXPECT_FALSE(Profile2D(crossing).isSimple()) << "point " << poked;
  }
}

TEST(Profile2DMeasures, AreaAndBoundsIgnoreWhatTheyCannotMeasure) {
  EXPECT_EQ(Profile2D(Contour{pt(0, 0), pt(5, 5)}).signedArea().value, 0.0);
  EXPECT_FALSE(Profile2D(std::vector<Contour>{Contour{}}).bounds().has_value());
  EXPECT_FALSE(Profile2D().bounds().has_value());

  const Profile2D profile(std::vector<Contour>{Contour{pt(3, -1)}, square(-2, 0, 4), Contour{pt(0, 0), pt(1, 7)}});
  const auto bounds = profile.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->min, pt(-2, -1));
  EXPECT_EQ(bounds->max, pt(3, 7));
  EXPECT_DOUBLE_EQ(profile.signedArea().value, 16.0);
}

// MARK: checks

TEST(Profile2DChecks, ContourCheckReportsTheFirstFault) {
  struct Case {
    std::vector<Contour> contours;
    const char* reason;
  };
  const std::vector<Case> cases{
      {{}, "ne contient aucun contour."},
      {{Contour{}}, "un contour a moins de 3 points."},
      {{square(0, 0, 1), Contour{pt(0, 0), pt(nan, 1)}}, "un contour a moins de 3 points."},
      {{Contour{pt(0, 0), pt(1, 0), pt(0, infinity)}, Contour{pt(0, 0)}}, "contient une coordonnée non finie."},
      {{Contour{pt(nan, 0), pt(1, 0), pt(0, 1)}}, "contient une coordonnée non finie."},
  };
  for (const Case& c : cases) {
    expectRefused([&] { Profile2D(c.contours).validateContours(); }, "profile", c.reason);
  }
  EXPECT_NO_THROW(Profile2D(square(0, 0, 1)).validateContours());
  EXPECT_NO_THROW(Profile2D(reversed(square(0, 0, 1))).validateContours());
}

TEST(Profile2DChecks, ShapeCheckRefusesCrossingsThenEmptyArea) {
  expectRefused(
      [] {
        Profile2D(Contour{pt(0, 0), pt(2, 2), pt(2, 0), pt(0, 2)}).validateShape();
      },
      "profile", "des contours se recoupent.");
  expectRefused([] { Profile2D(reversed(square(0, 0, 1))).validateShape(); }, "profile", "l'aire du profil est nulle.");
  expectRefused(
      [] {
        Profile2D(Contour{pt(0, 0), pt(1, 0), pt(2, 0)}).validateShape();
      },
      "profile", "l'aire du profil est nulle.");
  expectRefused([] { Profile2D().validateShape(); }, "profile", "ne contient aucun contour.");
  EXPECT_NO_THROW(Profile2D(std::vector<Contour>{centredSquare(4), reversed(centredSquare(2))}).validateShape());
}

// MARK: clean-up

TEST(Profile2DCleanUp, DuplicatePointsAndEmptyContoursGo) {
  const Profile2D profile(std::vector<Contour>{
      Contour{pt(0, 0), pt(0, 1e-10), pt(1, 0), pt(1, 1), pt(1e-10, 0)},
      Contour{},
      Contour{pt(5, 5), pt(5, 5)},
  });
  const std::vector<Contour> cleaned = profile.removingDuplicatePoints(1e-9);
  ASSERT_EQ(cleaned.size(), 2u);
  EXPECT_EQ(cleaned[0], (Contour{pt(0, 0), pt(1, 0), pt(1, 1)}));
  EXPECT_EQ(cleaned[1], (Contour{pt(5, 5)}));
  // Exactly at the tolerance counts as a duplicate.
  EXPECT_EQ(Profile2D(Contour{pt(0, 0), pt(0.5, 0), pt(2, 0)}).removingDuplicatePoints(0.5),
            (std::vector<Contour>{Contour{pt(0, 0), pt(2, 0)}}));
}

TEST(Profile2DCleanUp, CollinearPointsBetweenTheirNeighboursGo) {
  const Contour withMidpoints{pt(0, 0), pt(1, 0), pt(2, 0), pt(2, 2), pt(0, 2), pt(0, 1)};
  EXPECT_EQ(Profile2D::removingCollinearPoints(withMidpoints), (Contour{pt(0, 0), pt(2, 0), pt(2, 2), pt(0, 2)}));

  // A point that doubles back is not between its neighbours and stays.
  const Contour backtrack{pt(0, 0), pt(2, 0), pt(1, 0), pt(1, 1)};
  EXPECT_EQ(Profile2D::removingCollinearPoints(backtrack), backtrack);

  const Contour triangle{pt(0, 0), pt(1, 0), pt(2, 0)};
  EXPECT_EQ(Profile2D::removingCollinearPoints(triangle), triangle);

  const Contour line{pt(0, 0), pt(1, 0), pt(2, 0), pt(3, 0), pt(4, 0)};
  EXPECT_EQ(Profile2D::removingCollinearPoints(line).size(), 3u);
}

TEST(Profile2DCleanUp, SimplifiedRemovesBothKindsWithoutChangingWinding) {
  const Profile2D profile(reversed(Contour{pt(0, 0), pt(1, 0), pt(2, 0), pt(2, 0), pt(2, 2), pt(0, 2), pt(0, 0)}));
  const Profile2D simple = profile.simplified();
  ASSERT_EQ(simple.contours.size(), 1u);
  EXPECT_EQ(simple.contours[0].size(), 4u);
  EXPECT_DOUBLE_EQ(simple.signedArea().value, -4.0);
}

TEST(Profile2DCleanUp, LiesOnComparesPointsWithEdges) {
  const Profile2D coarse(square(0, 0, 2));
  const Profile2D fine(Contour{pt(0, 0), pt(1, 0), pt(2, 0), pt(2, 2), pt(1, 2), pt(0, 2)});
  EXPECT_TRUE(fine.liesOn(coarse, 1e-9));
  EXPECT_TRUE(coarse.liesOn(fine, 1e-9));
  EXPECT_FALSE(coarse.translated(Millimeters{0.01}, Millimeters{0}).liesOn(fine, 1e-3));
  EXPECT_TRUE(coarse.translated(Millimeters{0.01}, Millimeters{0}).liesOn(fine, 0.01));
  EXPECT_FALSE(coarse.liesOn(Profile2D(), 1));
  EXPECT_TRUE(Profile2D(Contour{pt(1, 1)}).liesOn(Profile2D(Contour{pt(1, 1.5)}), 0.5));  // One-point edge.
}

TEST(Profile2DCleanUp, SegmentDistanceClampsToTheEnds) {
  struct Case {
    Point2D p, a, b;
    double distance;
  };
  const std::vector<Case> cases{
      {pt(1, 3), pt(0, 0), pt(2, 0), 3}, {pt(-3, 4), pt(0, 0), pt(2, 0), 5}, {pt(5, -4), pt(0, 0), pt(2, 0), 5},
      {pt(3, 4), pt(0, 0), pt(0, 0), 5}, {pt(1, 1), pt(0, 0), pt(2, 2), 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Profile2D::segmentDistance(c.p, c.a, c.b), c.distance);
  }
}

// MARK: adapter exchange

// Checks that the triangles index the profile's points, all turn counter-clockwise and cover
// exactly the profile's area.
void expectCovers(const Profile2D& profile, const std::vector<Profile2D::Triangle>& triangles) {
  std::vector<Point2D> points;
  for (const Contour& contour : profile.contours) {
    points.insert(points.end(), contour.begin(), contour.end());
  }
  double covered = 0;
  for (const Profile2D::Triangle& triangle : triangles) {
    for (const std::int32_t index : triangle) {
      ASSERT_GE(index, 0);
      ASSERT_LT(static_cast<std::size_t>(index), points.size());
    }
    const double area =
        contourArea({points[static_cast<std::size_t>(triangle[0])], points[static_cast<std::size_t>(triangle[1])],
                     points[static_cast<std::size_t>(triangle[2])]});
    EXPECT_GT(area, 0.0);
    covered += area;
  }
  EXPECT_NEAR(covered, profile.signedArea().value, 1e-9);
}

TEST(Profile2DAdapterExchange, TriangulationCoversOutlinesAndLeavesHolesOpen) {
  const Profile2D square10 = Profile2D::rectangle(Millimeters{10}, Millimeters{10});
  const auto squareTriangles = square10.triangulated();
  EXPECT_EQ(squareTriangles.size(), 2u);
  expectCovers(square10, squareTriangles);

  const Profile2D framed = square10.addingHoles({Profile2D::rectangle(Millimeters{2}, Millimeters{2})});
  const auto framedTriangles = framed.triangulated();
  EXPECT_EQ(framedTriangles.size(), 8u);  // Eight points and one hole: n + 2h − 2.
  expectCovers(framed, framedTriangles);

  const Profile2D star = Profile2D::star(5, Millimeters{10}, Millimeters{4});
  const auto starTriangles = star.triangulated();
  EXPECT_EQ(starTriangles.size(), 8u);
  expectCovers(star, starTriangles);
}

TEST(Profile2DAdapterExchange, TriangulationOfNothingIsEmpty) { EXPECT_TRUE(Profile2D().triangulated().empty()); }

TEST(Profile2DAdapterExchange, ReadsTheLibrarysPolygonSets) {
  zb_solid* cube = zb_cube(4, 2, 6, false);
  ASSERT_NE(cube, nullptr);
  zb_polygons* slice = zb_slice(cube, 3);
  ASSERT_NE(slice, nullptr);
  const std::vector<Contour> contours = Profile2D::polygonSetContours(slice);
  zb_polygons_release(slice);
  zb_release(cube);
  ASSERT_EQ(contours.size(), 1u);
  // The library may keep points along the sides where triangles meet.
  EXPECT_EQ(Profile2D(contours).simplified().contours[0].size(), 4u);
  EXPECT_DOUBLE_EQ(std::abs(contourArea(contours[0])), 8.0);
  const auto bounds = Profile2D(contours).bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_EQ(bounds->min, pt(0, 0));
  EXPECT_EQ(bounds->max, pt(4, 2));
}

// MARK: values

TEST(Profile2DValue, BridgeArraysFlattenInOrder) {
  const Profile2D profile(std::vector<Contour>{Contour{pt(1, 2), pt(3, 4), pt(5, 6)}, Contour{}, Contour{pt(7, 8)}});
  const Profile2D::BridgeArrays arrays = profile.bridgeArrays();
  EXPECT_EQ(arrays.coordinates, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(arrays.counts, (std::vector<std::int32_t>{3, 0, 1}));
}

TEST(Profile2DValue, EqualProfilesHashAlike) {
  const Profile2D a(Contour{pt(0, 0), pt(1, 0), pt(0, 1)});
  const Profile2D negativeZero(Contour{pt(-0.0, 0), pt(1, -0.0), pt(0, 1)});
  EXPECT_EQ(a, negativeZero);
  EXPECT_EQ(std::hash<Profile2D>{}(a), std::hash<Profile2D>{}(negativeZero));
  EXPECT_NE(a, Profile2D(std::vector<Contour>{a.contours[0], Contour{}}));
  EXPECT_NE(a, a.translated(Millimeters{0}, Millimeters{1e-12}));
}

TEST(Profile2DValue, JsonRoundTripKeepsAnyContent) {
  const auto text = R"({"contours":[[{"x":0,"y":0},{"x":1,"y":0},{"x":0,"y":1}]]})";
  const Profile2D decoded = nlohmann::json::parse(text).get<Profile2D>();
  EXPECT_EQ(decoded, Profile2D(Contour{pt(0, 0), pt(1, 0), pt(0, 1)}));
  EXPECT_EQ(nlohmann::json(decoded), nlohmann::json::parse(text));

  const Profile2D loose(std::vector<Contour>{Contour{}, Contour{pt(1.5, -2)}});
  EXPECT_EQ(nlohmann::json(loose).get<Profile2D>(), loose);
}

TEST(Profile2DValue, JsonDecodingRequiresContoursAndPoints) {
  for (const auto* text :
       {R"({})", R"({"contours":[[{"x":1}]]})", R"({"contours":[[{"x":1,"y":"2"}]]})", R"({"contours":{}})", R"([])"}) {
    EXPECT_ANY_THROW(nlohmann::json::parse(text).get<Profile2D>()) << text;
  }
  EXPECT_EQ(nlohmann::json::parse(R"({"contours":[],"extra":1})").get<Profile2D>(), Profile2D());
}

// Nulls stand for the points: the count is checked before any point is read, so a profile at the
// cap fails on its first point instead.
TEST(Profile2DValue, JsonDecodingRefusesMorePointsThanTheCap) {
  const auto decodingFailure = [](std::size_t firstContour, std::size_t secondContour) {
    const nlohmann::json json{
        {"contours", {std::vector<nlohmann::json>(firstContour), std::vector<nlohmann::json>(secondContour)}}};
    try {
      (void)json.get<Profile2D>();
    } catch (const DecodingError& error) {
      return error;
    }
    return DecodingError::dataCorrupted("", "decoded");
  };
  const std::size_t cap = Profile2D::maximumPointCount;
  EXPECT_EQ(decodingFailure(cap / 2, cap - cap / 2).kind(), DecodingError::Kind::valueNotFound);
  const DecodingError overCap = decodingFailure(cap / 2, cap - cap / 2 + 1);
  EXPECT_EQ(overCap.kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(overCap.codingPath(), "contours");
}

}  // namespace profile2DTests
}  // namespace zelto
