#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"
#include "ZeltoGeometry/ParameterChecks.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {
namespace solidTests {

Solid unitCube() { return Solid(std::make_shared<const ManifoldHandle>(zb_cube(1, 1, 1, false))); }

Solid box(double x, double y, double z) {
  return Solid(std::make_shared<const ManifoldHandle>(zb_cube(x, y, z, false)));
}

Solid sphere(double radius, std::int32_t segments) {
  return Solid(std::make_shared<const ManifoldHandle>(zb_sphere(radius, segments)));
}

Solid failedWith(std::int32_t status) {
  return Solid(std::make_shared<const ManifoldHandle>(meshlib::newSolid({}, status), ManifoldHandle::unchecked));
}

BoundingBox boxFrom(double x0, double y0, double z0, double x1, double y1, double z1) {
  return BoundingBox{Vector3D{x0, y0, z0}, Vector3D{x1, y1, z1}};
}

template <class Operation>
GeometryError errorOf(Operation&& operation) {
  try {
    operation();
  } catch (const GeometryError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return GeometryError::engineException();
}

TEST(Solid, EmptySolid) {
  const Solid empty = Solid::empty();
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.boundingBox().has_value());
  EXPECT_EQ(empty.volume(), CubicMillimeters(0));
  EXPECT_EQ(empty.triangleCount(), 0);
  const Mesh mesh = empty.toMesh();
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.triangles.empty());
}

TEST(Solid, MeasuresOfABox) {
  const Solid b = box(2, 3, 4);
  EXPECT_FALSE(b.isEmpty());
  EXPECT_EQ(b.volume(), CubicMillimeters(24));
  EXPECT_EQ(b.surfaceArea(), SquareMillimeters(52));
  EXPECT_EQ(b.triangleCount(), 12);
  EXPECT_EQ(b.genus(), 0);
  EXPECT_EQ(b.boundingBox(), boxFrom(0, 0, 0, 2, 3, 4));
}

TEST(Solid, CopiesShareOneHandleAndValidatedReturnsTheReceiver) {
  const Solid a = unitCube();
  const Solid copy = a;  // NOLINT: the copy is the point
  EXPECT_EQ(copy.handle(), a.handle());
  EXPECT_EQ(a.validated().handle(), a.handle());
}

TEST(Solid, MeshRoundTripKeepsVolumeAndMesh) {
  const Solid original = sphere(7.5, 48).translated(1, -2, 3);
  const Mesh mesh = original.toMesh();
  EXPECT_TRUE(mesh.isClosedManifold());
  const Solid imported(mesh);
  EXPECT_NEAR(imported.volume().value, original.volume().value, 1e-6 * original.volume().value);
  EXPECT_NEAR(mesh.signedVolume().value, original.volume().value, 1e-6 * original.volume().value);
  EXPECT_EQ(imported.toMesh(), mesh);
}

TEST(Solid, RefusedMeshesThrowTheirStatus) {
  Mesh open = unitCube().toMesh();
  open.triangles.pop_back();
  EXPECT_EQ(errorOf([&] { Solid{open}; }), GeometryError::engineFailure(EngineStatus::notManifold));
  Mesh outOfRange = unitCube().toMesh();
  outOfRange.triangles[0][1] = 8;
  EXPECT_EQ(errorOf([&] { Solid{outOfRange}; }), GeometryError::engineFailure(EngineStatus::vertexOutOfBounds));
  Mesh notFinite = unitCube().toMesh();
  notFinite.vertices[2][0] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(errorOf([&] { Solid{notFinite}; }), GeometryError::engineFailure(EngineStatus::nonFiniteVertex));
  EXPECT_TRUE(Solid(Mesh{}).isEmpty());
}

TEST(Solid, FailureOfAnUnguardedResultSurfacesWhenChecked) {
  const Solid failed = failedWith(2);
  const Solid moved = failed.translated(1, 2, 3);  // no error yet
  for (const Solid& s : {failed, moved}) {
    EXPECT_EQ(errorOf([&] { s.checkStatus(); }), GeometryError::engineFailure(EngineStatus::notManifold));
    EXPECT_EQ(errorOf([&] { s.validated(); }), GeometryError::engineFailure(EngineStatus::notManifold));
    EXPECT_EQ(errorOf([&] { s.toMesh(); }), GeometryError::engineFailure(EngineStatus::notManifold));
  }
  EXPECT_EQ(errorOf([&] { failedWith(1000).toMesh(); }), GeometryError::engineException());
  EXPECT_EQ(errorOf([&] { failedWith(42).checkStatus(); }),
            GeometryError::engineFailure(EngineStatus::invalidConstruction));
}

TEST(Solid, MissingObjectBehavesAsAFailedSolid) {
  const Solid missing(std::make_shared<const ManifoldHandle>(nullptr, ManifoldHandle::unchecked));
  EXPECT_TRUE(missing.isEmpty());
  EXPECT_FALSE(missing.boundingBox().has_value());
  EXPECT_EQ(missing.volume(), CubicMillimeters(0));
  EXPECT_EQ(missing.genus(), 0);
  EXPECT_EQ(errorOf([&] { missing.rotated(0, 0, 90).toMesh(); }), GeometryError::engineException());
  EXPECT_EQ(errorOf([&] { missing.hull(); }), GeometryError::engineException());
}

TEST(Solid, IdentityTransformsKeepVolumeAndBox) {
  const Solid s = sphere(3, 24).translated(Vector3D{1, 2, 3});
  for (const Solid& t : {s.translated(0, 0, 0), s.rotated(0, 0, 0), s.scaled({1, 1, 1}), s.scaled(1.0)}) {
    EXPECT_EQ(t.volume(), s.volume());
    EXPECT_EQ(t.boundingBox(), s.boundingBox());
  }
}

