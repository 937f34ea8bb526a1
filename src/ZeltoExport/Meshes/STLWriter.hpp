#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "ZeltoExport/Meshes/LengthUnit.hpp"
#include "ZeltoGeometry/Mesh.hpp"

namespace zelto {

// Binary STL files for slicers: an 80-byte text header naming the unit, the triangle count, then
// per triangle its unit normal and three corners as little-endian 32-bit floats.
class STLWriter {
 public:
  STLWriter() = delete;

  // The file's 84 + 50 × n bytes. Triangles keep their order and winding. Throws ExportError for a
  // mesh that STL cannot hold (see requireExportable).
  static std::vector<std::uint8_t> binaryData(const Mesh& mesh, LengthUnit unit);

  // `binaryData` written atomically to `path`; throws ExportError or FileWriteError.
  static void write(const Mesh& mesh, const std::filesystem::path& path, LengthUnit unit);

  // The unit normal of (b − a) × (c − a), or zero for a triangle without area.
  static std::array<double, 3> facetNormal(const std::array<double, 3>& a, const std::array<double, 3>& b,
                                           const std::array<double, 3>& c);
};

}  // namespace zelto
