#include "ZeltoExport/Meshes/ExportableMesh.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ZeltoExport/ExportError.hpp"

namespace zelto {

void requireExportable(const Mesh& mesh) {
  if (mesh.triangles.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw ExportError::mesh(ExportError::Mesh::Problem::tooManyTriangles, mesh.triangles.size());
  }
  for (std::size_t index = 0; index < mesh.vertices.size(); ++index) {
    for (const float coordinate : mesh.vertices[index]) {
      if (!(std::fabs(coordinate) < 1e14f)) {
        throw ExportError::mesh(ExportError::Mesh::Problem::coordinateOutOfRange, index);
      }
    }
  }
  const std::size_t vertexCount = mesh.vertices.size();
  for (std::size_t index = 0; index < mesh.triangles.size(); ++index) {
    for (const std::uint32_t corner : mesh.triangles[index]) {
      if (corner >= vertexCount) {
        throw ExportError::mesh(ExportError::Mesh::Problem::indexOutOfRange, index);
      }
    }
  }
}

}  // namespace zelto
