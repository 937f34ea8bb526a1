#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoApp/Core/BulkArray.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// Geometry as the 3D scene draws it: a flat-shaded triangle list in scene metres (y up). No vertex
// is shared between triangles; the three vertices of a triangle carry its face normal, so facets
// stay hard. The arrays of a large part come straight from the system (`BulkArray`).
struct RenderMesh {
  using Point2D = std::array<float, 2>;
  using Quad = std::array<Point2D, 4>;

  BulkArray<std::array<float, 3>> positions;
  BulkArray<std::array<float, 3>> normals;
  BulkArray<std::uint32_t> indices;

  RenderMesh() = default;

  // The triangles of a kernel mesh in scene space, in order and with their winding. A mesh whose
  // triangles name a missing vertex, or that would need 2^32 vertices or more, gives `empty()`.
  explicit RenderMesh(const Mesh& mesh);

  // Flat quads (bed-plane millimetres, in drawing order) lying in the scene plane y = 0, facing up,
  // each fanned from its first corner into two triangles.
  explicit RenderMesh(const std::vector<Quad>& quads);

  // The one shared value with no geometry, which every builder returns for degenerate input.
  static const RenderMesh& empty();

  bool isEmpty() const { return positions.empty() && normals.empty() && indices.empty(); }

  // A square grid of strips of the given width on the absolute multiples of `pitch` inside the
  // rectangle from `min` to `max` (millimetres): lines along x first, then along y.
  static RenderMesh gridLines(Millimeters pitch, std::array<double, 2> min, std::array<double, 2> max, double width);

  // A band of the given width just inside the rectangle from `min` to `max`.
  static RenderMesh frame(std::array<double, 2> min, std::array<double, 2> max, double width);

  // A model point (millimetres) in the scene (metres).
  static std::array<float, 3> scenePoint(const std::array<float, 3>& model);

  // The multiples of `step` between `lower` and `upper`, ascending. Non-finite input, a step that
  // is not positive, or more than `maximumGridPositions` values give none.
  static std::vector<float> gridPositions(double lower, double upper, double step);
  static constexpr std::int64_t maximumGridPositions = 100'000;

  friend bool operator==(const RenderMesh&, const RenderMesh&) = default;
};

}  // namespace zelto
