#include "ZeltoTemplates/Building/FacetedSolid.hpp"

#include <gtest/gtest.h>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace facetedSolidTests {

using namespace zelto::testing;

const Profile2D::Contour square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Profile2D::Contour hole = {{3, 3}, {3, 7}, {7, 7}, {7, 3}};  // clockwise
const Profile2D::Contour block = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};

// A 10 × 10 × 2 plate drawn face by face, with a square hole, and with a 2 × 2 × 3 block standing
// on it: the closed forms of each, and the same solids the Booleans make.
TEST(FacetedSolidTests, StackedPrismsCloseIntoTheirSolids) {
  const auto& plane = FacetedSolid::horizontal;
  FacetedSolid plate;
  plate.addFace(plane, Profile2D(square), 0, false);
  plate.addWalls(plane, Profile2D(square), 0, 2);
  plate.addFace(plane, Profile2D(square), 2, true);
  const Solid plain = plate.solid();
  expectClosedSolid(plain);
  expectVolume(plain, 200);
  EXPECT_EQ(plain.genus(), 0);
  expectBounds(plain, {0, 0, 0}, {10, 10, 2});

  FacetedSolid holed;
  const Profile2D withHole(std::vector<Profile2D::Contour>{square, hole});
  holed.addFace(plane, withHole, 0, false);
  holed.addWalls(plane, withHole, 0, 2);
  holed.addFace(plane, withHole, 2, true);
  const Solid ring = holed.solid();
  expectClosedSolid(ring);
  expectVolume(ring, 200 - 32);
  EXPECT_EQ(ring.genus(), 1);

  // The block's foot is a hole in the plate's top face; its walls and top stand on it.
  FacetedSolid stepped;
  stepped.addFace(plane, Profile2D(square), 0, false);
  stepped.addWalls(plane, Profile2D(square), 0, 2);
  stepped.addFace(plane, FacetedSolid::joined({Profile2D(square), FacetedSolid::reversed(Profile2D(block))}), 2, true);
  stepped.addStandingPrism(plane, Profile2D(block), 2, 5);
  const Solid step = stepped.solid();
  expectClosedSolid(step);
  expectVolume(step, 200 + 12);
  EXPECT_EQ(step.genus(), 0);
  const Solid reference = Solid::box(10, 10, 2).translated(5, 5, 0).union_(Solid::box(2, 2, 3).translated(5, 5, 2));
  EXPECT_NEAR(step.intersection(reference).volume().value, 212, 1e-9);
}

// A prism drawn in a plane across x, its section's s running along -y: the mirrored solid, still
// wound outwards; and a countersink-like band between two squares of different sizes.
TEST(FacetedSolidTests, FramesAcrossTheAxesAndBandsKeepTheWinding) {
  const FacetedSolid::Frame across{{0, -1, 0}, {0, 0, 1}};  // looks along -x
  FacetedSolid prism;
  prism.addFace(across, Profile2D(square), -3, false);
  prism.addWalls(across, Profile2D(square), -3, 4);
  prism.addFace(across, Profile2D(square), 4, true);
  const Solid solid = prism.solid();
  expectClosedSolid(solid);
  expectVolume(solid, 700);
  expectBounds(solid, {-4, -10, 0}, {3, 0, 10});

  // A frustum: 4 × 4 at z = 0 up to 8 × 8 at z = 2.
  const Profile2D::Contour small = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  const Profile2D::Contour large = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
  FacetedSolid frustum;
  frustum.addFace(FacetedSolid::horizontal, Profile2D(small), 0, false);
  frustum.addBand(FacetedSolid::horizontal, small, 0, large, 2);
  frustum.addFace(FacetedSolid::horizontal, Profile2D(large), 2, true);
  const Solid cup = frustum.solid();
  expectClosedSolid(cup);
  expectVolume(cup, 2.0 / 3 * (16 + 64 + 32));
}

// A missing face, a face wound the wrong way and a T-junction are refused before the mesh library
// sees them.
TEST(FacetedSolidTests, OpenOrMisjoinedSurfacesAreRefused) {
  const auto& plane = FacetedSolid::horizontal;
  const auto open = [&] {
    FacetedSolid faces;
    faces.addFace(plane, Profile2D(square), 0, false);
    faces.addWalls(plane, Profile2D(square), 0, 2);
    return faces;
  };
  EXPECT_EQ(refusalOf([&] { open().solid(); }), "mesh: surface non fermée.");

  FacetedSolid inverted = open();
  inverted.addFace(plane, Profile2D(square), 2, false);
  EXPECT_EQ(refusalOf([&] { inverted.solid(); }), "mesh: surface non fermée.");

  // The top carries a point in the middle of an edge that the wall below does not.
  FacetedSolid junction = open();
  junction.addFace(plane, Profile2D(Profile2D::Contour{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), 2, true);
  EXPECT_EQ(refusalOf([&] { junction.solid(); }), "mesh: surface non fermée.");

  FacetedSolid mismatched;
  EXPECT_EQ(refusalOf([&] {
              mismatched.addBand(plane, square, 0, Profile2D::Contour{{0, 0}, {1, 0}, {0, 1}}, 1);
            }),
            "mesh: contours de tailles différentes.");
}

}  // namespace facetedSolidTests
}  // namespace zelto
