// The adapter's Boolean and trimming functions. Booleans only record the operation: the work is
// done, in batches, when a result is first needed (see SolidObject).

#include <exception>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

namespace zelto {

zb_solid* zb_boolean(const zb_solid* a, const zb_solid* b, std::int32_t operation) {
  try {
    if (a == nullptr || b == nullptr || !a->node || !b->node) return nullptr;
    return meshlib::newBooleanSolid(zbOperationOf(operation), {a->node, b->node});
  } catch (...) {
    return nullptr;
  }
}

zb_solid* zb_batch_boolean(const zb_solid* const* solids, std::int32_t count, std::int32_t operation) {
  try {
    if (count <= 0) return meshlib::newSolid({});
    if (solids == nullptr) return nullptr;
    std::vector<std::shared_ptr<const meshlib::SolidNode>> operands;
    operands.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      if (solids[i] == nullptr || !solids[i]->node) return nullptr;
      operands.push_back(solids[i]->node);
    }
    if (count == 1) return new zb_solid{operands.front()};
    return meshlib::newBooleanSolid(zbOperationOf(operation), std::move(operands));
  } catch (...) {
    return nullptr;
  }
}

zb_solid* zb_trim_by_plane(const zb_solid* solid, double normalX, double normalY, double normalZ, double offset) {
  try {
    if (solid == nullptr || !solid->node) return nullptr;
    const meshlib::SolidResult& source = meshlib::resultOf(*solid);
    if (source.status != 0) return meshlib::newSolid({}, source.status);
    meshlib::SolidResult trimmed = meshlib::BooleanEngine::trim(source.mesh, {normalX, normalY, normalZ}, offset);
    return meshlib::newSolid(std::move(trimmed.mesh), trimmed.status);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace zelto
