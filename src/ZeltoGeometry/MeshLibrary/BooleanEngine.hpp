#pragma once

// The mesh Booleans behind the lazy solid nodes: one batch of operands in, one solid out.

#include <array>
#include <memory>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto::meshlib {

// Exact coordinates of a mesh's vertices, kept by results whose rounded mesh would cross itself,
// so that chained operations never start from a broken surface.
struct ExactCoordinates;

// A mesh that cannot stand for a closed solid, or a Boolean the library cannot represent.
struct MeshRefusal {};

struct BooleanOperand {
  const TriangleMesh* mesh = nullptr;
  MeshBox box;
  std::shared_ptr<const ExactCoordinates> exact;
};

struct BooleanOutcome {
  SolidResult result;
  std::shared_ptr<const ExactCoordinates> exact;  // parallel to result.mesh.vertices, when kept
};

class BooleanEngine {
 public:
  // The Boolean of all operands at once; for subtract, the first minus all the others. Operands
  // must be closed, outward-oriented meshes. A refusal comes back as status 11; exceptions other
  // than the library's own refusals pass through.
  static BooleanOutcome evaluate(BooleanOperation operation, const std::vector<BooleanOperand>& operands);

  // The part of the mesh where normal·p >= offset·|normal| (the normal is normalised). A zero
  // normal keeps everything when the offset is at most zero and nothing otherwise; non-finite
  // arguments give status 11.
  static SolidResult trim(const TriangleMesh& mesh, const std::array<double, 3>& normal, double offset);
};

}  // namespace zelto::meshlib
