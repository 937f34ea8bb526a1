#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace booleanTests {

using namespace testing;

TriangleMesh unitCube(Point at = {0, 0, 0}) { return boxMesh(at, {at[0] + 1, at[1] + 1, at[2] + 1}); }

struct PairCase {
  const char* name;
  TriangleMesh a;
  TriangleMesh b;
  std::int32_t operation;
  double volume;
};

class BooleanPairs : public ::testing::TestWithParam<int> {};

std::vector<PairCase> pairCases() {
  return {
      {"face-sharing boxes unite", unitCube(), unitCube({1, 0, 0}), zbAdd, 2.0},
      {"unknown codes unite", unitCube(), unitCube({0.5, 0, 0}), 7, 1.5},
      {"overlapping boxes subtract", unitCube(), unitCube({0.5, 0.5, 0}), zbSubtract, 0.75},
      {"overlapping boxes intersect", unitCube(), unitCube({0.5, 0.5, 0.5}), zbIntersect, 0.125},
      {"a minus a", unitCube(), unitCube(), zbSubtract, 0.0},
      {"a with a", unitCube(), unitCube(), zbAdd, 1.0},
      {"disjoint intersection", unitCube(), unitCube({3, 0, 0}), zbIntersect, 0.0},
      {"disjoint union", unitCube(), unitCube({3, 0, 0}), zbAdd, 2.0},
      {"union with empty", unitCube(), {}, zbAdd, 1.0},
      {"empty minus a", {}, unitCube(), zbSubtract, 0.0},
      {"face-touching subtract keeps a", unitCube(), unitCube({1, 0, 0}), zbSubtract, 1.0},
      {"hole through a box", boxMesh({0, 0, 0}, {4, 4, 1}), cylinderMesh({2, 2, -1}, 1, 3, 16), zbSubtract,
       16.0 - 8 * std::sin(2 * std::numbers::pi / 16)},
  };
}

TEST_P(BooleanPairs, GiveClosedSolidsOfTheExpectedVolume) {
  const PairCase c = pairCases()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(c.name);
  SolidPointer a = solidOf(c.a);
  SolidPointer b = solidOf(c.b);
  SolidPointer result(zb_boolean(a.get(), b.get(), c.operation));
  ASSERT_NE(result, nullptr);
  const SolidResult& r = resultOf(*result);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(isClosedOrEmpty(r.mesh));
  EXPECT_NEAR(signedVolume(r.mesh), c.volume, 1e-9);
  // The operands are untouched.
  EXPECT_EQ(resultOf(*a).mesh.triangles, c.a.triangles);
  EXPECT_EQ(resultOf(*b).mesh.vertices, c.b.vertices);
}

INSTANTIATE_TEST_SUITE_P(Cases, BooleanPairs, ::testing::Range(0, static_cast<int>(pairCases().size())));

TEST(Boolean, EdgeSharingBoxesGiveAClosedSolidOrAReportedFailure) {
  SolidPointer a = solidOf(unitCube());
  SolidPointer b = solidOf(unitCube({1, 1, 0}));
  SolidPointer result(zb_boolean(a.get(), b.get(), zbAdd));
  ASSERT_NE(result, nullptr);
  const SolidResult& r = resultOf(*result);
  if (r.status == 0) {
    // The touching boxes may be kept a hair apart.
    EXPECT_TRUE(isClosedOrEmpty(r.mesh));
    EXPECT_NEAR(signedVolume(r.mesh), 2.0, 1e-6);
  } else {
    EXPECT_EQ(r.status, 11);
  }
}

