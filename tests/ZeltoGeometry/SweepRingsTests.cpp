#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/SweepRings.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace sweepRingsTests {

using sweep::Point;
using sweep::Ring;

constexpr double pi = 3.141592653589793;

Point2D pt(double x, double y) { return Point2D{Millimeters{x}, Millimeters{y}}; }
Vector3D at(double x, double y, double z) { return Vector3D{x, y, z}; }

// An asymmetric triangle, so that a mirrored or turned placement shows.
const Profile2D triangle(Profile2D::Contour{pt(0, 0), pt(2, 0), pt(0, 1)});

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Point& a) { return std::sqrt(dot(a, a)); }

void expectPoint(const Point& actual, const Point& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual[0], expected[0], tolerance);
  EXPECT_NEAR(actual[1], expected[1], tolerance);
  EXPECT_NEAR(actual[2], expected[2], tolerance);
}

// Whether `b - a` is parallel to the unit direction d.
void expectAlong(const Point& a, const Point& b, const Point& d) {
  const Point step = minus(b, a);
  const double along = dot(step, d);
  EXPECT_NEAR(length(step), std::abs(along), 1e-9) << "step not along the run";
}

TEST(SweepRings, VerticalRunKeepsTheProfileAxes) {
  const std::vector<Ring> rings = sweep::rings(triangle, {at(0, 0, 0), at(0, 0, 10)});
  ASSERT_EQ(rings.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    ASSERT_EQ(rings[s].size(), 1u);
    ASSERT_EQ(rings[s][0].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const Point2D& p = triangle.contours[0][i];
      expectPoint(rings[s][0][i], {p.x.value, p.y.value, 10.0 * static_cast<double>(s)});
    }
  }
}

TEST(SweepRings, RunAlongXTurnsTheProfileUpright) {
  const std::vector<Ring> rings = sweep::rings(triangle, {at(1, 2, 3), at(11, 2, 3)});
  ASSERT_EQ(rings.size(), 2u);
  // Profile x runs along +y, profile y along +z.
  expectPoint(rings[0][0][1], {1, 4, 3});
  expectPoint(rings[0][0][2], {1, 2, 4});
  expectPoint(rings[1][0][1], {11, 4, 3});
  expectPoint(rings[1][0][2], {11, 2, 4});
}

TEST(SweepRings, CollinearPointGetsAPlainRing) {
  const std::vector<Ring> rings = sweep::rings(triangle, {at(0, 0, 0), at(4, 0, 0), at(10, 0, 0)});
  ASSERT_EQ(rings.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Point& first = rings[0][0][i];
    expectPoint(rings[1][0][i], {first[0] + 4, first[1], first[2]});
    expectPoint(rings[2][0][i], {first[0] + 10, first[1], first[2]});
  }
}

TEST(SweepRings, RightAngleCornerIsAStretchedMitre) {
  const Profile2D circle = Profile2D::circle(2, Tessellation::segments(16));
  const std::vector<Ring> rings = sweep::rings(circle, {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)});
  ASSERT_EQ(rings.size(), 3u);
  const Point a{1, 0, 0};
  const Point b{0, 1, 0};
  const Point corner{10, 0, 0};
  const Point bend{-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
  double widest = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    const Point& p = rings[1][0][i];
    const Point offset = minus(p, corner);
    // In the bisecting plane, whose normal is (1, 1, 0).
    EXPECT_NEAR(offset[0] + offset[1], 0.0, 1e-12);
    // Both runs' walls are straight: each corner point continues the point of the ring before and
    // leads into the point of the ring after along the run directions.
    expectAlong(rings[0][0][i], p, a);
    expectAlong(p, rings[2][0][i], b);
    widest = std::max(widest, std::abs(dot(offset, bend)));
    EXPECT_LE(std::abs(offset[2]), 2.0 + 1e-12);
  }
  // The circle is widened by √2 in the plane of the bend.
  EXPECT_NEAR(widest, 2 * std::sqrt(2.0), 1e-12);
  // Leaving the corner, the ring is the plain circle again, perpendicular to +y, not spun: the
  // profile's y axis stays vertical.
  for (std::size_t i = 0; i < 16; ++i) {
    const Point offset = minus(rings[2][0][i], Point{10, 10, 0});
    EXPECT_NEAR(offset[1], 0.0, 1e-12);
    EXPECT_NEAR(length(offset), 2.0, 1e-12);
    EXPECT_NEAR(offset[2], circle.contours[0][i].y.value, 1e-12);
  }
}

