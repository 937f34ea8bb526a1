#pragma once

#include <vector>

#include "ZeltoGeometry/MeshLibrary/Polygons.hpp"

namespace zelto::meshlib {

// Triangulates the region of positive winding number of the contours. Triangles run
// counter-clockwise; their indices count all contours' points together, in input order, and
// no point is invented: edges that cross each other other than at input points make it throw
// std::invalid_argument, as do non-finite coordinates. Where several input points share a
// position, each corner takes the point whose contour bounds that corner, so that the triangles
// close against the contours' own edges.
std::vector<IndexTriangle> triangulate(const Polygons& polygons);

struct RegionTriangulation {
  Polygons contours;
  std::vector<IndexTriangle> triangles;
};

// The region of positive winding number as the boundary of a solid needs it: its boundary
// traced anew (outer loops counter-clockwise, holes clockwise, each edge a triangle edge, so a
// hole touching an outline at the middle of an edge is no T-junction) and its triangles over the
// traced points. Where the boundary passes one position twice, each pass is a point of its own
// and each corner of a triangle takes the pass that bounds its wedge.
RegionTriangulation triangulateRegion(const Polygons& contours);

}  // namespace zelto::meshlib
