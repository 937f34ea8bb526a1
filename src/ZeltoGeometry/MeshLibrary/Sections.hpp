#pragma once

#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// The cross-section of a closed mesh by the plane z = height, as closed contours: outer
// boundaries counter-clockwise, holes clockwise.
Polygons sliceMesh(const TriangleMesh& mesh, double height);

// The cross-sections by the planes z = heights[i], each as sliceMesh gives it, or nothing where
// that cut fails (all of them when the mesh cannot be cut at all). The mesh is read and its edges
// sorted for the search once for every plane, which is most of the work of one cut.
std::vector<std::optional<Polygons>> sliceMesh(const TriangleMesh& mesh, const std::vector<double>& heights);

// The outline of a mesh seen from above: the union of its triangles projected onto the XY plane,
// outer boundaries counter-clockwise, holes clockwise.
Polygons projectMesh(const TriangleMesh& mesh);

}  // namespace zelto::meshlib