TEST(Solid, TransformsPlaceTheSolid) {
  const Solid b = box(2, 3, 4);
  EXPECT_EQ(b.translated(Vector3D{1, 1, 1}).boundingBox(), boxFrom(1, 1, 1, 3, 4, 5));
  EXPECT_EQ(b.rotated(0, 0, 90).boundingBox(), boxFrom(-3, 0, 0, 0, 2, 4));
  EXPECT_EQ(b.scaled({2, 1, 0.5}).boundingBox(), boxFrom(0, 0, 0, 4, 3, 2));
  EXPECT_EQ(b.scaled(2.0).volume(), CubicMillimeters(192));
  const Solid mirrored = b.mirrored({0, 0, 1});
  EXPECT_EQ(mirrored.boundingBox(), boxFrom(0, 0, -4, 2, 3, 0));
  EXPECT_EQ(mirrored.volume(), CubicMillimeters(24));
  EXPECT_TRUE(mirrored.toMesh().isClosedManifold());
  // The receiver is unchanged.
  EXPECT_EQ(b.boundingBox(), boxFrom(0, 0, 0, 2, 3, 4));
}

TEST(Solid, HullOfSolids) {
  EXPECT_TRUE(Solid::hull(std::vector<Solid>{}).isEmpty());
  const Solid a = unitCube();
  const Solid joined = Solid::hull(std::vector<Solid>{a, a.translated(0, 0, 4)});
  EXPECT_NEAR(joined.volume().value, 5.0, 1e-12);
  EXPECT_EQ(joined.boundingBox(), boxFrom(0, 0, 0, 1, 1, 5));
  EXPECT_NEAR(sphere(2, 32).hull().volume().value, sphere(2, 32).volume().value, 1e-9);
  EXPECT_EQ(errorOf([&] { failedWith(2).hull(); }), GeometryError::engineFailure(EngineStatus::notManifold));
}

TEST(Solid, HullOfPoints) {
  const std::vector<Vector3D> tetrahedron = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}};
  const Solid hull = Solid::hull(tetrahedron);
  EXPECT_NEAR(hull.volume().value, 4.5, 1e-12);
  EXPECT_EQ(hull.boundingBox(), boxFrom(0, 0, 0, 3, 3, 3));

  EXPECT_EQ(errorOf([&] {
              Solid::hull(std::vector<Vector3D>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            }),
            GeometryError::invalidParameter("points", "il faut au moins 4 points."));
  EXPECT_EQ(errorOf([&] {
              Solid::hull(std::vector<Vector3D>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
            }),
            GeometryError::invalidParameter("points", "les points sont coplanaires."));
  const double inf = std::numeric_limits<double>::infinity();
  const GeometryError infiniteY = errorOf([&] {
    Solid::hull(std::vector<Vector3D>{{0, 0, 0}, {1, inf, 0}, {0, 1, 0}, {0, 0, 1}});
  });
  EXPECT_EQ(infiniteY, errorOf([&] { requireFinite(inf, "points.y"); }));
  EXPECT_EQ(infiniteY.name(), "points.y");
  // Checked point by point, x before y before z.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(errorOf([&] {
              Solid::hull(std::vector<Vector3D>{{0, 0, 0}, {1, 0, nan}, {inf, 1, 0}, {0, 0, 1}});
            }).name(),
            "points.z");
}

TEST(Solid, BooleansOfBoxes) {
  const Solid a = box(2, 2, 2);
  const Solid b = box(2, 2, 2).translated(1, 0, 0);
  EXPECT_NEAR(a.union_(b).volume().value, 12.0, 1e-9);
  EXPECT_NEAR(a.subtracting(b).volume().value, 4.0, 1e-9);
  EXPECT_NEAR(a.intersection(b).volume().value, 4.0, 1e-9);
  EXPECT_NEAR(a.boolean(b, BooleanOperation::add).volume().value, 12.0, 1e-9);
  EXPECT_NEAR(a.boolean(b, BooleanOperation::subtract).volume().value, 4.0, 1e-9);
  EXPECT_NEAR(a.boolean(b, BooleanOperation::intersect).volume().value, 4.0, 1e-9);
  EXPECT_EQ(a.subtracting(b).boundingBox(), boxFrom(0, 0, 0, 1, 2, 2));
  EXPECT_NO_THROW(a.union_(b).validated());
}

TEST(Solid, BatchBooleans) {
  EXPECT_TRUE(Solid::union_(std::vector<Solid>{}).isEmpty());
  EXPECT_FALSE(Solid::union_(std::vector<Solid>{}).boundingBox().has_value());
  EXPECT_TRUE(Solid::union_(std::vector<Solid>{}).toMesh().vertices.empty());

  const Solid a = box(4, 1, 1);
  EXPECT_EQ(a.subtracting(std::vector<Solid>{}).volume(), a.volume());
  EXPECT_EQ(a.subtracting(std::vector<Solid>{}).boundingBox(), a.boundingBox());

  const std::vector<Solid> cutters = {unitCube(), unitCube().translated(2, 0, 0)};
  EXPECT_NEAR(a.subtracting(cutters).volume().value, 2.0, 1e-9);
  const std::vector<Solid> apart = {unitCube(), unitCube().translated(3, 0, 0), unitCube().translated(6, 0, 0)};
  EXPECT_NEAR(Solid::union_(apart).volume().value, 3.0, 1e-9);
  EXPECT_NEAR(Solid::batchBoolean({a, unitCube().translated(0.5, 0, 0)}, BooleanOperation::intersect).volume().value,
              1.0, 1e-9);
}

}  // namespace solidTests
}  // namespace zelto
