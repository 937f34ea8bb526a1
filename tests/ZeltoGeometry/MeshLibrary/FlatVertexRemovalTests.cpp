#include "ZeltoGeometry/MeshLibrary/FlatVertexRemoval.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBoolean.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/FixtureMeshes.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {
namespace flatVertexRemovalTests {

using testing::isClosedManifold;
using Point = std::array<double, 3>;

// A box from `low` with sides 2 × `half`, each face a 2 × 2 grid of squares cut into triangles: a
// vertex in the middle of each face (flat) and of each edge (on a straight crease), 26 in all.
TriangleMesh refinedBox(Point low, double half) {
  TriangleMesh mesh;
  std::map<std::array<int, 3>, std::uint32_t> index;
  const auto vertex = [&](std::array<int, 3> at) {
    const auto [it, inserted] = index.try_emplace(at, static_cast<std::uint32_t>(mesh.vertices.size()));
    if (inserted) mesh.vertices.push_back({low[0] + half * at[0], low[1] + half * at[1], low[2] + half * at[2]});
    return it->second;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (int side = 0; side <= 2; side += 2) {
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
          const auto corner = [&](int di, int dj) {
            std::array<int, 3> at{};
            at[axis] = side;
            at[u] = i + di;
            at[v] = j + dj;
            return vertex(at);
          };
          // Seen from outside, u then v turns counter-clockwise on the far side.
          const std::array<std::uint32_t, 4> q{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
          if (side == 2) {
            mesh.triangles.push_back({q[0], q[1], q[2]});
            mesh.triangles.push_back({q[0], q[2], q[3]});
          } else {
            mesh.triangles.push_back({q[0], q[2], q[1]});
            mesh.triangles.push_back({q[0], q[3], q[2]});
          }
        }
      }
    }
  }
  return mesh;
}

TriangleMesh joined(const TriangleMesh& a, const TriangleMesh& b) {
  TriangleMesh mesh = a;
  const auto offset = static_cast<std::uint32_t>(a.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const auto& t : b.triangles) mesh.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  return mesh;
}

// The refined box with the middle of its top lifted by `lift`: a low pyramid there.
TriangleMesh liftedTop(double lift) {
  TriangleMesh mesh = refinedBox({0, 0, 0}, 5);
  for (Point& p : mesh.vertices) {
    if (p == Point{5, 5, 10}) p[2] += lift;
  }
  return mesh;
}

// Two refined boxes sharing one corner: that vertex has two fans and must stay.
TriangleMesh boxesMeetingAtACorner() {
  TriangleMesh mesh = joined(refinedBox({0, 0, 0}, 5), refinedBox({10, 10, 10}, 5));
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  std::uint32_t shared = 0;
  std::uint32_t duplicate = 0;
  for (std::uint32_t v = 0; v < count; ++v) {
    if (mesh.vertices[v] != Point{10, 10, 10}) continue;
    if (v < count / 2)
      shared = v;
    else
      duplicate = v;
  }
  for (auto& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      if (corner == duplicate) corner = shared;
    }
  }
  dropUnusedVertices(mesh);
  return mesh;
}

struct Case {
  std::string name;
  TriangleMesh mesh;
  std::size_t vertices;
  std::size_t triangles;
};

TEST(FlatVertexRemovalTests, RemovesOnlyVerticesWhereTheSurfaceDoesNotBendAndKeepsTheSolid) {
  // The lift is far below the box's size yet exact: the apex carries shape, and so do the middles
  // of the top's edges, where the top now meets three planes; the other 13 middles go.
  const std::vector<Case> cases{
      {"refined box", refinedBox({-3, 2, 7}, 5), 8, 12},
      {"lifted top", liftedTop(1e-9), 13, 22},
      {"boxes meeting at a corner", boxesMeetingAtACorner(), 15, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(isClosedManifold(c.mesh));
    TriangleMesh mesh = c.mesh;
    const std::size_t removed = FlatVertexRemoval::run(mesh);
    EXPECT_EQ(removed, c.mesh.vertices.size() - c.vertices);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.triangles.size(), c.triangles);
    EXPECT_TRUE(isClosedManifold(mesh));
    // The faces left cover what the faces before covered: the same volume up to rounding of the sum.
    EXPECT_NEAR(volumeOf(mesh), volumeOf(c.mesh), 1e-9 * volumeOf(c.mesh));
    EXPECT_EQ(boundingBoxOf(mesh), boundingBoxOf(c.mesh));
    std::vector<std::uint32_t> all(mesh.vertices.size());
    std::iota(all.begin(), all.end(), 0U);
    EXPECT_TRUE(LocalCrossingCheck::isSoundAround(mesh, all));
    // Nothing is left to remove.
    EXPECT_EQ(FlatVertexRemoval::run(mesh), 0U);
  }
}

