#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoExport/Drawings/SpacePoint.hpp"
#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

// A mesh in double precision with exactly equal vertices welded, ready for edge projection.
struct ProjectionMesh {
  std::vector<SpacePoint> positions;                   // pairwise distinct
  std::vector<std::array<std::int64_t, 3>> triangles;  // three different indices each

  ProjectionMesh() = default;
  // Vertices are welded in order of first occurrence; triangles keep their order, without those
  // that weld two corners together and those that name a vertex the mesh does not have. A vertex
  // with a NaN coordinate equals nothing and is never welded.
  explicit ProjectionMesh(const Mesh& mesh);
};

}  // namespace zelto
