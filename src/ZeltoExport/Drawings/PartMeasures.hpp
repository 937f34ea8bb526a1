#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ZeltoExport/Drawings/PlanePoint.hpp"
#include "ZeltoExport/Drawings/SpacePoint.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto {

// The facts a drawing states even when a template declares no dimension: the treatment of the
// bottom and top edges of the right face, the roundings of the upper-right corners of the
// horizontal section, and, for an open container, its walls, dividers and floor. All in the part's
// millimetres, x to the right, y to the back, z up.
struct PartMeasures {
  struct EdgeTreatment {
    enum class Kind { chamfer, fillet };
    Kind kind;
    double inset;   // how far it cuts into the side face, horizontally
    double height;  // how far it reaches up or down the side
    bool atBottom;
    friend bool operator==(const EdgeTreatment&, const EdgeTreatment&) = default;
  };

  struct Corner {
    double radius;
    PlanePoint corner;  // the sharp corner the rounding replaces; the arc's centre is corner - (r, r)
    friend bool operator==(const Corner&, const Corner&) = default;
  };

  // Where a probing line enters and leaves material.
  struct Span {
    double start;
    double end;
    friend bool operator==(const Span&, const Span&) = default;
  };

  using Triangle = std::array<SpacePoint, 3>;

  std::optional<EdgeTreatment> bottomEdge;
  std::optional<EdgeTreatment> topEdge;
  std::optional<Corner> outerCorner;
  std::optional<Corner> innerCorner;  // of the cavity whose upper-right corner is nearest the outer one
  double lineY = 0;                   // where spansX was taken; 0 when not a container
  std::vector<Span> spansX;           // along x at lineY and the cut height
  std::vector<Span> spansY;           // along y at one x and the cut height
  std::optional<double> floor;
  bool isContainer = false;  // open-topped with a floor

  // Probes the mesh with lines parallel to the axes; `contours` are those of the horizontal section
  // at `cutHeight`. Never fails: an empty mesh gives the empty measures, and triangles naming a
  // vertex the mesh does not have are left out.
  static PartMeasures measure(const Mesh& mesh, const std::vector<std::vector<Point2D>>& contours, double cutHeight);

  // Widths of the first and last spans along x, then along y, rounded to 0.1 without repeats,
  // ascending.
  std::vector<double> wallThicknesses() const;
  // Widths of the spans between them, the same way.
  std::vector<double> dividerThicknesses() const;

  // The material runs along a line parallel to `axis` through `point`, the line's two other
  // coordinates in axis order (for y: x then z). Crossings closer than 1e-5 count once; an odd
  // count or a single crossing gives nothing.
  static std::vector<Span> materialSpans(FunctionalDimension::Axis axis, const std::vector<Triangle>& triangles,
                                         PlanePoint point);

  friend bool operator==(const PartMeasures&, const PartMeasures&) = default;
};

}  // namespace zelto