// Boxes that share only an edge or a corner: the library cannot represent the contact itself,
// so the result is a closed solid (the boxes kept a hair apart or cut a hair deeper) or a
// reported failure, and it can take part in further Booleans.
TEST(Boolean, BoxesTouchingAlongAnEdgeOrAtACornerStayUsable) {
  struct Case {
    const char* name;
    Point corner;
    std::int32_t operation;
    double volume;
  };
  for (const Case& c :
       {Case{"edge, union", {1, 1, 0}, zbAdd, 2.0}, Case{"corner, union", {1, 1, 1}, zbAdd, 2.0},
        Case{"edge, subtract", {1, 1, 0}, zbSubtract, 1.0}, Case{"edge, intersect", {1, 1, 0}, zbIntersect, 0.0},
        Case{"corner, intersect", {1, 1, 1}, zbIntersect, 0.0}}) {
    SCOPED_TRACE(c.name);
    SolidPointer a = solidOf(unitCube());
    SolidPointer b = solidOf(unitCube(c.corner));
    SolidPointer result(zb_boolean(a.get(), b.get(), c.operation));
    ASSERT_NE(result, nullptr);
    const SolidResult& r = resultOf(*result);
    if (r.status != 0) {
      EXPECT_EQ(r.status, 11);
      continue;
    }
    EXPECT_NEAR(signedVolume(r.mesh), c.volume, 1e-4);
    if (c.volume == 0.0) continue;
    EXPECT_TRUE(isClosedOrEmpty(r.mesh));
    // A slab through the contact: the next Boolean starts from the touching result.
    SolidPointer slab = solidOf(boxMesh({-1, -1, 0.25}, {3, 3, 0.75}));
    SolidPointer cut(zb_boolean(result.get(), slab.get(), zbSubtract));
    const SolidResult& s = resultOf(*cut);
    ASSERT_EQ(s.status, 0);
    EXPECT_TRUE(isClosedOrEmpty(s.mesh));
    const double removed = c.operation == zbAdd && c.corner[2] == 0 ? 1.0 : 0.5;
    EXPECT_NEAR(signedVolume(s.mesh), c.volume - removed, 1e-4);
  }
}

// Six octants cut from a 2 mm cube leave two unit cubes touching only at the centre; the contact
// must not stop the next Boolean from reading the result back.
TEST(BatchBoolean, ResultTouchingItselfAtAPointStaysUsable) {
  std::vector<SolidPointer> keep;
  std::vector<const zb_solid*> operands;
  keep.push_back(solidOf(boxMesh({0, 0, 0}, {2, 2, 2})));
  operands.push_back(keep.back().get());
  for (int i = 1; i < 7; ++i) {
    keep.push_back(solidOf(unitCube({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)})));
    operands.push_back(keep.back().get());
  }
  SolidPointer octants(zb_batch_boolean(operands.data(), static_cast<std::int32_t>(operands.size()), zbSubtract));
  const SolidResult& r = resultOf(*octants);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(isClosedOrEmpty(r.mesh));
  EXPECT_NEAR(signedVolume(r.mesh), 2.0, 1e-4);
  for (const std::int32_t operation : {zbAdd, zbSubtract}) {
    SCOPED_TRACE(operation);
    SolidPointer bar = solidOf(boxMesh({0.25, 0.25, -1}, {0.75, 0.75, 3}));
    SolidPointer next(zb_boolean(octants.get(), bar.get(), operation));
    const SolidResult& s = resultOf(*next);
    ASSERT_EQ(s.status, 0);
    EXPECT_TRUE(isClosedOrEmpty(s.mesh));
    EXPECT_NEAR(signedVolume(s.mesh), operation == zbAdd ? 2.0 + 0.25 * 3 : 2.0 - 0.25, 1e-4);
  }
}

