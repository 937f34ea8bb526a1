#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace solidSweepTests {

Vector3D at(double x, double y, double z) { return Vector3D{x, y, z}; }

double pathLength(const std::vector<Vector3D>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    length += std::hypot((path[i].x - path[i - 1].x).value, (path[i].y - path[i - 1].y).value,
                         (path[i].z - path[i - 1].z).value);
  }
  return length;
}

using testing::expectBounds;
using testing::refusalOf;

const Profile2D circle2 = Profile2D::circle(2, Tessellation::segments(32));
const Profile2D pipe =
    Profile2D::circle(3, Tessellation::segments(24)).addingHoles({Profile2D::circle(2, Tessellation::segments(24))});

struct Sweep {
  const char* label;
  Profile2D profile;
  std::vector<Vector3D> path;
  std::int32_t genus;
};

void PrintTo(const Sweep& c, std::ostream* out) { *out << c.label; }

class Sweeps : public ::testing::TestWithParam<Sweep> {};

// A profile centred on the path keeps its area through every mitre, so the volume is the
// profile's area times the path's length.
TEST_P(Sweeps, AreClosedWithTheAreaTimesThePathLength) {
  const Sweep& c = GetParam();
  const Solid solid = Solid::sweep(c.profile, c.path);
  testing::expectClosedSolid(solid);
  EXPECT_EQ(solid.genus(), c.genus);
  testing::expectVolume(solid, c.profile.normalizedWinding().signedArea().value * pathLength(c.path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sweeps,
    ::testing::Values(Sweep{"rightAngle", circle2, {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)}, 0},
                      Sweep{"collinear", circle2, {at(0, 0, 0), at(4, 0, 0), at(10, 0, 0)}, 0},
                      Sweep{"climbingHandle",
                            Profile2D::rectangle(3, 2),
                            {at(0, 0, 0), at(0, 0, 20), at(15, 5, 30), at(30, 0, 20), at(30, 0, 0)},
                            0},
                      Sweep{"pipeElbows", pipe, {at(0, 0, 0), at(20, 0, 0), at(20, 20, 5), at(20, 20, 30)}, 1},
                      Sweep{"clockwiseProfile",
                            Profile2D(Profile2D::Contour(circle2.contours[0].rbegin(), circle2.contours[0].rend())),
                            {at(0, 0, 0), at(0, 10, 0), at(8, 16, 0)},
                            0}),
    [](const ::testing::TestParamInfo<Sweep>& info) { return std::string(info.param.label); });

TEST(SolidSweep, VerticalRunIsTheStraightExtrusion) {
  const Profile2D profile = Profile2D::rectangle(4, 2).translated(1, 0.5);
  const Solid swept = Solid::sweep(profile, {at(0, 0, 0), at(0, 0, 10)});
  const Solid extruded = Solid::extrude(profile, 10);
  EXPECT_NEAR(swept.volume().value, extruded.volume().value, 1e-9);
  expectBounds(swept, at(-1, -0.5, 0), at(3, 1.5, 10));
  EXPECT_NEAR(swept.subtracting(extruded).volume().value, 0.0, 1e-9);
}

TEST(SolidSweep, RunAlongXStandsTheProfileUp) {
  // Profile x along +y, profile y along +z.
  const Solid swept = Solid::sweep(Profile2D::rectangle(4, 2), {at(0, 0, 0), at(7, 0, 0)});
  expectBounds(swept, at(0, -2, -1), at(7, 2, 1));
  EXPECT_NEAR(swept.volume().value, 56.0, 1e-9);
}

TEST(SolidSweep, RightAngleMitreReachesTheOuterCorner) {
  const Solid swept = Solid::sweep(circle2, {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)});
  // The mitre's outer point lies at (12, -2): both runs' walls meet there.
  expectBounds(swept, at(0, -2, -2), at(12, 10, 2));
}

TEST(SolidSweep, RefusesTheProfileBeforeThePath) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Profile2D line(Profile2D::Contour{Point2D{0, 0}, Point2D{1, 0}, Point2D{2, 0}});
  struct Case {
    const char* label;
    Profile2D profile;
    std::vector<Vector3D> path;
    std::string refusal;
  };
  const Case cases[] = {
      {"no contour", Profile2D(), {}, "profile: ne contient aucun contour."},
      {"flat profile", line, {at(0, 0, 0)}, "profile: l'aire du profil est nulle."},
      {"one point", circle2, {at(0, 0, 0)}, "path: il faut au moins deux points."},
      {"NaN", circle2, {at(0, 0, 0), at(0, nan, 1)}, "path: contient une coordonnée non finie."},
      {"repeat", circle2, {at(0, 0, 0), at(0, 0, 0)}, "path: deux points consécutifs sont confondus."},
      {"tight",
       Profile2D::circle(6, Tessellation::segments(32)),
       {at(0, 0, 0), at(10, 0, 0), at(10, 10, 0)},
       "path: un coude est trop serré pour la taille du profil."},
      {"sharp", circle2, {at(0, 0, 0), at(10, 0, 0), at(0, 1, 0)}, "path: un coude dépasse 120°."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusalOf([&] { Solid::sweep(c.profile, c.path); }), c.refusal) << c.label;
  }
}

TEST(SolidSweep, ResultsBeyondDoublesFailCleanly) {
  // Finite far-apart points whose walls cannot be represented: the library refuses the mesh.
  const double big = std::numeric_limits<double>::max();
  try {
    (void)Solid::sweep(circle2, {at(-big, 0, 0), at(big, 0, 0)});
    ADD_FAILURE() << "a solid as long as the largest double was accepted";
  } catch (const GeometryError& error) {
    EXPECT_EQ(error.kind(), GeometryError::Case::engineFailure) << error.description();
  }
}

TEST(SolidSweep, PathTooLongToCountIsRefusedBeforeBuilding) {
  // 1024 points per ring × 1.1 million rings: more wall triangles than 32 bits can count.
  const Profile2D fine = Profile2D::circle(1, Tessellation::segments(1024));
  std::vector<Vector3D> path;
  path.reserve(1'100'000);
  for (int i = 0; i < 1'100'000; ++i) path.push_back(at(0, 0, i));
  EXPECT_EQ(refusalOf([&] { Solid::sweep(fine, path); }), "sections: trop de points pour être construit.");
}

}  // namespace solidSweepTests
}  // namespace zelto
