#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {

namespace solidLoftsTests {

using testing::errorOf;
using testing::expectBounds;
using testing::expectClosedSolid;
using testing::expectVolume;
using testing::refusalOf;

Profile2D square(double side) { return Profile2D::rectangle(side, side); }

Profile2D polygon(std::int64_t sides, double radius) { return Profile2D::regularPolygon(sides, radius, 0); }

std::size_t verticesOnFloor(const Solid& solid) {
  std::size_t count = 0;
  for (const auto& v : solid.toMesh().vertices) count += v[2] == 0.0f ? 1 : 0;
  return count;
}

Solid::Ring ringOf(const Profile2D& profile, double z) {
  Solid::Ring ring;
  for (const auto& contour : profile.contours) {
    std::vector<Solid::RingPoint> points;
    for (const Point2D& p : contour) points.push_back({p.x.value, p.y.value, z});
    ring.push_back(points);
  }
  return ring;
}


TEST(SolidLoft, BetweenTwoProfiles) {
  // Same point counts: a frustum of a square pyramid.
  const Solid frustum = Solid::loft(square(10), square(6), 2);
  expectClosedSolid(frustum);
  expectBounds(frustum, {-5, -5, 0}, {5, 5, 2}, 1e-9);
  expectVolume(frustum, 2.0 / 3.0 * (100 + 36 + 60), 1e-9);

  // A square to a 12-gon: both resampled to 48 points.
  const Solid blend = Solid::loft(square(10), Profile2D::circle(4, Tessellation::segments(12)), 5);
  expectClosedSolid(blend);
  expectBounds(blend, {-5, -5, 0}, {5, 5, 5}, 1e-9);
  EXPECT_EQ(verticesOnFloor(blend), 48u);

  // Holes are paired by position with the holes of the other profile.
  const Solid frame = Solid::loft(square(20).addingHoles({square(4)}), square(18).addingHoles({square(6)}), 1);
  expectClosedSolid(frame);
  EXPECT_EQ(frame.genus(), 1);
  expectVolume(frame, (384.0 + 4 * 336 + 288) / 6, 1e-9);

  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] { Solid::loft(Profile2D(), Profile2D(), 0); }, "height: doit être strictement positif (reçu 0.0 mm)."},
      {[] { Solid::loft(Profile2D(), square(1), 1); }, "profile: ne contient aucun contour."},
      {[] {
         Solid::loft(square(1), Profile2D(Profile2D::Contour{{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 1);
       },
       "profile: des contours se recoupent."},
      {[] { Solid::loft(square(4), square(4).addingHoles({square(1)}), 1); },
       "top: les deux profils n'ont pas le même nombre de contours."},
      {[] { Solid::loft(polygon(91, 5), polygon(92, 3), 1); },
       "top: trop de points pour rééchantillonner les profils."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);
}

TEST(SolidLoft, ThroughSections) {
  // A 10 mm block for 5 mm, then a frustum up to a 4 mm square.
  const Solid tower = Solid::loft({{square(10), 0}, {square(10), 5}, {square(4), 8}});
  expectClosedSolid(tower);
  expectBounds(tower, {-5, -5, 0}, {5, 5, 8}, 1e-9);
  expectVolume(tower, 500 + 3.0 / 3.0 * (100 + 16 + 40), 1e-9);

  // The first section need not lie on the floor.
  expectBounds(Solid::loft({{square(2), -3}, {square(2), 1}}), {-1, -1, -3}, {1, 1, 1}, 1e-9);

  const struct {
    std::function<void()> build;
    const char* refusal;
  } cases[] = {
      {[] {
         Solid::loft({{Profile2D(), 0}, {square(1), 5}, {square(1), 5}});
       },
       "sections: les hauteurs doivent être strictement croissantes."},
      {[] {
         Solid::loft({{square(1), 0}, {square(1), std::nan("")}});
       },
       "sections: les hauteurs doivent être strictement croissantes."},
      {[] {
         Solid::loft({{square(1), 0}, {Profile2D(), 1}});
       },
       "profile: ne contient aucun contour."},
      {[] { Solid::loft(std::vector<LoftSection>{}); }, "sections: aucune section."},
      {[] {
         Solid::loft({{square(1), 0}});
       },
       "sections: il faut au moins deux sections."},
      {[] {
         Solid::loft({{square(1), 0}, {polygon(5, 1), 1}});
       },
       "sections: les sections n'ont pas la même structure."},
  };
  for (const auto& testCase : cases) EXPECT_EQ(refusalOf(testCase.build), testCase.refusal);

  // Sections are used as given: clockwise ones do not close into a valid solid.
  const Profile2D clockwise = square(2).scaled(-1, 1);
  const auto error = errorOf([&] { Solid::loft({{clockwise, 0}, {clockwise, 1}}); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind(), GeometryError::Case::engineFailure);
}

TEST(SolidStitching, JoinsRingsIntoAClosedSolid) {
  const Profile2D profile = polygon(6, 2);
  // A twisted stack of three rings.
  std::vector<Solid::Ring> rings{ringOf(profile, 0), ringOf(profile.rotated(15), 1), ringOf(profile.rotated(30), 2)};
  const Solid stack = Solid::stitched(rings, profile);
  expectClosedSolid(stack);
  EXPECT_NEAR(stack.boundingBox()->max.z.value, 2.0, 1e-12);

  EXPECT_EQ(refusalOf([&] { Solid::stitched({ringOf(profile, 0)}, profile); }),
            "sections: il faut au moins deux sections.");
  EXPECT_EQ(refusalOf([&] {
              Solid::stitched({ringOf(polygon(5, 2), 0), ringOf(profile, 1)}, profile);
            }),
            "sections: les sections n'ont pas la même structure.");
  // Rings that all lie in one plane enclose nothing.
  const auto flat = errorOf([&] { Solid::stitched({ringOf(profile, 0), ringOf(profile, 0)}, profile); });
  ASSERT_TRUE(flat.has_value());
  EXPECT_EQ(flat->kind(), GeometryError::Case::engineFailure);
  EXPECT_EQ(flat->status(), EngineStatus::invalidConstruction);
}

}  // namespace solidLoftsTests
}  // namespace zelto
