#include "ZeltoGeometry/MeshLibrary/SolidObject.hpp"

#include <utility>

namespace zelto::meshlib {

class SolidNode {
 public:
  explicit SolidNode(SolidResult result) : result_(std::move(result)) {}
  const SolidResult& result() const { return result_; }

 private:
  SolidResult result_;
};

zb_solid* newSolid(TriangleMesh mesh, std::int32_t status) {
  auto node = std::make_shared<const SolidNode>(SolidResult{std::move(mesh), status});
  return new zb_solid{std::move(node)};
}

const SolidResult& resultOf(const zb_solid& solid) { return solid.node->result(); }

}  // namespace zelto::meshlib
