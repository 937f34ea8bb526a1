#pragma once

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// The cross-section of a closed mesh by the plane z = height, as closed contours: outer
// boundaries counter-clockwise, holes clockwise.
Polygons sliceMesh(const TriangleMesh& mesh, double height);

// The outline of a mesh seen from above: the union of its triangles projected onto the XY plane,
// outer boundaries counter-clockwise, holes clockwise.
Polygons projectMesh(const TriangleMesh& mesh);

}  // namespace zelto::meshlib