// A 2 mm cube whose vertical edge at the origin holds two points one unit in the last place apart,
// at z = 0.5: moved up by 1.5, both round to z = 2 and two of its faces collapse.
TEST(Boolean, OperandWhoseFacesCollapseWhenMovedStaysUsable) {
  TriangleMesh mesh = boxMesh({0, 0, 0}, {2, 2, 2});
  const auto p = static_cast<std::uint32_t>(mesh.vertices.size());
  const std::uint32_t q = p + 1;
  mesh.vertices.push_back({0, 0, 0.5});
  mesh.vertices.push_back({0, 0, std::nextafter(0.5, 1.0)});
  // The two faces on the edge from corner 0 to corner 4, fanned over the split edge.
  std::erase(mesh.triangles, std::array<std::uint32_t, 3>{0, 1, 4});
  std::erase(mesh.triangles, std::array<std::uint32_t, 3>{0, 4, 2});
  for (const auto& t :
       std::vector<std::array<std::uint32_t, 3>>{{1, 4, q}, {1, q, p}, {1, p, 0}, {2, 0, p}, {2, p, q}, {2, q, 4}}) {
    mesh.triangles.push_back(t);
  }
  ASSERT_TRUE(isClosedOrEmpty(mesh));
  SolidPointer cube = solidOf(mesh);
  SolidPointer moved(zb_translate(cube.get(), 1, 0, 1.5));
  SolidPointer slab = solidOf(boxMesh({0.5, -1, 1.8}, {4, 4, 2.2}));
  // The slab is 7 mm³ and meets 1.6 mm³ of the moved cube.
  for (const auto& [operation, volume] :
       std::vector<std::pair<std::int32_t, double>>{{zbSubtract, 5.4}, {zbAdd, 13.4}}) {
    SCOPED_TRACE(operation);
    SolidPointer result(zb_boolean(slab.get(), moved.get(), operation));
    const SolidResult& r = resultOf(*result);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(isClosedOrEmpty(r.mesh));
    EXPECT_NEAR(signedVolume(r.mesh), volume, 1e-9);
  }
}

// Cutters that overlap each other are united before the single subtraction.
TEST(BatchBoolean, OverlappingCuttersAreRemovedOnce) {
  SolidPointer base = solidOf(boxMesh({0, 0, 0}, {10, 10, 1}));
  std::vector<SolidPointer> cutters;
  cutters.push_back(solidOf(boxMesh({1, 1, -1}, {3, 3, 2})));
  cutters.push_back(solidOf(boxMesh({2, 2, -1}, {4, 4, 2})));   // overlaps the first by 1 × 1
  cutters.push_back(solidOf(boxMesh({6, 6, -1}, {8, 8, 2})));   // apart
  cutters.push_back(solidOf(boxMesh({20, 0, 0}, {21, 1, 1})));  // outside the base
  std::vector<const zb_solid*> list{base.get()};
  for (const auto& c : cutters) list.push_back(c.get());
  SolidPointer result(zb_batch_boolean(list.data(), static_cast<std::int32_t>(list.size()), zbSubtract));
  const SolidResult& r = resultOf(*result);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(isClosedOrEmpty(r.mesh));
  EXPECT_NEAR(signedVolume(r.mesh), 100.0 - 7.0 - 4.0, 1e-9);
}

struct LeanCase {
  const char* name;
  std::vector<TriangleMesh> operands;
  std::int32_t operation;
  double volume;
  std::int32_t genus;
  std::size_t corners;  // vertices where the surface bends: all a lean result keeps
};

