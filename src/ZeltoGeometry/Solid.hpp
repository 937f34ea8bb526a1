#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/ManifoldHandle.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Units.hpp"
#include "ZeltoGeometry/Vector3D.hpp"

namespace zelto {

struct Profile2D;

// An immutable closed solid. Copies share one mesh-library object through a reference-counted
// handle; every operation returns a new Solid and leaves its receiver alone.
//
// Booleans and transforms do not look at their result: a failure status the library gave it
// surfaces when the solid is validated, exported, cut or projected (checkStatus()).
class Solid {
 public:
  // Wraps a handle, which must not be null.
  explicit Solid(std::shared_ptr<const ManifoldHandle> handle) noexcept : handle_(std::move(handle)) {}

  // Imports a mesh; coincident vertices along open edges are joined first. Throws GeometryError
  // when the library refuses the mesh (engineFailure with its status).
  explicit Solid(const Mesh& mesh);

  static Solid empty();

  const std::shared_ptr<const ManifoldHandle>& handle() const noexcept { return handle_; }

  // Throws GeometryError for a failure status; nothing is released.
  void checkStatus() const;
  // The receiver itself, sharing its handle, once checkStatus() passed.
  Solid validated() const;
  Mesh toMesh() const;

  // Measures never fail: a library exception gives empty, zero volume, area, genus and count.
  bool isEmpty() const;
  CubicMillimeters volume() const;
  SquareMillimeters surfaceArea() const;
  std::int64_t triangleCount() const;
  std::int32_t genus() const;
  // Nothing for an empty solid.
  std::optional<BoundingBox> boundingBox() const;

  // Operation codes of the Booleans; the library takes any other code for an addition.
  static constexpr std::int32_t add = 0;
  static constexpr std::int32_t subtract = 1;
  static constexpr std::int32_t intersect = 2;

  // The receiver combined with `other` (the receiver first).
  Solid boolean(const Solid& other, std::int32_t operation) const;
  Solid union_(const Solid& other) const;
  // The receiver minus `other`.
  Solid subtracting(const Solid& other) const;
  Solid intersection(const Solid& other) const;
  // The receiver minus all of `others`.
  Solid subtracting(const std::vector<Solid>& others) const;
  static Solid union_(const std::vector<Solid>& solids);
  // One Boolean over all solids in order; with `subtract` the first minus all the others. No
  // solids give the empty solid.
  static Solid batchBoolean(const std::vector<Solid>& solids, std::int32_t operation);

  Solid translated(Millimeters x, Millimeters y, Millimeters z) const;
  Solid translated(const Vector3D& by) const;
  // About the origin, first about x, then y, then z.
  Solid rotated(Degrees x, Degrees y, Degrees z) const;
  // Factors along x, y and z.
  Solid scaled(const std::array<double, 3>& by) const;
  Solid scaled(double uniformly) const;
  // Across the plane through the origin with this normal.
  Solid mirrored(const std::array<double, 3>& acrossPlaneWithNormal) const;

  // Convex hulls; they throw GeometryError when the library refuses the result.
  Solid hull() const;
  // No solids give the empty solid.
  static Solid hull(const std::vector<Solid>& solids);
  // At least 4 points with finite coordinates that do not all lie in one plane.
  static Solid hull(const std::vector<Vector3D>& points);

  // The cross-section by the plane z = height, normalised: outlines counter-clockwise, holes
  // clockwise. Throws GeometryError.
  Profile2D section(Millimeters height) const;
  // The outline of the solid's shadow on the XY plane, as the mesh library gives it (not
  // normalised). Throws GeometryError.
  std::vector<std::vector<Point2D>> projectedContours() const;

 private:
  std::shared_ptr<const ManifoldHandle> handle_;
};

}  // namespace zelto