TEST(FlatVertexRemovalTests, WithinRoundingRemovesVerticesAHairOffTheirPlaneOrLineAndNamesWhereFacesChanged) {
  // The top's middle lifted, and one of its edges' middles pushed outward: by a rounding error of
  // the box's size, or by far more.
  const auto nudged = [](double by) {
    TriangleMesh mesh = liftedTop(by);
    for (Point& p : mesh.vertices) {
      if (p == Point{5, 0, 10}) p[1] -= by;
    }
    return mesh;
  };
  struct Within {
    double by;
    std::size_t exactly;  // vertices left by the exact removal
    std::size_t within;   // and within rounding
  };
  for (const Within& c : {Within{4e-15, 15, 8}, Within{1e-9, 15, 15}}) {
    SCOPED_TRACE(c.by);
    const TriangleMesh given = nudged(c.by);
    TriangleMesh exact = given;
    FlatVertexRemoval::run(exact);
    EXPECT_EQ(exact.vertices.size(), c.exactly);
    TriangleMesh mesh = given;
    // The nudged vertices, which go, and a corner, which stays.
    std::vector<std::uint32_t> around;
    for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v) {
      const Point& p = mesh.vertices[v];
      if (p == Point{10, 10, 10} || (p[0] == 5 && (p[1] < 0 || p[2] > 10))) around.push_back(v);
    }
    ASSERT_EQ(around.size(), 3u);
    const std::size_t removed = FlatVertexRemoval::runWithinRounding(mesh, around).vertices;
    EXPECT_EQ(mesh.vertices.size(), c.within);
    EXPECT_EQ(removed, given.vertices.size() - c.within);
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_NEAR(volumeOf(mesh), volumeOf(given), 1e-12 * volumeOf(given));
    // The corner, renumbered, and the vertices that collapses within rounding were made onto, each
    // once and in order.
    ASSERT_FALSE(around.empty());
    EXPECT_TRUE(std::is_sorted(around.begin(), around.end()));
    EXPECT_EQ(std::adjacent_find(around.begin(), around.end()), around.end());
    EXPECT_EQ(around.back() < mesh.vertices.size(), true);
    EXPECT_EQ(std::count_if(around.begin(), around.end(),
                            [&](std::uint32_t v) {
                              return mesh.vertices[v] == Point{10, 10, 10};
                            }),
              1);
    // Where the tolerance took vertices the exact removal keeps, it names where.
    if (c.within < c.exactly) {
      EXPECT_GT(around.size(), 1u);
    }
  }
}

// A listed vertex that goes, even exactly, hands its faces to the one it goes onto, which may go in
// turn: the vertex they end around stands for it. The faces around a vertex the core made hold
// whatever its rounding did, and are checked wherever they went.
TEST(FlatVertexRemovalTests, WithinRoundingNamesTheVertexAListedOneWentOnto) {
  TriangleMesh mesh = refinedBox({0, 0, 0}, 5);
  std::vector<std::uint32_t> around;
  for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v) {
    if (mesh.vertices[v] == Point{5, 5, 10}) around.push_back(v);
  }
  ASSERT_EQ(around.size(), 1u);
  FlatVertexRemoval::runWithinRounding(mesh, around);
  EXPECT_EQ(mesh.vertices.size(), 8u);
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(mesh.vertices[around[0]][2], 10.0);
}

