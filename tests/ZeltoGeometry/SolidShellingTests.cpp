#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidShellingTests {

using testing::expectClosedSolid;
using testing::refusalOf;

// A 30 × 20 × 10 box standing on z = -4.
Solid part() { return Solid::box(30, 20, 10).translated(1, 2, -4); }

TEST(SolidShelling, WallsFloorAndCeilingKeepTheThickness) {
  const double t = 2;
  const double inner = (30 - 2 * t) * (20 - 2 * t);
  struct Case {
    const char* what;
    std::set<SolidFace> open;
    double cavityHeight;
    std::int32_t genus;
  };
  const std::vector<Case> cases{
      {"closed", {}, 10 - 2 * t, 0},
      {"open top", {SolidFace::top}, 10 - t, 0},
      {"open bottom", {SolidFace::bottom}, 10 - t, 0},
      {"open both", {SolidFace::top, SolidFace::bottom}, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Solid shell = part().shelling(t, c.open);
    expectClosedSolid(shell);
    testing::expectVolume(shell, 30 * 20 * 10 - inner * c.cavityHeight, 1e-9);
    testing::expectBounds(shell, {-14, -8, -4}, {16, 12, 6}, 1e-9);
    EXPECT_EQ(shell.section(1).contours.size(), 2u);
    // A closed shell is two surfaces, the outside and the cavity, which the genus does not describe.
    if (!c.open.empty()) {
      EXPECT_EQ(shell.genus(), c.genus);
    }
  }
  // The floor of a part open at the top is t thick: material up to -4 + t, none above it.
  const Solid cup = part().shelling(t, {SolidFace::top});
  EXPECT_EQ(cup.section(-4 + t + 0.01).contours.size(), 2u);
  EXPECT_EQ(cup.section(-4 + t - 0.01).contours.size(), 1u);
}

TEST(SolidShelling, HeightLimitDependsOnTheOpenFaces) {
  struct Case {
    const char* what;
    double thickness;
    std::set<SolidFace> open;
    std::string refusal;  // empty when accepted
  };
  const std::vector<Case> cases{
      {"closed, twice the wall = height", 5, {}, "thickness: dépasse la hauteur de la pièce."},
      {"closed, just below", 4.9, {}, ""},
      {"open top, wall = height", 10, {SolidFace::top}, "thickness: dépasse la hauteur de la pièce."},
      {"open top, just below", 9.5, {SolidFace::top}, ""},
      // Both faces open: the height never limits the wall; the outline still has to survive it.
      {"both open, thick wall", 9, {SolidFace::top, SolidFace::bottom}, ""},
      {"both open, wall swallows the outline",
       10,
       {SolidFace::top, SolidFace::bottom},
       "distance: le décalage fait disparaître un contour."},
      {"zero wall", 0, {}, "thickness: doit être strictement positif (reçu 0.0 mm)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusalOf([&] { part().shelling(c.thickness, c.open); }), c.refusal) << c.what;
  }
  EXPECT_EQ(refusalOf([] { Solid::empty().shelling(1, {}); }), "solid: le solide est vide.");
}

TEST(SolidShelling, SectionMustNotVaryOverTheHeight) {
  const Solid cone = Solid::frustum(10, 6, 10, Tessellation::segments(32));
  const Solid stepped = Solid::box(20, 20, 5).union_(Solid::box(10, 10, 5).translated(0, 0, 5));
  for (const Solid& solid : {cone, stepped}) {
    EXPECT_EQ(refusalOf([&] { solid.shelling(1, {SolidFace::top}); }),
              "thickness: la section du solide varie sur la hauteur traitée.");
  }
}

TEST(SolidShelling, HolesInTheSectionGetTheirOwnWalls) {
  // A 30 × 20 frame around a 10 × 6 window: the shell keeps 1 mm around the window as well.
  const Profile2D frame = Profile2D::rectangle(30, 20).addingHoles({Profile2D::rectangle(10, 6)});
  const Solid shell = Solid::extrude(frame, 8).shelling(1, {SolidFace::top});
  expectClosedSolid(shell);
  const double solidArea = 30 * 20 - 10 * 6;
  const double cavityArea = 28 * 18 - 12 * 8;
  testing::expectVolume(shell, solidArea * 8 - cavityArea * 7, 1e-9);
}

}  // namespace solidShellingTests
}  // namespace zelto
