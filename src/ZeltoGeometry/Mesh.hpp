#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ZeltoGeometry/BoundingBox.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The plain triangle mesh that leaves the geometry kernel. Triangles wind counter-clockwise seen
// from outside (a closed outward shell has a positive signed volume). Nothing is validated at
// construction: meshes may come from files and outside callers, so every measure below stays
// within the vertex array even when an index is out of range.
struct Mesh {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;

  // True when there are no triangles (vertices may exist).
  bool isEmpty() const { return triangles.empty(); }

  // The extents of all vertices, nothing without vertices. A NaN coordinate loses against a
  // number, so NaN shows in the box only when every vertex is NaN on that axis.
  std::optional<BoundingBox> boundingBox() const;

  // The enclosed volume, positive for outward-wound shells. Triangles with an index out of range
  // are left out.
  CubicMillimeters signedVolume() const;

  // Whether the mesh is a closed, consistently wound, edge-manifold surface as a slicer reads it:
  // vertices with equal coordinates count as one (STL keeps positions only), then every index in
  // range, no triangle repeating a vertex, every directed edge once and with its reverse, and the
  // triangles around each vertex forming one fan (no pinched vertex). Self-intersections are not
  // looked for.
  bool isClosedManifold() const;

  // Whether some triangle's corners lie on one line (it covers no area). Triangles with an index
  // out of range are left out.
  bool hasZeroAreaTriangle() const;

  // The mesh split into bodies: the outer shells from the largest signed volume to the smallest,
  // each holding the cavities (components of zero or negative volume) that its box encloses, after
  // any cavity that fits in no outer shell. A single connected mesh comes back unchanged.
  // Triangles with an index out of range belong to no body.
  std::vector<Mesh> bodies() const;

  friend bool operator==(const Mesh& a, const Mesh& b) {
    return a.vertices == b.vertices && a.triangles == b.triangles;
  }
  friend bool operator!=(const Mesh& a, const Mesh& b) { return !(a == b); }
};

}  // namespace zelto

template <>
struct std::hash<zelto::Mesh> {
  std::size_t operator()(const zelto::Mesh& mesh) const noexcept;
};