// Corefinement splits the faces it meets; where the pieces stay on one plane, or along a straight
// edge between two, their vertices carry no shape and the result keeps only the corners, with the
// 2V − 4 + 4g triangles a closed surface of genus g needs over V vertices.
TEST(BatchBoolean, ResultsKeepOnlyTheVerticesWhereTheSurfaceBends) {
  const std::vector<LeanCase> cases{
      {"face-sharing boxes", {unitCube(), unitCube({1, 0, 0})}, zbAdd, 2.0, 0, 8},
      {"row of four cubes",
       {unitCube(), unitCube({1, 0, 0}), unitCube({2, 0, 0}), unitCube({3, 0, 0})},
       zbAdd,
       4.0,
       0,
       8},
      {"L of three cubes", {unitCube(), unitCube({1, 0, 0}), unitCube({0, 1, 0})}, zbAdd, 3.0, 0, 12},
      {"square hole through a plate",
       {boxMesh({0, 0, 0}, {4, 4, 1}), boxMesh({1, 1, -1}, {3, 3, 2})},
       zbSubtract,
       12.0,
       1,
       16},
      // The walls of round holes are cut along their vertical edges only: each rim keeps the
      // cylinder's own 16 corners. (The holes stand clear of the plate faces' diagonals: a rim
      // that one crosses keeps the rounded crossing point.)
      {"four round holes through a plate",
       {boxMesh({0, 0, 0}, {10, 10, 1}), cylinderMesh({5, 2, -1}, 1, 3, 16), cylinderMesh({5, 8, -1}, 1, 3, 16),
        cylinderMesh({2, 5, -1}, 1, 3, 16), cylinderMesh({8, 5, -1}, 1, 3, 16)},
       zbSubtract,
       100.0 - 4 * 8 * std::sin(2 * std::numbers::pi / 16),
       4,
       8 + 4 * 2 * 16},
  };
  for (const LeanCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SolidPointer> solids;
    std::vector<const zb_solid*> list;
    for (const TriangleMesh& mesh : c.operands) {
      solids.push_back(solidOf(mesh));
      list.push_back(solids.back().get());
    }
    SolidPointer result(zb_batch_boolean(list.data(), static_cast<std::int32_t>(list.size()), c.operation));
    ASSERT_NE(result, nullptr);
    const SolidResult& r = resultOf(*result);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(isClosedManifold(r.mesh));
    EXPECT_NEAR(signedVolume(r.mesh), c.volume, 1e-9);
    EXPECT_EQ(zb_genus(result.get()), c.genus);
    EXPECT_EQ(r.mesh.vertices.size(), c.corners);
    EXPECT_EQ(r.mesh.triangles.size(), 2 * c.corners - 4 + 4 * static_cast<std::size_t>(c.genus));
  }
}

// A window through a plate whose computed top falls a few units in the last place short of the
// plate's top: the cut opens the plate at the top, with no film of that thickness left over the
// window (which would make a tunnel, genus 1). One that stops clearly short leaves its roof.
TEST(Boolean, CutterARoundingErrorShortOfAFaceCutsThroughIt) {
  const double ulp = std::nextafter(8.8, 20.0) - 8.8;
  struct Case {
    double top;
    std::int32_t genus;
  };
  for (const Case& c : {Case{std::nextafter(8.8, 0.0), 0}, Case{8.8 - 3 * ulp, 0}, Case{8.7, 1}}) {
    SCOPED_TRACE(c.top);
    SolidPointer plate = solidOf(boxMesh({0, 0, 0}, {20, 20, 8.8}));
    SolidPointer window = solidOf(boxMesh({5, -1, 2}, {15, 21, c.top}));
    SolidPointer result(zb_boolean(plate.get(), window.get(), zbSubtract));
    ASSERT_NE(result, nullptr);
    const SolidResult& r = resultOf(*result);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(isClosedManifold(r.mesh));
    EXPECT_EQ(zb_genus(result.get()), c.genus);
    // The film, if any, is a rounding error thick: the volume is the same either way.
    EXPECT_NEAR(signedVolume(r.mesh), 20 * 20 * 8.8 - 10 * 20 * (c.top - 2), 1e-9);
  }
}

TEST(Boolean, RefusesMissingOperands) {
  SolidPointer a = solidOf(unitCube());
  EXPECT_EQ(zb_boolean(a.get(), nullptr, zbAdd), nullptr);
  const zb_solid* list[] = {a.get(), nullptr};
  EXPECT_EQ(zb_batch_boolean(list, 2, zbAdd), nullptr);
  EXPECT_EQ(zb_batch_boolean(nullptr, 3, zbAdd), nullptr);
}

TEST(Boolean, OpenOperandGivesInvalidConstruction) {
  TriangleMesh open = unitCube();
  open.triangles.pop_back();
  SolidPointer a = solidOf(open);
  SolidPointer b = solidOf(unitCube({0.5, 0.5, 0.5}));
  SolidPointer result(zb_boolean(a.get(), b.get(), zbAdd));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(resultOf(*result).status, 11);
}

