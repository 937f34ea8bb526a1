#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <set>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FlatProfile.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/MeshChecks.hpp"

namespace zelto::meshlib {
namespace triangulationTests {

using testing::circle;
using testing::FlatProfile;
using testing::rectangle;

struct Triangulated {
  std::int32_t count = 0;
  std::vector<std::int32_t> indices;
};

Triangulated triangulate(const FlatProfile& profile) {
  Triangulated result;
  result.count = zb_triangulate(profile.points.data(), profile.counts.data(), profile.contourCount(), nullptr, 0);
  if (result.count <= 0) return result;
  result.indices.assign(3 * static_cast<std::size_t>(result.count), -1);
  EXPECT_EQ(zb_triangulate(profile.points.data(), profile.counts.data(), profile.contourCount(), result.indices.data(),
                           result.count),
            result.count);
  return result;
}

// Signed area of each triangle over the profile's points; all must be counter-clockwise.
double coveredArea(const FlatProfile& profile, const Triangulated& result) {
  double total = 0.0;
  for (std::size_t t = 0; t < result.indices.size(); t += 3) {
    testing::Ring ring;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(result.indices[t + k]);
      ring.push_back({profile.points[2 * i], profile.points[2 * i + 1]});
    }
    const double area = testing::signedArea(ring);
    EXPECT_GT(area, 0.0) << "triangle " << t / 3 << " is not counter-clockwise";
    total += area;
  }
  return total;
}

TEST(Triangulate, CopiesAtMostTheCapacityAndReturnsTheTotal) {
  FlatProfile square;
  square.add(rectangle(0, 0, 10, 10));
  std::vector<std::int32_t> out(9, -7);
  EXPECT_EQ(zb_triangulate(square.points.data(), square.counts.data(), 1, out.data(), 1), 2);
  EXPECT_NE(out[0], -7);
  EXPECT_NE(out[2], -7);
  EXPECT_EQ(out[3], -7) << "wrote past the capacity";

  std::fill(out.begin(), out.end(), -7);
  EXPECT_EQ(zb_triangulate(square.points.data(), square.counts.data(), 1, out.data(), -5), 2);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int32_t v) { return v == -7; }));
}

struct AreaCase {
  const char* name;
  FlatProfile profile;
  std::int32_t triangles;
  double area;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class TriangulateArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(TriangulateArea, CoversThePositiveWindingRegion) {
  const AreaCase& c = GetParam();
  const Triangulated result = triangulate(c.profile);
  EXPECT_EQ(result.count, c.triangles);
  EXPECT_NEAR(coveredArea(c.profile, result), c.area, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, TriangulateArea,
    ::testing::Values(
        AreaCase{"square", FlatProfile{}.add(rectangle(0, 0, 10, 10)), 2, 100.0},
        AreaCase{"squareWithHole", FlatProfile{}.add(rectangle(0, 0, 10, 10)).add(rectangle(3, 3, 7, 7, true)), 8,
                 84.0},
        AreaCase{"clockwiseOnly", FlatProfile{}.add(rectangle(0, 0, 10, 10, true)), 0, 0.0},
        AreaCase{"emptyContourBetween", FlatProfile{}.add(rectangle(0, 0, 1, 1)).add({}).add({{5, 5}, {6, 5}, {5, 6}}),
                 3, 1.5},
        AreaCase{"cornersTouching", FlatProfile{}.add(rectangle(0, 0, 1, 1)).add(rectangle(1, 1, 2, 2)), 4, 2.0},
        AreaCase{"islandInHole",
                 FlatProfile{}.add(rectangle(0, 0, 10, 10)).add(rectangle(2, 2, 8, 8, true)).add(rectangle(4, 4, 6, 6)),
                 10, 100.0 - 36.0 + 4.0},
        AreaCase{"pointOnAnEdge", FlatProfile{}.add({{0, 0}, {4, 0}, {4, 4}, {0, 4}}).add({{4, 2}, {6, 1}, {6, 3}}), 4,
                 18.0},
        AreaCase{"collinearPoints", FlatProfile{}.add({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}), 3, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulate, IndicesCountAllContoursInInputOrder) {
  FlatProfile profile;
  profile.add(rectangle(0, 0, 10, 10)).add({}).add(rectangle(3, 3, 7, 7, true));
  const Triangulated result = triangulate(profile);
  const std::set<std::int32_t> used(result.indices.begin(), result.indices.end());
  EXPECT_EQ(used, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Triangulate, SharedPositionTakesThePointOfTheBoundingContour) {
  // Two squares touching at (1, 1): the corner points 2 (first square) and 4 (second square).
  FlatProfile profile;
  profile.add(rectangle(0, 0, 1, 1)).add(rectangle(1, 1, 2, 2));
  const Triangulated result = triangulate(profile);
  for (std::size_t t = 0; t < result.indices.size(); t += 3) {
    const bool first = result.indices[t] < 4 || result.indices[t + 1] < 4 || result.indices[t + 2] < 4;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(result.indices[t + k] < 4, first) << "triangle mixes the two squares' points";
    }
  }
}

TEST(Triangulate, CrossingEdgesFail) {
  FlatProfile bowTie;
  bowTie.add({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  std::int32_t out[6] = {-7, -7, -7, -7, -7, -7};
  EXPECT_EQ(zb_triangulate(bowTie.points.data(), bowTie.counts.data(), 1, out, 2), -1);
  EXPECT_EQ(out[0], -7);

  FlatProfile overlapping;
  overlapping.add(rectangle(0, 0, 2, 2)).add(rectangle(1, 1, 3, 3));
  EXPECT_EQ(zb_triangulate(overlapping.points.data(), overlapping.counts.data(), 2, nullptr, 0), -1);
}

TEST(Triangulate, RefusesNonFinitePointsAndToleratesMissingInput) {
  FlatProfile profile;
  profile.add({{0, 0}, {1, 0}, {std::nan(""), 1}});
  EXPECT_EQ(zb_triangulate(profile.points.data(), profile.counts.data(), 1, nullptr, 0), -1);
  EXPECT_EQ(zb_triangulate(nullptr, nullptr, 3, nullptr, 0), 0);
  EXPECT_EQ(zb_triangulate(profile.points.data(), profile.counts.data(), -4, nullptr, 0), 0);
}

TEST(Triangulate, ManyHolesCoverTheirNetArea) {
  FlatProfile profile;
  profile.add(circle(0, 0, 100, 256));
  double expected = testing::signedArea(circle(0, 0, 100, 256));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const auto hole = circle(-45 + 30 * i, -45 + 30 * j, 8, 64, true);
      profile.add(hole);
      expected += testing::signedArea(hole);
    }
  }
  const Triangulated result = triangulate(profile);
  EXPECT_NEAR(coveredArea(profile, result), expected, 1e-6);
}

}  // namespace triangulationTests
}  // namespace zelto::meshlib
