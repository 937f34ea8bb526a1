#pragma once

// A plane across one coordinate axis, along which a closed mesh is cut in two and later joined
// again, so that the two sides of a large Boolean can be worked on apart.

#include <array>
#include <optional>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

struct AxisPlane {
  int axis = 0;  // 0 x, 1 y, 2 z
  double offset = 0.0;

  // The parts of the mesh below and above the plane, each closed by a cap lying in the plane.
  // Triangles that cross the plane are split at points placed exactly in it, rounded along the
  // other axes. None when a vertex lies within `clearance` of the plane, when two crossing
  // points round to one, or when the section cannot be triangulated.
  std::optional<std::array<TriangleMesh, 2>> cut(const TriangleMesh& mesh) const;

  // The mesh with every triangle that crosses the plane split there, as cut splits them; the
  // surface stays in one piece. None on the same grounds as cut.
  std::optional<TriangleMesh> split(const TriangleMesh& mesh) const;

  // Two parts made by cut and changed since only away from the plane, made one again: their
  // triangles lying wholly in the plane (the caps) are dropped and the points of the cut merged.
  // None when the result is not closed along the cut.
  std::optional<TriangleMesh> join(const TriangleMesh& below, const TriangleMesh& above) const;

  // Vertices nearer to the plane than this make the cut refuse, so that no crossing point comes
  // near an existing vertex.
  static constexpr double clearance = 1e-6;

 private:
  bool canSplit(const TriangleMesh& mesh) const;
};

}  // namespace zelto::meshlib