TEST(SweepRings, FrameDoesNotSpinAboutThePath) {
  // A path that climbs and turns: after each corner the profile's y axis must stay in the plane
  // spanned by the old y axis and the runs (no twist about the path).
  const std::vector<Vector3D> path{at(0, 0, 0), at(10, 0, 0), at(15, 8, 3), at(15, 20, 6), at(5, 25, 6)};
  const std::vector<Ring> rings = sweep::rings(triangle, path);
  ASSERT_EQ(rings.size(), path.size());
  // The triangle's points 0 and 2 differ by the y axis; point 1 and 0 by 2 × the x axis.
  for (std::size_t s = 0; s < rings.size(); ++s) {
    const Point x = minus(rings[s][0][1], rings[s][0][0]);
    const Point y = minus(rings[s][0][2], rings[s][0][0]);
    if (s == 0 || s + 1 == rings.size()) {
      EXPECT_NEAR(length(x), 2.0, 1e-12);
      EXPECT_NEAR(length(y), 1.0, 1e-12);
      EXPECT_NEAR(dot(x, y), 0.0, 1e-12);
      const Vector3D& from = path[s == 0 ? 0 : s - 1];
      const Vector3D& to = path[s == 0 ? 1 : s];
      const Point run{(to.x - from.x).value, (to.y - from.y).value, (to.z - from.z).value};
      EXPECT_NEAR(dot(x, run), 0.0, 1e-9);
      EXPECT_NEAR(dot(y, run), 0.0, 1e-9);
    }
    if (s > 0) {
      const Vector3D& from = path[s - 1];
      const Vector3D& to = path[s];
      Point run{(to.x - from.x).value, (to.y - from.y).value, (to.z - from.z).value};
      const double l = length(run);
      run = {run[0] / l, run[1] / l, run[2] / l};
      for (std::size_t i = 0; i < 3; ++i) expectAlong(rings[s - 1][0][i], rings[s][0][i], run);
    }
  }
}

TEST(SweepRings, FarApartFinitePointsStillGetADirection) {
  const double big = std::numeric_limits<double>::max() / 1.5;
  const std::vector<Ring> rings = sweep::rings(triangle, {at(-big, 0, 0), at(big, 0, 0)});
  ASSERT_EQ(rings.size(), 2u);
  expectPoint(rings[0][0][1], {-big, 2, 0}, 0);
  expectPoint(rings[1][0][2], {big, 0, 1}, 0);
}

Vector3D turnedBy(double degrees, double length) {
  const double r = degrees * pi / 180.0;
  return at(10 + length * std::cos(r), length * std::sin(r), 0);
}

TEST(SweepRings, RefusesBadPathsInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Profile2D radiusSix = Profile2D::circle(6, Tessellation::segments(32));
  struct Case {
    const char* label;
    Profile2D profile;
    std::vector<Vector3D> path;
    const char* reason;
  };
  const Case cases[] = {
      {"no point", triangle, {}, "il faut au moins deux points."},
      {"one point", triangle, {at(0, 0, 0)}, "il faut au moins deux points."},
      {"NaN", triangle, {at(0, 0, 0), at(nan, 0, 0)}, "contient une coordonnée non finie."},
      // Finiteness is checked for every point before any run.
      {"infinity after a repeat",
       triangle,
       {at(0, 0, 0), at(0, 0, 0), at(0, 0, infinity)},
       "contient une coordonnée non finie."},
      {"repeated point",
       triangle,
       {at(0, 0, 0), at(1, 0, 0), at(1, 0, 0), at(2, 0, 0)},
       "deux points consécutifs sont confondus."},
      {"nearly repeated point", triangle, {at(0, 0, 0), at(1e-10, 0, 0)}, "deux points consécutifs sont confondus."},
      {"120°", triangle, {at(0, 0, 0), at(10, 0, 0), turnedBy(120, 10)}, "un coude dépasse 120°."},
      {"reversal", triangle, {at(0, 0, 0), at(10, 0, 0), at(0, 0, 0)}, "un coude dépasse 120°."},
      {"tight corner",
       radiusSix,
       {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)},
       "un coude est trop serré pour la taille du profil."},
      // Corner by corner: the first bad corner decides.
      {"tight before sharp",
       radiusSix,
       {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0), at(10, 0, 0)},
       "un coude est trop serré pour la taille du profil."},
      {"sharp before tight",
       triangle,
       {at(0, 0, 0), at(10, 0, 0), at(0, 0.1, 0), at(0, 0.2, 0)},
       "un coude dépasse 120°."},
  };
  for (const Case& c : cases) {
    try {
      (void)sweep::rings(c.profile, c.path);
      ADD_FAILURE() << c.label;
    } catch (const GeometryError& error) {
      EXPECT_EQ(error, GeometryError::invalidParameter("path", c.reason)) << c.label << ": " << error.description();
    }
  }
}

TEST(SweepRings, CornersUpTo119DegreesAndJustWideEnoughPass) {
  EXPECT_EQ(sweep::rings(triangle, {at(0, 0, 0), at(10, 0, 0), turnedBy(119, 10)}).size(), 3u);
  // Reach 2 × tan(45°) = 2 against half of the shorter run, 2.
  const Profile2D circle = Profile2D::circle(2, Tessellation::segments(8));
  EXPECT_EQ(sweep::rings(circle, {at(0, 0, 0), at(4, 0, 0), at(4, 4, 0)}).size(), 3u);
  EXPECT_THROW((void)sweep::rings(circle, {at(0, 0, 0), at(3.9, 0, 0), at(3.9, 4, 0)}), GeometryError);
}

TEST(SweepRings, StretchMovesOnlyTheComponentAlongItsDirection) {
  const Profile2D square(Profile2D::Contour{pt(1, 1), pt(-1, 1), pt(-1, -1)});
  const Ring ring = sweep::ring(square, {5, 5, 5}, {1, 0, 0}, {0, 1, 0}, sweep::Stretch{{1, 0, 0}, 3});
  ASSERT_EQ(ring.size(), 1u);
  expectPoint(ring[0][0], {8, 6, 5});
  expectPoint(ring[0][1], {2, 6, 5});
  expectPoint(ring[0][2], {2, 4, 5});
}

}  // namespace sweepRingsTests
}  // namespace zelto
