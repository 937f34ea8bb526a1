#pragma once

// Flat caps: triangles whose corners lie on one line, one of them strictly inside the side between
// the other two. The Boolean core leaves one where rounding laid a point it made onto an edge
// through its neighbours. Such a triangle has no area, and the face beyond its long side covers all
// that the two faces cover together: flipping that side leaves the face split in two at the middle
// corner, within its own plane, and the surface and its volume exactly as they were.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class FlatCaps {
 public:
  // More flat triangles than this are not a few caps from rounding: the mesh is left to refuse.
  static constexpr std::size_t mostFlipped = 8;

  // Flips away every triangle of the closed, oriented mesh whose corners lie exactly on one line,
  // and adds the middle corner of each to `corners` where it is not there, since its fan changed.
  // False, with the mesh in no useful state, where one is not a cap, the face beyond its long side
  // lies on the line too or is missing, the flip would make an edge the mesh has already, or there
  // are more than `mostFlipped`.
  static bool flipAway(TriangleMesh& mesh, std::vector<std::uint32_t>& corners);
};

}  // namespace zelto::meshlib
