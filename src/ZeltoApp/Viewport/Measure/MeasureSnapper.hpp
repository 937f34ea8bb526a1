#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ZeltoApp/Viewport/Measure/MeasurePoint.hpp"
#include "ZeltoApp/Viewport/Vector3d.hpp"

namespace zelto {

struct Mesh;

// The features of one displayed part that a measuring click snaps to: its vertices, the midpoints
// of its sharp edges and the circles those edges draw (hole and boss rims). Built once per model,
// off the main thread, and never changed.
class MeasureSnapper {
 public:
  struct Circle {
    Vector3d center;
    double diameter = 0;
    friend bool operator==(const Circle&, const Circle&) = default;
  };

  // An edge by its two vertex indices, `a` the smaller.
  struct Edge {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    friend bool operator==(const Edge&, const Edge&) = default;
  };

  // Two triangles whose normals are closer than 25 degrees meet at no feature edge.
  static constexpr double featureCosine = 0.9063077870366499;

  // A mesh with a triangle index out of range gives no features at all, so that every click on it
  // is a face point.
  explicit MeasureSnapper(const Mesh& mesh);
  MeasureSnapper(std::vector<Vector3d> vertices, std::vector<Vector3d> midpoints, std::vector<Circle> circles);

  const std::vector<Vector3d>& vertices() const { return vertices_; }
  const std::vector<Vector3d>& midpoints() const { return midpoints_; }
  const std::vector<Circle>& circles() const { return circles_; }

  // The clicked point moved to the nearest circle centre within reach (the snap radius or the
  // circle's own radius, whichever is larger), else to a vertex, else to an edge midpoint within
  // `radius`; otherwise kept as a face point with `normal` made unit length ((0, 0, 1) when it has
  // none). A click that is not a finite point is kept as a face point.
  MeasurePoint snap(Vector3d position, Vector3d normal, double radius) const;
  // The clicked point as it is, on a face whose normal is `normal` made unit length, or (0, 0, 1)
  // when `normal` gives no direction.
  static MeasurePoint facePoint(Vector3d position, Vector3d normal);

  // The unit normal of a triangle, zero for a triangle without area.
  static Vector3d faceNormal(const std::array<std::uint32_t, 3>& triangle, const std::vector<Vector3d>& vertices);
  // The circles among closed loops of feature edges whose every vertex meets exactly two of them,
  // ordered by the smallest vertex index of each loop.
  static std::vector<Circle> findCircles(const std::vector<Edge>& edges, const std::vector<Vector3d>& vertices);
  // The index of the point nearest to `point` (the first on a tie), none for an empty list.
  static std::optional<std::size_t> nearest(Vector3d point, const std::vector<Vector3d>& points);

 private:
  std::vector<Vector3d> vertices_;
  std::vector<Vector3d> midpoints_;
  std::vector<Circle> circles_;
};

}  // namespace zelto

template <>
struct std::hash<zelto::MeasureSnapper::Edge> {
  std::size_t operator()(const zelto::MeasureSnapper::Edge& edge) const noexcept {
    const std::uint64_t key = (std::uint64_t{edge.a} << 32) | edge.b;
    // A multiplicative mix: sequential index pairs would otherwise fill neighbouring buckets.
    return static_cast<std::size_t>((key ^ (key >> 29)) * 0xbf58476d1ce4e5b9ULL);
  }
};
