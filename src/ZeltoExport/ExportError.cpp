#include "ZeltoExport/ExportError.hpp"

namespace zelto {

namespace {

std::string describe(ExportError::Case errorCase, std::uint64_t detail) {
  const std::string number = std::to_string(detail);
  switch (errorCase) {
    case ExportError::Case::indexOutOfRange:
      return "Triangle " + number + " names a vertex outside the mesh.";
    case ExportError::Case::tooManyTriangles:
      return "The mesh has " + number + " triangles, more than the file can count.";
    case ExportError::Case::coordinateOutOfRange:
      return "Vertex " + number + " has a coordinate that is not finite or too large to write.";
  }
  return {};
}

}  // namespace

ExportError::ExportError(Case errorCase, std::uint64_t detail)
    : case_(errorCase), detail_(detail), description_(describe(errorCase, detail)) {}

}  // namespace zelto
