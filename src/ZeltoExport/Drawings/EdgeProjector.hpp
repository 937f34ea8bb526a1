#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ZeltoExport/Drawings/ProjectedView.hpp"
#include "ZeltoExport/Drawings/ProjectionFrame.hpp"
#include "ZeltoExport/Drawings/ProjectionMesh.hpp"
#include "ZeltoExport/Drawings/SpacePoint.hpp"

namespace zelto {

// The edges of a mesh worth drawing in any view (creases and boundaries) and what a view needs to
// add its silhouettes and split every edge into visible and hidden pieces. Built once per part;
// projecting does not change it.
class EdgeProjector {
 public:
  struct Edge {
    std::int64_t a;  // in the order the first triangle with the edge lists them
    std::int64_t b;
    std::array<std::int64_t, 2> faces;  // the first triangle met, then the other or -1 at a boundary
    bool isCrease;                      // a boundary, or two faces bent by more than the crease angle
  };

  // Triangles whose normals make more than `creaseAngle` degrees meet at a crease; exactly that
  // angle is none. A triangle of zero area makes no crease.
  EdgeProjector(ProjectionMesh mesh, double creaseAngle);

  // The visible and hidden line work seen through `frame`, in model millimetres. Pieces not longer
  // than `tolerance` vanish, and a line that repeats one already drawn (a hidden edge under a
  // visible one) is drawn once. Never fails; edges with a non-finite end are left out.
  ProjectedView project(const ProjectionFrame& frame, double tolerance) const;

  const ProjectionMesh& mesh() const { return mesh_; }
  // Per triangle: its unit normal, or zero for a triangle without area.
  const std::vector<SpacePoint>& normals() const { return normals_; }
  const std::vector<Edge>& edges() const { return edges_; }
  // The geometric tolerance of occlusion: a millionth of the box diagonal of the finite positions,
  // at least 1e-9.
  double epsilon() const { return epsilon_; }

 private:
  void collectEdges(double creaseThreshold);

  ProjectionMesh mesh_;
  std::vector<SpacePoint> normals_;
  std::vector<Edge> edges_;
  double epsilon_ = 1e-9;
  double diagonal_ = 0;  // of the finite positions' box
};

}  // namespace zelto
