#pragma once

// Closed parts of a mesh that face the wrong way for where they lie, and so bound nothing. By the
// winding number, a point is in the solid where the surface winds around it a positive number of
// times. A part bounds something only where its inside and its outside differ in that: an outward
// part must lie where the rest of the mesh winds around it zero times (a solid in empty space or an
// island in a hollow), an inward one where the rest winds around it once (a hollow in a solid).
// Anything else is a leftover of earlier steps that the crossing checks cannot tell from a sound
// part: a flat hollow a hair thick kept in empty space while the solid around it was cut away, or
// a flat sliver facing outward inside a solid, wound around twice. Corefinement requires operands
// that bound a volume and, where a cut passes through such a part, may never return or may return
// a surface whose links do not close; the Boolean core keeps the cut's faces inside it the wrong
// way round. A part of several that encloses no volume (a needle or a sheet far thinner than
// anything drawn, left where rounding parted a cut from a face) bounds nothing either, whichever
// way it faces, and a later cut through it leaves pieces no step of the core can lay out.

#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class InsideOutParts {
 public:
  // The mesh without its parts that bound nothing, or nothing when it has none. A part is a set
  // of faces joined through shared vertices; it faces outward when the volume it encloses is
  // positive, inward when negative. A part whose point the rest winds around by no clear whole
  // number (the point lies on another part) is kept, as is a mesh of one part. Removing such
  // parts changes no solid.
  static std::optional<TriangleMesh> removedFrom(const TriangleMesh& mesh);

  // Where parts that bound nothing lie: nowhere, only in parts away from the given vertices, or in
  // a part holding one of them.
  enum class Found { none, elsewhere, holding };

  // Where the mesh's parts that bound nothing lie. A Boolean of solids never leaves such a part, so
  // a result that has one facing the wrong way around the vertices it made kept a piece the wrong
  // way round; one away from them was kept whole from an operand where the operands touched, and
  // can go as `removedFrom` takes it, as can one that encloses nothing, wherever it lies.
  // Where `changed` is given, the mesh was made from an operand none of whose parts bounds nothing
  // and from others inside that box: a part with no face touching the box and none of the given
  // vertices was kept whole from that operand, where the solid around it is as it was, and is not
  // tested.
  static Found find(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                    const MeshBox* changed = nullptr);
};

}  // namespace zelto::meshlib
