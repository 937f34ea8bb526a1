#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/AdapterTestSupport.hpp"

namespace zelto {
namespace queriesAndMeshesTests {

using testing::boxOf;
using testing::MeshPtr;
using testing::readMesh;
using testing::SolidPtr;

TEST(AdapterQueries, NullSolidGivesEveryFallback) {
  EXPECT_EQ(zb_status(nullptr), zbStatusException);
  EXPECT_TRUE(zb_is_empty(nullptr));
  EXPECT_EQ(zb_volume(nullptr), 0.0);
  EXPECT_EQ(zb_surface_area(nullptr), 0.0);
  EXPECT_EQ(zb_genus(nullptr), 0);
  EXPECT_EQ(zb_triangle_count(nullptr), 0u);
  std::array<double, 6> box{1, 2, 3, 4, 5, 6};
  zb_bounding_box(nullptr, box.data());
  EXPECT_EQ(box, (std::array<double, 6>{}));
  zb_bounding_box(nullptr, nullptr);
  EXPECT_EQ(zb_mesh_create(nullptr), nullptr);
}

TEST(AdapterQueries, StatusOfAFailedSolidIsItsOwn) {
  for (std::int32_t status : {0, 2, 14, 99}) {
    SolidPtr solid{meshlib::newSolid({}, status)};
    EXPECT_EQ(zb_status(solid.get()), status);
  }
}

TEST(AdapterQueries, GenusCountsHandlesAndBodies) {
  SolidPtr sphere{zb_sphere(1, 16)};
  EXPECT_EQ(zb_genus(sphere.get()), 0);
  SolidPtr cube{zb_cube(1, 1, 1, false)};
  EXPECT_EQ(zb_genus(cube.get()), 0);
  // The formula over a mesh without vertices or faces.
  SolidPtr empty{zb_empty()};
  EXPECT_EQ(zb_genus(empty.get()), 1);
}

TEST(AdapterQueries, SurfaceAreaOfACylinder) {
  SolidPtr cylinder{zb_cylinder(2, 1, 1, 4, false)};
  // A square prism with corners on the axes: side sqrt(2), four walls and two caps.
  EXPECT_NEAR(zb_surface_area(cylinder.get()), 4 * std::sqrt(2.0) * 2 + 2 * 2.0, 1e-12);
}

TEST(AdapterMeshes, MeshOfACubeMatchesItsSolid) {
  SolidPtr cube{zb_cube(1, 2, 3, false)};
  MeshPtr mesh{zb_mesh_create(cube.get())};
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(zb_mesh_vertex_count(mesh.get()), 8);
  EXPECT_EQ(zb_mesh_triangle_count(mesh.get()), 12);
  const auto read = readMesh(cube.get());
  EXPECT_EQ(read.vertices[3 * 7], 1.0f);
  EXPECT_EQ(read.vertices[3 * 7 + 1], 2.0f);
  EXPECT_EQ(read.vertices[3 * 7 + 2], 3.0f);
}

TEST(AdapterMeshes, EmptySolidGivesAnEmptyMesh) {
  SolidPtr empty{zb_empty()};
  MeshPtr mesh{zb_mesh_create(empty.get())};
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(zb_mesh_vertex_count(mesh.get()), 0);
  EXPECT_EQ(zb_mesh_triangle_count(mesh.get()), 0);
}

TEST(AdapterMeshes, CopyingSkipsFurtherProperties) {
  zb_mesh mesh;
  mesh.propertiesPerVertex = 4;
  mesh.properties = {1, 2, 3, 9, 4, 5, 6, 9};
  mesh.triangles = {0, 1, 0};
  EXPECT_EQ(zb_mesh_vertex_count(&mesh), 2);
  std::array<float, 6> out{};
  zb_mesh_copy_vertices(&mesh, out.data());
  EXPECT_EQ(out, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));

