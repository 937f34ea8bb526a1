#pragma once

// Measures of the adapter's closed triangle meshes.

#include <array>
#include <cstdint>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

double volumeOf(const TriangleMesh& mesh);
double surfaceAreaOf(const TriangleMesh& mesh);

// 1 - chi/2 with chi = V - E + F over the whole mesh, so two disjoint spheres give -1. Counts only
// the vertices that triangles use.
std::int32_t genusOf(const TriangleMesh& mesh);

// min x, min y, min z, max x, max y, max z; all zero for a mesh without triangles.
std::array<double, 6> boundingBoxOf(const TriangleMesh& mesh);

}  // namespace zelto::meshlib