// Two overlapping boxes in one mesh: the faces of each cut through the other. Such a mesh is
// refused however it reaches the Boolean, also once moved, and however sound the other operand.
TEST(Boolean, OperandCrossingItselfGivesInvalidConstruction) {
  const TriangleMesh crossing = testing::joinedMeshes(boxMesh({0, 0, 0}, {2, 2, 2}), boxMesh({1, 1, 1}, {3, 3, 3}));
  SolidPointer imported = solidOf(crossing);
  SolidPointer moved(zb_translate(imported.get(), 0.25, 0, 0));
  SolidPointer cube(zb_cube(1, 1, 4, false));
  SolidPointer cutter(zb_translate(cube.get(), 1.5, 1.5, -1));
  for (const zb_solid* operand : {imported.get(), moved.get()}) {
    for (std::int32_t operation : {zbAdd, zbSubtract, zbIntersect}) {
      SolidPointer result(zb_boolean(operand, cutter.get(), operation));
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(resultOf(*result).status, 11) << operation;
    }
  }
}

TEST(Boolean, FailedOperandPassesItsStatusOn) {
  SolidPointer a(newSolid({}, 4));
  SolidPointer b = solidOf(unitCube());
  SolidPointer result(zb_boolean(b.get(), a.get(), zbSubtract));
  EXPECT_EQ(resultOf(*result).status, 4);
}

TEST(BatchBoolean, FollowsTheOperationCodes) {
  SolidPointer a = solidOf(boxMesh({0, 0, 0}, {4, 1, 1}));
  SolidPointer b = solidOf(unitCube({0.5, 0, 0}));
  SolidPointer c = solidOf(unitCube({2.5, 0, 0}));
  const zb_solid* list[] = {a.get(), b.get(), c.get()};
  struct Case {
    std::int32_t operation;
    double volume;
  };
  for (const Case& k : {Case{zbSubtract, 2.0}, Case{zbAdd, 4.0}, Case{zbIntersect, 0.0}, Case{-3, 4.0}}) {
    SolidPointer result(zb_batch_boolean(list, 3, k.operation));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(resultOf(*result).status, 0);
    EXPECT_TRUE(isClosedOrEmpty(resultOf(*result).mesh));
    EXPECT_NEAR(signedVolume(result.get()), k.volume, 1e-9) << k.operation;
  }
  SolidPointer one(zb_batch_boolean(list, 1, zbSubtract));
  EXPECT_EQ(&resultOf(*one), &resultOf(*a));
  SolidPointer none(zb_batch_boolean(list, 0, zbAdd));
  EXPECT_TRUE(resultOf(*none).mesh.triangles.empty());
  EXPECT_EQ(resultOf(*none).status, 0);
}

// One hundred successive subtractions from a plate, evaluated once at the end.
TEST(BatchBoolean, ChainedSubtractionsDrillEveryHole) {
  constexpr int grid = 10;
  constexpr int segments = 12;
  SolidPointer plate = solidOf(boxMesh({0, 0, 0}, {10.0 * grid, 10.0 * grid, 3}));
  std::vector<SolidPointer> kept;
  for (int i = 0; i < grid; ++i) {
    for (int j = 0; j < grid; ++j) {
      SolidPointer hole = solidOf(cylinderMesh({5.0 + 10 * i, 5.0 + 10 * j, -1}, 4, 5, segments));
      SolidPointer next(zb_boolean(plate.get(), hole.get(), zbSubtract));
      plate = std::move(next);
    }
  }
  const SolidResult& r = resultOf(*plate);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(isClosedOrEmpty(r.mesh));
  const double holeArea = 0.5 * segments * 16 * std::sin(2 * std::numbers::pi / segments);
  EXPECT_NEAR(signedVolume(r.mesh), (100.0 * grid * grid - grid * grid * holeArea) * 3, 1e-6);
}