  mesh.propertiesPerVertex = 0;
  EXPECT_EQ(zb_mesh_vertex_count(&mesh), 0);
}

TEST(AdapterMeshes, DoublePrecisionCopyKeepsWhatSinglePrecisionRounds) {
  // 0.1 has no exact float: the single-precision copy moves it, the double one does not.
  SolidPtr cube{zb_cube(1, 1, 1, false)};
  SolidPtr moved{zb_translate(cube.get(), 0.1, 0, 1e8)};
  MeshPtr mesh{zb_mesh_create64(moved.get())};
  ASSERT_NE(mesh, nullptr);
  const auto count = static_cast<std::size_t>(zb_mesh_vertex_count(mesh.get()));
  ASSERT_EQ(count, 8u);
  std::vector<double> positions(3 * count);
  zb_mesh_copy_vertices64(mesh.get(), positions.data());
  std::vector<float> rounded(3 * count);
  zb_mesh_copy_vertices(mesh.get(), rounded.data());
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(positions[3 * i] == 0.1 || positions[3 * i] == 1.1) << positions[3 * i];
    EXPECT_TRUE(positions[3 * i + 2] == 1e8 || positions[3 * i + 2] == 1e8 + 1) << positions[3 * i + 2];
    EXPECT_EQ(rounded[3 * i], static_cast<float>(positions[3 * i]));
  }
  // A mesh made for single precision carries no double copy; a null mesh copies nothing.
  MeshPtr single{zb_mesh_create(moved.get())};
  std::vector<double> untouched(3 * count, -1.0);
  zb_mesh_copy_vertices64(single.get(), untouched.data());
  zb_mesh_copy_vertices64(nullptr, untouched.data());
  EXPECT_EQ(untouched, std::vector<double>(3 * count, -1.0));
  EXPECT_EQ(zb_mesh_create64(nullptr), nullptr);
}

TEST(AdapterMeshes, TheSinglePrecisionMeshLeavesWithoutNeedles) {
  // A cube whose top face has a fifth corner 1e-7 from one of its corners: two needles there.
  meshlib::TriangleMesh needled;
  needled.vertices = {{0, 0, 0},   {10, 0, 0},  {0, 10, 0},   {10, 10, 0},     {0, 0, 10},
                      {10, 0, 10}, {0, 10, 10}, {10, 10, 10}, {1e-7, 1e-7, 10}};
  needled.triangles = {{0, 2, 1}, {1, 2, 3}, {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7}, {0, 4, 2},
                       {2, 4, 6}, {1, 3, 5}, {3, 7, 5}, {4, 5, 8}, {5, 7, 8}, {7, 6, 8}, {6, 4, 8}};
  SolidPtr solid{meshlib::newSolid(needled)};
  // The solid keeps its mesh, and so does the copy in double precision.
  EXPECT_EQ(zb_triangle_count(solid.get()), 14u);
  MeshPtr whole{zb_mesh_create64(solid.get())};
  EXPECT_EQ(zb_mesh_triangle_count(whole.get()), 14);
  MeshPtr lean{zb_mesh_create(solid.get())};
  ASSERT_NE(lean, nullptr);
  ASSERT_EQ(zb_mesh_triangle_count(lean.get()), 12);
  ASSERT_EQ(zb_mesh_vertex_count(lean.get()), 8);
  const std::vector<float> corners = [&] {
    std::vector<float> out(24);
    zb_mesh_copy_vertices(lean.get(), out.data());
    return out;
  }();
  // The fifth corner went onto the one it stood by: every corner left is a corner of the cube.
  for (const float coordinate : corners) EXPECT_TRUE(coordinate == 0 || coordinate == 10) << coordinate;
}

TEST(AdapterMeshes, ReleasesAcceptNull) {
  zb_release(nullptr);
  zb_mesh_release(nullptr);
  EXPECT_EQ(zb_mesh_vertex_count(nullptr), 0);
  EXPECT_EQ(zb_mesh_triangle_count(nullptr), 0);
}

}  // namespace queriesAndMeshesTests
}  // namespace zelto
