#pragma once

// What stands behind a zb_solid pointer. Internal to the adapter.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZeltoGeometry/BooleanOperation.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

// A finished solid: its mesh and the library status (0 success, 1 to 14 failures). A Boolean
// whose evaluation raised an exception carries the exception status (1000).
struct SolidResult {
  TriangleMesh mesh;
  std::int32_t status = 0;
};

class SolidNode;

// What is known of a mesh crossing itself. Corefinement takes meshes that do not; checking that
// before every Boolean costs as much as the Boolean, so solids that cannot cross themselves by
// construction (primitives, hulls, straight extrusions, revolutions, Boolean results, their
// rigid and scaled copies) say so, and any other mesh is checked once, the first time a Boolean
// takes it.
enum class Crossings { unchecked, none };

}  // namespace zelto::meshlib

// A solid object shares an immutable node; the node may stand for an operation that is only
// evaluated when its result is first needed.
struct zb_solid {
  std::shared_ptr<const zelto::meshlib::SolidNode> node;
};

// The library's single-precision mesh: properties per vertex (the first three are x, y, z). A mesh
// made by zb_mesh_create64 also holds the positions in double precision, x, y, z per vertex.
struct zb_mesh {
  std::int32_t propertiesPerVertex = 3;
  std::vector<float> properties;
  std::vector<std::uint32_t> triangles;
  std::vector<double> positions;
};

// A list of contours of (x, y) points.
struct zb_polygons {
  std::vector<std::vector<std::array<double, 2>>> contours;
};

namespace zelto::meshlib {

// A new solid object over a finished mesh.
zb_solid* newSolid(TriangleMesh mesh, std::int32_t status = 0, Crossings crossings = Crossings::unchecked);

// A new solid object standing for a Boolean of the operands (for subtract, the first minus the
// others). Nothing is computed here: the operation runs when its result is first needed, with
// chains of the same operation evaluated together as one batch.
zb_solid* newBooleanSolid(BooleanOperation operation, std::vector<std::shared_ptr<const SolidNode>> operands);

// The result of a solid, evaluated once on first use; safe to call from several threads.
const SolidResult& resultOf(const zb_solid& solid);

// `Crossings::none` when the solid's double mesh is known not to cross itself without a check:
// what a copy of it moved by an invertible transform may inherit.
Crossings knownCrossingsOf(const zb_solid& solid);

}  // namespace zelto::meshlib