TEST(FlatVertexRemovalTests, WithinRoundingFromAThinnedMeshLooksOnlyWhereFacesChanged) {
  // A box whose middles rounding put a hair off its faces, beside a box the call left as it was.
  const TriangleMesh nudged = liftedTop(4e-15);
  const auto plain = [](Point low) {
    TriangleMesh box = refinedBox(low, 5);
    FlatVertexRemoval::run(box);
    return box;
  };
  const TriangleMesh given = joined(nudged, refinedBox({20, 0, 0}, 5));
  struct Before {
    std::string name;
    TriangleMesh mesh;
    std::size_t left;
  };
  // From the two plain boxes, the nudged box's faces are new and its middles go: as much goes as
  // when every vertex is looked at. From a mesh that had the second box's faces as they are, its
  // middles are not looked at, and stay. Either way, a face the mesh before lacks has its corners
  // among the vertices named reshaped, and the box left as it was has none there.
  for (const Before& before : {Before{"thinned", joined(plain({0, 0, 0}), plain({20, 0, 0})), 16},
                               Before{"unchanged beside", joined(plain({0, 0, 0}), refinedBox({20, 0, 0}, 5)), 34}}) {
    SCOPED_TRACE(before.name);
    TriangleMesh mesh = given;
    std::vector<std::uint32_t> around;
    std::optional<std::vector<std::uint32_t>> reshaped;
    FlatVertexRemoval::runWithinRounding(mesh, around, &before.mesh, {}, &reshaped);
    EXPECT_EQ(mesh.vertices.size(), before.left);
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_NEAR(volumeOf(mesh), volumeOf(given), 1e-12 * volumeOf(given));
    ASSERT_TRUE(reshaped.has_value());
    const auto placesOf = [](const TriangleMesh& m, const std::array<std::uint32_t, 3>& t) {
      std::array<Point, 3> places{m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]]};
      std::rotate(places.begin(), std::min_element(places.begin(), places.end()), places.end());
      return places;
    };
    std::set<std::array<Point, 3>> had;
    for (const auto& t : before.mesh.triangles) had.insert(placesOf(before.mesh, t));
    const auto listed = [&](std::uint32_t v) { return std::binary_search(reshaped->begin(), reshaped->end(), v); };
    for (const auto& t : mesh.triangles) {
      if (had.count(placesOf(mesh, t)) != 0) continue;
      EXPECT_TRUE(listed(t[0]) && listed(t[1]) && listed(t[2]));
    }
    const bool besideListed =
        std::any_of(reshaped->begin(), reshaped->end(), [&](std::uint32_t v) { return mesh.vertices[v][0] >= 20; });
    EXPECT_EQ(besideListed, before.name == "thinned");
  }
  TriangleMesh everywhere = given;
  std::vector<std::uint32_t> around;
  FlatVertexRemoval::runWithinRounding(everywhere, around);
  EXPECT_EQ(everywhere.vertices.size(), 16u);
}

double shortestSide(const TriangleMesh& mesh) {
  double shortest = HUGE_VAL;
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const Point& p = mesh.vertices[t[k]];
      const Point& q = mesh.vertices[t[(k + 1) % 3]];
      shortest = std::min(shortest, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
    }
  }
  return shortest;
}

