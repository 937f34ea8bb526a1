#pragma once

// Closed parts of a mesh whose faces face inward although no solid lies around them. Such a part
// is a hollow left in empty space: a flat hollow a hair thick, kept while the solid around it was
// cut away by earlier steps, that the crossing checks cannot tell from a sound hollow. By the
// winding number (a point is in the solid where the surface winds around it a positive number of
// times) it bounds nothing: the points it holds are wound around -1 times. Corefinement requires
// operands that bound a volume and may never return on such a part where a cut passes through it,
// and the Boolean core keeps the cut's faces inside it the wrong way round.

#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class InsideOutParts {
 public:
  // The mesh without its inside-out parts that lie in no solid, or nothing when it has none. A
  // part is a set of faces joined through shared vertices; it is inside out when the volume it
  // encloses is negative, and lies in no solid when the rest of the mesh winds around a point of
  // it zero times (or fewer). A part whose point the rest winds around by no clear whole number
  // (the point lies on another part) is kept.
  static std::optional<TriangleMesh> removedFrom(const TriangleMesh& mesh);

  // Whether a part holding one of `vertices` is inside out and lies in no solid. A Boolean of
  // solids never leaves such a part, so a result that has one around the vertices it made kept a
  // piece the wrong way round; only the parts the cut reached are tested.
  static bool anyHolding(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices);
};

}  // namespace zelto::meshlib
