#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace zelto::meshlib {
namespace meshBoxTests {

// A mesh's box holds the corners its faces use, however often each is used, and nothing else: a
// vertex no face uses (left over, or not even a number) and a corner index past the vertices add
// nothing.
TEST(MeshBoxTests, HoldsTheCornersOfTheFacesAlone) {
  TriangleMesh mesh;
  mesh.vertices = {{0, 0, 0},
                   {4, 0, 0},
                   {0, 3, 0},
                   {0, 0, 2},
                   {100, -100, 100},
                   {-1, 5, 7},
                   {std::numeric_limits<double>::quiet_NaN(), 0, 0}};
  mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {5, 0, 99}};
  const MeshBox box = MeshBox::of(mesh);
  EXPECT_EQ(box.min, (std::array<double, 3>{-1, 0, 0}));
  EXPECT_EQ(box.max, (std::array<double, 3>{4, 5, 7}));
  EXPECT_TRUE(MeshBox::of(TriangleMesh{}).isEmpty());
}

}  // namespace meshBoxTests
}  // namespace zelto::meshlib
