#include "ZeltoGeometry/MeshLibrary/MeshChanges.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace meshChangesTests {

using testing::boxMesh;

std::vector<std::uint32_t> changedOf(const TriangleMesh& mesh, const TriangleMesh& before) {
  const MeshChanges changes(mesh, before);
  std::vector<std::uint32_t> changed;
  for (std::uint32_t v = 0; v < changes.changed().size(); ++v) {
    if (changes.changed()[v] != 0) changed.push_back(v);
  }
  return changed;
}

TEST(MeshChangesTests, MarksTheVerticesOfFacesTheEarlierMeshLacksWhereverTheyAreNumbered) {
  const TriangleMesh before = boxMesh({0, 0, 0}, {1, 1, 1});
  // The box numbered backwards, with its first face split at its centre.
  TriangleMesh mesh;
  for (std::uint32_t v = 0; v < 8; ++v) mesh.vertices.push_back(before.vertices[7 - v]);
  for (const auto& t : before.triangles) mesh.triangles.push_back({7 - t[0], 7 - t[1], 7 - t[2]});
  const auto [a, b, c] = mesh.triangles.front();
  mesh.vertices.push_back({1.0 / 3, 1.0 / 3, 0});
  mesh.triangles.front() = {a, b, 8};
  mesh.triangles.push_back({b, c, 8});
  mesh.triangles.push_back({c, a, 8});
  EXPECT_EQ(changedOf(mesh, before), (std::vector<std::uint32_t>{5, 6, 7, 8}));
  // Every vertex but the box's far corner (7 before, 0 now) shares a face with one of those.
  EXPECT_EQ(MeshChanges(mesh, before).near(mesh), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(changedOf(before, before).empty());
}

TEST(MeshChangesTests, MarksWhereEdgesAreNoLongerUsedOnceEachWay) {
  const TriangleMesh before = boxMesh({0, 0, 0}, {1, 1, 1});
  // A face lost, though its corners are all there with the faces around them.
  TriangleMesh holed = before;
  holed.triangles.erase(holed.triangles.begin());
  EXPECT_EQ(changedOf(holed, before), (std::vector<std::uint32_t>{0, 1, 2}));
  // A face taken twice.
  TriangleMesh doubled = before;
  doubled.triangles.push_back(before.triangles[2]);
  EXPECT_EQ(changedOf(doubled, before), (std::vector<std::uint32_t>{4, 5, 6}));
  // A place two vertices hold matches nothing: a fan split there matches no face at all.
  TriangleMesh split = before;
  split.vertices.push_back(before.vertices[0]);
  split.triangles[4] = {8, 1, 4};
  EXPECT_EQ(changedOf(split, before), (std::vector<std::uint32_t>{0, 1, 2, 4, 8}));
}

// The checks of a result read only the faces at its changes, and refuse it outright where a face is
// not a proper triangle: such a face is never listed, and is told.
TEST(MeshChangesTests, ListsTheProperFacesAtChanges) {
  const TriangleMesh before = boxMesh({0, 0, 0}, {1, 1, 1});
  TriangleMesh split = before;
  split.vertices.push_back({1.0 / 3, 1.0 / 3, 0});
  const auto [a, b, c] = split.triangles.front();
  split.triangles.front() = {a, b, 8};
  split.triangles.push_back({b, c, 8});
  split.triangles.push_back({c, a, 8});
  TriangleMesh repeated = before;
  repeated.triangles[3] = {repeated.triangles[3][0], repeated.triangles[3][0], repeated.triangles[3][1]};
  TriangleMesh beyond = before;
  beyond.triangles[3][2] = 99;
  struct Case {
    const char* name;
    const TriangleMesh* mesh;
    bool allProper;
  };
  for (const Case& c : {Case{"split", &split, true}, Case{"repeated corner", &repeated, false},
                        Case{"corner out of range", &beyond, false}, Case{"unchanged", &before, true}}) {
    const MeshChanges changes(*c.mesh, before);
    EXPECT_EQ(changes.allProper(), c.allProper) << c.name;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t f = 0; f < c.mesh->triangles.size(); ++f) {
      const auto& t = c.mesh->triangles[f];
      const bool proper =
          t[0] != t[1] && t[1] != t[2] && t[0] != t[2] && std::max({t[0], t[1], t[2]}) < c.mesh->vertices.size();
      if (proper && changes.atChange(t)) expected.push_back(f);
    }
    EXPECT_EQ(changes.facesAtChange(), expected) << c.name;
    EXPECT_EQ(changes.facesAtChange().empty(), c.mesh == &before) << c.name;
  }
}

}  // namespace meshChangesTests
}  // namespace zelto::meshlib
