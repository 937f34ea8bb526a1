#include "ZeltoGeometry/MeshLibrary/StarShapedCentre.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace starShapedCentreTests {

using testing::boxMesh;
using testing::prismMesh;
using Point = std::array<double, 3>;

std::vector<std::uint32_t> allFaces(const TriangleMesh& mesh) {
  std::vector<std::uint32_t> faces(mesh.triangles.size());
  std::iota(faces.begin(), faces.end(), 0U);
  return faces;
}

bool everyFaceSeesItFromInside(const TriangleMesh& mesh, const Point& point) {
  for (const auto& t : mesh.triangles) {
    if (PerturbedPredicates::orient(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]], point) >= 0) {
      return false;
    }
  }
  return true;
}

// An L of two 10 mm arms, 10 mm tall: star-shaped about the square where the arms meet only.
TriangleMesh lMesh() { return prismMesh({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, {5, 5, 0}, 10); }

// A bar along z with a concave quarter round, as a scoop in a bin: the square [0, 10]² less the
// quarter of a 32-gon of radius 8 about (10, 10); star-shaped about points near (0, 0) only.
TriangleMesh filletBarMesh() {
  std::vector<std::array<double, 2>> outline{{0, 0}, {10, 0}};
  for (int i = 0; i <= 8; ++i) {
    const double angle = std::numbers::pi * (1.5 - 0.0625 * i);
    outline.push_back({10 + 8 * std::cos(angle), 10 + 8 * std::sin(angle)});
  }
  outline.push_back({0, 10});
  return prismMesh(outline, {0.5, 0.5, 0}, 60);
}

// A box with a box-shaped hollow inside: no point sees both sides of the hollow from inside.
TriangleMesh hollowBoxMesh() {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {10, 10, 10});
  const TriangleMesh hollow = boxMesh({3, 3, 3}, {7, 7, 7});
  const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), hollow.vertices.begin(), hollow.vertices.end());
  for (const auto& t : hollow.triangles) mesh.triangles.push_back({t[0] + offset, t[2] + offset, t[1] + offset});
  return mesh;
}

struct CentreCase {
  std::string name;
  TriangleMesh mesh;
  Point start;
  bool found;
};

TEST(StarShapedCentreTests, FindsAPointEveryFaceSeesFromInsideWhereThereIsOne) {
  const std::vector<CentreCase> cases{
      {"BoxAboutAPointInside", boxMesh({0, 0, 0}, {10, 10, 10}), {2, 7, 4}, true},
      {"LFromTheEndOfAnArm", lMesh(), {25, 5, 5}, true},
      {"FilletBarFromItsMean", filletBarMesh(), {3.5, 3.5, 30}, true},
      {"FilletBarFromOutside", filletBarMesh(), {40, -20, 90}, true},
      {"HollowBox", hollowBoxMesh(), {1, 1, 1}, false},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Point> centre = StarShapedCentre::find(c.mesh, allFaces(c.mesh), c.start);
    ASSERT_EQ(centre.has_value(), c.found);
    if (centre) {
      EXPECT_TRUE(everyFaceSeesItFromInside(c.mesh, *centre));
    }
  }
}

// The part's own point is kept where it does: the contacts it decided stay as they were.
TEST(StarShapedCentreTests, KeepsTheStartWhereEveryFaceSeesIt) {
  const TriangleMesh box = boxMesh({0, 0, 0}, {10, 10, 10});
  const Point start{2, 7, 4};
  EXPECT_EQ(StarShapedCentre::find(box, allFaces(box), start), std::optional<Point>(start));
}

// Only the listed faces count: the L's faces of one arm alone are seen from its far end.
TEST(StarShapedCentreTests, LooksAtTheListedFacesOnly) {
  const TriangleMesh l = lMesh();
  const Point start{25, 5, 5};
  std::vector<std::uint32_t> bottom;
  for (std::uint32_t f = 0; f < l.triangles.size(); ++f) {
    const auto& t = l.triangles[f];
    if (l.vertices[t[0]][2] == 0 && l.vertices[t[1]][2] == 0 && l.vertices[t[2]][2] == 0) bottom.push_back(f);
  }
  EXPECT_EQ(StarShapedCentre::find(l, bottom, start), std::optional<Point>(start));
  EXPECT_EQ(StarShapedCentre::find(l, {}, start), std::nullopt);
}

}  // namespace starShapedCentreTests
}  // namespace zelto::meshlib