// The core's union of a 10 mm cube and one raised by `hair` and moved across, both turned by `tilt`
// degrees about the x axis: the raised cube's bottom leaves a step `hair` high beside the first
// cube's, its side a strip of needles.
TEST(FlatVertexRemovalTests, WithinRoundingTakesVerticesNearANeighbourWhereTheVolumeBarelyMoves) {
  using testing::boxMesh;
  struct Near {
    std::string name;
    double hair;
    double tilt;
    bool nearNeighbours;
    bool spareNewVertices;
    double shortest;  // of the result's sides
  };
  for (const Near& c : {Near{"step", 1e-8, 30, true, false, 5},
                        // The step stays where no collapse may go onto a near neighbour, or reach
                        // the vertices the cut made...
                        Near{"kept", 1e-8, 30, false, false, 1e-8}, Near{"spared", 1e-8, 30, true, true, 1e-8},
                        // ...or where it bounds a volume beyond the budget, or would take a face out
                        // of its axis plane.
                        Near{"higher step", 1e-6, 30, true, false, 1e-6},
                        Near{"step between axis planes", 1e-8, 0, true, false, 1e-8}}) {
    SCOPED_TRACE(c.name);
    const auto tilted = [&c](TriangleMesh mesh) {
      const double angle = c.tilt * std::numbers::pi / 180;
      for (Point& p : mesh.vertices) {
        p = {p[0], p[1] * std::cos(angle) - p[2] * std::sin(angle), p[1] * std::sin(angle) + p[2] * std::cos(angle)};
      }
      return mesh;
    };
    const TriangleMesh low = tilted(boxMesh({0, 0, 0}, {10, 10, 10}));
    const TriangleMesh raised = tilted(boxMesh({5, 5, c.hair}, {15, 15, 10 + c.hair}));
    const MeshBooleanOutcome union_ = MeshBoolean::evaluate(BooleanOperation::add, {&low, &raised});
    ASSERT_EQ(union_.failure, MeshBooleanFailure::none);
    ASSERT_NEAR(shortestSide(union_.mesh), c.hair, 1e-6 * c.hair);
    FlatVertexRemoval::Leeway leeway;
    leeway.nearNeighbours = c.nearNeighbours;
    if (c.spareNewVertices) {
      for (const std::uint32_t v : union_.newVertices) leeway.spared.push_back(union_.mesh.vertices[v]);
      std::sort(leeway.spared.begin(), leeway.spared.end());
    }
    TriangleMesh mesh = union_.mesh;
    std::vector<std::uint32_t> around = union_.newVertices;
    const FlatVertexRemoval::Removed removed = FlatVertexRemoval::runWithinRounding(mesh, around, nullptr, leeway);
    EXPECT_NEAR(shortestSide(mesh), c.shortest, 1e-6 * c.shortest);
    EXPECT_TRUE(isClosedManifold(mesh));
    EXPECT_EQ(genusOf(mesh), 0);
    const double volume = 1750 + 25 * c.hair;
    EXPECT_NEAR(volumeOf(mesh), volume, FlatVertexRemoval::volumeShare * volume);
    // The volume the collapses say they moved is what the mesh lost or gained.
    EXPECT_NEAR(removed.volume, volumeOf(mesh) - volumeOf(union_.mesh), 1e-12 * volume);
    EXPECT_TRUE(LocalCrossingCheck::isSoundAround(mesh, around));
  }
}

// A core's result from a random chain, cut down to the neighbourhood: a slanted cut crosses the
// plane x = 5, and its vertices there lie within rounding of one line, some 3e-8 from each other.
// Going onto a near neighbour turned a face between three of them into one of no width, which
// stayed in the chain's results until a later cut through it failed (and went to the exact pass).
TEST(FlatVertexRemovalTests, WithinRoundingLeavesNoFaceOfNoWidth) {
  const TriangleMesh cut = testing::fixtureMesh("slanted-cut-with-vertices-near-its-line.off");
  ASSERT_FALSE(cut.triangles.empty());
  TriangleMesh mesh = cut;
  std::vector<std::uint32_t> around;
  const FlatVertexRemoval::Removed removed = FlatVertexRemoval::runWithinRounding(mesh, around);
  EXPECT_GT(removed.near, 0U);
  // Its sides are a few millimetres long at most: a face lower than the tolerance is flat within
  // rounding.
  EXPECT_GT(testing::lowestHeight(mesh), FlatVertexRemoval::roundingTolerance);
  EXPECT_TRUE(isClosedManifold(mesh));
  EXPECT_NEAR(volumeOf(mesh), volumeOf(cut), FlatVertexRemoval::volumeShare * volumeOf(cut));
}

TEST(FlatVertexRemovalTests, LeavesAMeshItCannotReadAlone) {
  TriangleMesh outOfRange = refinedBox({0, 0, 0}, 5);
  outOfRange.triangles[3][1] = static_cast<std::uint32_t>(outOfRange.vertices.size());
  TriangleMesh repeatedCorner = refinedBox({0, 0, 0}, 5);
  repeatedCorner.triangles[0][2] = repeatedCorner.triangles[0][0];
  TriangleMesh notFinite = refinedBox({0, 0, 0}, 5);
  notFinite.vertices[0][1] = std::nan("");
  TriangleMesh huge = refinedBox({0, 0, 0}, 5);
  huge.vertices[0][2] = -1e200;
  for (const TriangleMesh& given : {outOfRange, repeatedCorner, notFinite, huge}) {
    TriangleMesh mesh = given;
    EXPECT_EQ(FlatVertexRemoval::run(mesh), 0U);
    EXPECT_EQ(mesh.triangles, given.triangles);
    EXPECT_EQ(mesh.vertices.size(), given.vertices.size());
  }
}

}  // namespace flatVertexRemovalTests
}  // namespace zelto::meshlib
