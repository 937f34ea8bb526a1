#pragma once

// The planes across the coordinate axes on which a mesh has faces, with the extent of those faces.
// A cutter whose edges cross such a plane meets the face along points that corefinement must
// construct exactly, one costly node each; split at the plane beforehand, the cutter meets the
// face at vertices of its own.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/AxisPlane.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

class AxisPlaneSet {
 public:
  static AxisPlaneSet facesOf(const TriangleMesh& mesh);

  // A mesh that `snapped` (and, `across` its box, `split`) is to be given.
  struct Cutter {
    const TriangleMesh* mesh;
    MeshBox box;
  };
  // The set of `facesOf`, less the planes that can neither move a point of any of the cutters nor
  // split one: the faces of a large mesh on other planes are passed over.
  static AxisPlaneSet facesFor(const TriangleMesh& mesh, const std::vector<Cutter>& cutters, bool across);

  // The mesh split at every plane of the set that passes through its box where the set's faces
  // on that plane lie; the mesh itself when none does or a split is refused.
  TriangleMesh split(const TriangleMesh& mesh, const MeshBox& box) const;

  // The mesh with each coordinate within a few units in the last place of a plane of the set whose
  // faces the box overlaps across the plane, moved onto the plane. A face computed a rounding error
  // short of another is never meant to leave a film of that thickness between them.
  TriangleMesh snapped(const TriangleMesh& mesh, const MeshBox& box) const;

  static constexpr double snapUlps = 4.0;
  // How far from x a coordinate is moved onto x: `snapUlps` units in its last place. The next double
  // above a non-negative one has the next bit pattern: nextafter without a library call, which the
  // welding of nearly equal corners would make for every coordinate it compares.
  static double snapReach(double x) {
    const double magnitude = std::abs(x);
    return snapUlps * (std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) + 1) - magnitude);
  }

  struct FacePlane {
    AxisPlane plane;
    MeshBox faces;
  };

  bool empty() const { return planes_.empty(); }
  // Ordered by axis, then offset.
  const std::vector<FacePlane>& planes() const { return planes_; }

 private:
  // Whether the box and the plane's faces overlap along the two other axes.
  static bool overlapsAcross(const MeshBox& box, const FacePlane& face);

  // The offsets of the planes a coordinate is moved onto, from the lowest to the highest.
  static std::array<double, 2> snapRange(double x);

  // The faces on each plane whose offset along its axis `wanted` takes.
  template <class Wanted>
  static AxisPlaneSet facesWhere(const TriangleMesh& mesh, Wanted wanted);

  std::vector<FacePlane> planes_;
};

}  // namespace zelto::meshlib
