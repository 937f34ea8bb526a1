#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// An axis-aligned box; a default box is empty (min above max).
struct MeshBox {
  std::array<double, 3> min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity()};
  std::array<double, 3> max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};

  bool isEmpty() const { return !(min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2]); }

  void add(const std::array<double, 3>& point) {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], point[i]);
      max[i] = std::max(max[i], point[i]);
    }
  }

  void add(const MeshBox& other) {
    if (other.isEmpty()) return;
    add(other.min);
    add(other.max);
  }

  // Closed boxes that share at least a point.
  bool touches(const MeshBox& other) const {
    if (isEmpty() || other.isEmpty()) return false;
    for (int i = 0; i < 3; ++i) {
      if (max[i] < other.min[i] || other.max[i] < min[i]) return false;
    }
    return true;
  }

  // `touches` for boxes known not to be empty, with all six comparisons at once rather than a branch
  // each: look-ups compare many boxes, and which comparison fails is hard to predict.
  bool meets(const MeshBox& other) const {
    unsigned inside = 1;
    for (int i = 0; i < 3; ++i) {
      inside &= static_cast<unsigned>(min[i] <= other.max[i]) & static_cast<unsigned>(other.min[i] <= max[i]);
    }
    return inside != 0;
  }

  // Boxes whose interiors overlap: only then can two solids share volume.
  bool overlapsInside(const MeshBox& other) const {
    if (isEmpty() || other.isEmpty()) return false;
    for (int i = 0; i < 3; ++i) {
      if (!(min[i] < other.max[i] && other.min[i] < max[i])) return false;
    }
    return true;
  }

  double centre(int axis) const { return 0.5 * (min[axis] + max[axis]); }

  // The sides of the box that a point lies beyond, a bit each (below the least x, above the greatest
  // x, then y and z): a face whose corners all lie beyond one side misses the box, and its own box
  // need not be made to tell.
  unsigned sidesBeyond(const std::array<double, 3>& point) const {
    unsigned sides = 0;
    for (int axis = 0; axis < 3; ++axis) {
      sides |= static_cast<unsigned>(point[axis] < min[axis]) << (2 * axis);
      sides |= static_cast<unsigned>(point[axis] > max[axis]) << (2 * axis + 1);
    }
    return sides;
  }

  // The sides of the box each point lies beyond, into `sides`.
  void sidesBeyondEach(const std::vector<std::array<double, 3>>& points, std::vector<unsigned char>& sides) const {
    sides.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) sides[i] = static_cast<unsigned char>(sidesBeyond(points[i]));
  }

  // Whether face t, whose corners lie beyond the sides `sides` gives, lies wholly beyond one side of
  // the box: it then misses the box.
  static bool beyondOneSide(const std::vector<unsigned char>& sides, const std::array<std::uint32_t, 3>& t) {
    return (sides[t[0]] & sides[t[1]] & sides[t[2]]) != 0;
  }

  // The box of face t of `mesh`, as adding its finite corners to an empty box makes it. Checks,
  // filings and the core make the boxes of all faces of a mesh at every call: this spares each box
  // its filling with infinities and a comparison per corner.
  static MeshBox ofTriangle(const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t) {
    const std::array<double, 3>& a = mesh.vertices[t[0]];
    const std::array<double, 3>& b = mesh.vertices[t[1]];
    const std::array<double, 3>& c = mesh.vertices[t[2]];
    MeshBox box;
    for (int i = 0; i < 3; ++i) {
      box.min[i] = std::min(std::min(a[i], b[i]), c[i]);
      box.max[i] = std::max(std::max(a[i], b[i]), c[i]);
    }
    return box;
  }

  // The box of each face of a mesh whose corners are finite, in order.
  static std::vector<MeshBox> ofFaces(const TriangleMesh& mesh) {
    std::vector<MeshBox> boxes;
    boxes.reserve(mesh.triangles.size());
    for (const auto& t : mesh.triangles) boxes.push_back(ofTriangle(mesh, t));
    return boxes;
  }

  // The box holding all of `boxes`, none of which is empty (the boxes of faces with finite corners):
  // their extremes, read without the test of each box that `add` makes.
  static MeshBox around(const std::vector<MeshBox>& boxes) {
    MeshBox box;
    for (const MeshBox& other : boxes) {
      for (int i = 0; i < 3; ++i) {
        box.min[i] = std::min(box.min[i], other.min[i]);
        box.max[i] = std::max(box.max[i], other.max[i]);
      }
    }
    return box;
  }

  static MeshBox of(const TriangleMesh& mesh) {
    // Each corner a face uses, once: a vertex is the corner of about six faces.
    std::vector<char> used(mesh.vertices.size(), 0);
    for (const auto& triangle : mesh.triangles) {
      for (std::uint32_t index : triangle) {
        if (index < mesh.vertices.size()) used[index] = 1;
      }
    }
    MeshBox box;
    for (std::size_t v = 0; v < used.size(); ++v) {
      if (used[v] != 0) box.add(mesh.vertices[v]);
    }
    return box;
  }
};

// The cell, among `count` cells along an axis of a grid, of a point `cells` cell sizes past the grid's
// low side. Truncation is the floor for a point inside the grid, at a fraction of its cost; a point
// below the grid, or not a number (where cells are too small for their inverse), falls in the first
// cell, and one past the grid in the last. Grids hold far fewer than 2^63 cells along an axis: the
// clamped value converts as a signed integer, in one instruction where an unsigned one takes a
// branch and several.
inline std::size_t gridCellOf(double cells, std::size_t count) {
  return cells > 0.0
             ? static_cast<std::size_t>(static_cast<std::int64_t>(std::min(cells, static_cast<double>(count - 1))))
             : 0;
}

}  // namespace zelto::meshlib