// Three posts standing in a plate, their feet in the plate's bottom face, then a hole drilled
// between them: evaluated five times with the heap disturbed in between, the meshes are identical.
// Corefinement numbers its output by the memory layout, and the next Boolean's triangulation
// follows the numbering.
TEST(BatchBoolean, EqualOperandsGiveEqualMeshesWhateverTheMemoryLayout) {
  constexpr int segments = 16;
  const auto polygonArea = [](double radius) {
    return 0.5 * segments * radius * radius * std::sin(2 * std::numbers::pi / segments);
  };
  std::optional<TriangleMesh> first;
  std::vector<std::vector<char>> clutter;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::vector<SolidPointer> kept;
    std::vector<const zb_solid*> operands;
    kept.push_back(solidOf(boxMesh({0, 0, 0}, {12, 4, 2})));
    for (double x : {2.0, 6.0, 10.0}) kept.push_back(solidOf(cylinderMesh({x, 2, 0}, 1, 5, segments)));
    for (const auto& solid : kept) operands.push_back(solid.get());
    SolidPointer posts(zb_batch_boolean(operands.data(), static_cast<std::int32_t>(operands.size()), zbAdd));
    SolidPointer hole = solidOf(cylinderMesh({4, 2, -1}, 0.5, 4, segments));
    SolidPointer drilled(zb_boolean(posts.get(), hole.get(), zbSubtract));
    const SolidResult& r = resultOf(*drilled);
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(isClosedManifold(r.mesh));
    EXPECT_NEAR(signedVolume(r.mesh), 12 * 4 * 2 + 3 * polygonArea(1) * 3 - polygonArea(0.5) * 2, 1e-9);
    if (!first) {
      first = r.mesh;
    } else {
      EXPECT_EQ(r.mesh.vertices, first->vertices);
      EXPECT_EQ(r.mesh.triangles, first->triangles);
    }
    // Blocks of assorted sizes, some freed and some kept, so that the next round allocates elsewhere.
    for (std::size_t size : {std::size_t{1} << 10, std::size_t{3} << 17, std::size_t{5} << 12, std::size_t{1} << 21}) {
      clutter.emplace_back(size * static_cast<std::size_t>(round + 1));
    }
    clutter.erase(clutter.begin() + static_cast<std::ptrdiff_t>(clutter.size() / 3));
  }
}

struct TrimCase {
  std::array<double, 3> normal;
  double offset;
  double volume;
  std::int32_t status;
};

TEST(TrimByPlane, KeepsTheSideTheNormalPointsTo) {
  SolidPointer cube = solidOf(unitCube());
  const double inf = std::numeric_limits<double>::infinity();
  for (const TrimCase& c :
       {TrimCase{{0, 0, 1}, 0.25, 0.75, 0}, TrimCase{{0, 0, -2}, -0.25, 0.25, 0},
        TrimCase{{1, 1, 0}, std::sqrt(0.5), 0.5, 0}, TrimCase{{0, 0, 1}, -5, 1, 0}, TrimCase{{0, 0, 1}, 1, 0, 0},
        TrimCase{{0, 0, 0}, 0, 1, 0}, TrimCase{{0, 0, 0}, 1, 0, 0}, TrimCase{{0, inf, 1}, 0.5, 0, 11}}) {
    SolidPointer result(zb_trim_by_plane(cube.get(), c.normal[0], c.normal[1], c.normal[2], c.offset));
    ASSERT_NE(result, nullptr);
    const SolidResult& r = resultOf(*result);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(isClosedOrEmpty(r.mesh));
    EXPECT_NEAR(signedVolume(r.mesh), c.volume, 1e-9) << c.normal[0] << " " << c.normal[2] << " " << c.offset;
  }
  EXPECT_EQ(zb_trim_by_plane(nullptr, 0, 0, 1, 0), nullptr);
}

TEST(TrimByPlane, CutsASphereInHalf) {
  const TriangleMesh sphere = sphereMesh({0, 0, 0}, 2, 32);
  SolidPointer solid = solidOf(sphere);
  SolidPointer half(zb_trim_by_plane(solid.get(), 0, 0, 1, 0));
  EXPECT_TRUE(isClosedOrEmpty(resultOf(*half).mesh));
  EXPECT_NEAR(signedVolume(half.get()), signedVolume(sphere) / 2, 1e-9);
}

}  // namespace booleanTests
}  // namespace zelto::meshlib
