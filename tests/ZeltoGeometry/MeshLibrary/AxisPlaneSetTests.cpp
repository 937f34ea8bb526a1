#include "ZeltoGeometry/MeshLibrary/AxisPlaneSet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace axisPlaneSetTests {

using testing::boxMesh;
using testing::cylinderMesh;
using testing::isClosedOrEmpty;

std::size_t pointsAtHeight(const TriangleMesh& mesh, double z) {
  std::size_t count = 0;
  for (const auto& v : mesh.vertices) count += v[2] == z ? 1 : 0;
  return count;
}

TEST(AxisPlaneSet, SplitsACutterWhereItCrossesTheFacesOfTheBase) {
  const AxisPlaneSet faces = AxisPlaneSet::facesOf(boxMesh({0, 0, 0}, {20, 20, 3}));
  const TriangleMesh hole = cylinderMesh({10, 10, -1}, 4, 5, 16);
  const TriangleMesh split = faces.split(hole, MeshBox::of(hole));
  EXPECT_TRUE(isClosedOrEmpty(split));
  EXPECT_NEAR(volumeOf(split), volumeOf(hole), 1e-9);
  // Every wall now meets the top and the bottom along edges of its own, cut at its 16 vertical
  // edges only; nothing else was added, as the plate's side walls at x, y = 0 and 20 lie beyond
  // the hole.
  EXPECT_EQ(pointsAtHeight(split, 0.0), 16U);
  EXPECT_EQ(pointsAtHeight(split, 3.0), 16U);
  EXPECT_EQ(split.vertices.size(), hole.vertices.size() + pointsAtHeight(split, 0.0) + pointsAtHeight(split, 3.0));
  for (const auto& t : split.triangles) {
    for (double z : {0.0, 3.0}) {
      const bool below = split.vertices[t[0]][2] < z || split.vertices[t[1]][2] < z || split.vertices[t[2]][2] < z;
      const bool above = split.vertices[t[0]][2] > z || split.vertices[t[1]][2] > z || split.vertices[t[2]][2] > z;
      EXPECT_FALSE(below && above);
    }
  }
}

TEST(AxisPlaneSet, LeavesCuttersAwayFromTheFacesAsTheyAre) {
  const AxisPlaneSet faces = AxisPlaneSet::facesOf(boxMesh({0, 0, 0}, {20, 20, 3}));
  // Beside the plate: it crosses z = 0 and 3, but not where the plate's faces are.
  const TriangleMesh beside = cylinderMesh({40, 10, -1}, 4, 5, 16);
  EXPECT_EQ(faces.split(beside, MeshBox::of(beside)).vertices.size(), beside.vertices.size());
  // Inside the plate's thickness: no face plane passes through it.
  const TriangleMesh within = cylinderMesh({10, 10, 1}, 4, 1, 16);
  EXPECT_EQ(faces.split(within, MeshBox::of(within)).vertices.size(), within.vertices.size());
  // A sphere has no face on any axis plane.
  EXPECT_TRUE(AxisPlaneSet::facesOf(testing::sphereMesh({0, 0, 0}, 1, 16)).empty());
}

TEST(AxisPlaneSet, MovesCoordinatesARoundingErrorOffAFaceOntoIt) {
  const AxisPlaneSet faces = AxisPlaneSet::facesOf(boxMesh({0, 0, 0}, {20, 20, 8.8}));
  const double short1 = std::nextafter(8.8, 0.0);
  const double short8 = 8.8 - 8 * (std::nextafter(8.8, 20.0) - 8.8);
  const auto topOf = [&faces](const TriangleMesh& mesh) {
    double top = -1;
    for (const auto& v : faces.snapped(mesh, MeshBox::of(mesh)).vertices) top = std::max(top, v[2]);
    return top;
  };
  // A window cutter, wider than the plate is thick, whose top falls one unit short of the plate's
  // top reaches it...
  EXPECT_EQ(topOf(boxMesh({5, -1, 2}, {15, 21, short1})), 8.8);
  // ...but one that stops clearly short, or beside the plate, keeps its height.
  EXPECT_EQ(topOf(boxMesh({5, -1, 2}, {15, 1, short8})), short8);
  EXPECT_EQ(topOf(boxMesh({30, -1, 2}, {40, 1, short1})), short1);
}

// Gathered for given cutters, the set keeps only the planes that can move or split one of them, and
// moves and splits them as the whole set does.
TEST(AxisPlaneSet, KeepsThePlanesThatMeetTheCutters) {
  // A round plate of many faces with a block on top: faces on z = 0, 3 and 5, x = 5 and 15, y = 5
  // and 15.
  const TriangleMesh base =
      testing::joinedMeshes(cylinderMesh({10, 10, 0}, 10, 3, 256), boxMesh({5, 5, 3}, {15, 15, 5}));
  const AxisPlaneSet all = AxisPlaneSet::facesOf(base);
  ASSERT_EQ(all.planes().size(), 7U);
  const double short1 = std::nextafter(5.0, 0.0);
  const std::vector<TriangleMesh> cutters{cylinderMesh({10, 10, -1}, 2, 5, 12), boxMesh({7, 7, 4}, {13, 13, short1}),
                                          boxMesh({30, 30, 30}, {31, 31, 31})};
  for (const bool across : {false, true}) {
    SCOPED_TRACE(across);
    for (const TriangleMesh& cutter : cutters) {
      const MeshBox box = MeshBox::of(cutter);
      const AxisPlaneSet near = AxisPlaneSet::facesFor(base, {{&cutter, box}}, across);
      EXPECT_EQ(near.snapped(cutter, box).vertices, all.snapped(cutter, box).vertices);
      if (across) {
        EXPECT_EQ(near.split(cutter, box).vertices, all.split(cutter, box).vertices);
      }
    }
  }
  // Snapping alone needs only the plane the window's top stops short of; splitting the hole
  // through the plate needs the plate's top and bottom.
  const AxisPlaneSet window = AxisPlaneSet::facesFor(base, {{&cutters[1], MeshBox::of(cutters[1])}}, false);
  ASSERT_EQ(window.planes().size(), 1U);
  EXPECT_EQ(window.planes().front().plane.axis, 2);
  EXPECT_EQ(window.planes().front().plane.offset, 5.0);
  EXPECT_EQ(AxisPlaneSet::facesFor(base, {{&cutters[0], MeshBox::of(cutters[0])}}, true).planes().size(), 2U);
  EXPECT_TRUE(AxisPlaneSet::facesFor(base, {{&cutters[2], MeshBox::of(cutters[2])}}, true).empty());
}

}  // namespace axisPlaneSetTests
}  // namespace zelto::meshlib
