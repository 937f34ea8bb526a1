#pragma once

#include <array>
#include <string_view>

namespace zelto::TechnicalDrawing {

// Why a drawing could not be made; thrown inside an ExportError.
enum class Failure {
  emptyMesh,   // the mesh, or the main part found in it, has no vertex
  pdfContext,  // the PDF or bitmap surface, or the final image, could not be created
};

inline constexpr std::array<Failure, 2> allFailures = {Failure::emptyMesh, Failure::pdfContext};

// The case's name, for diagnostics; a NUL-terminated literal.
std::string_view name(Failure failure);

}  // namespace zelto::TechnicalDrawing
