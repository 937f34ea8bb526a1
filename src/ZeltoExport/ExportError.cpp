#include "ZeltoExport/ExportError.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

ExportError ExportError::drawing(TechnicalDrawing::Failure failure) { return ExportError(Drawing{failure}); }

ExportError ExportError::mesh(Mesh::Problem problem, std::uint64_t detail) {
  return ExportError(Mesh{problem, detail});
}

std::optional<TechnicalDrawing::Failure> ExportError::drawingFailure() const noexcept {
  if (const Drawing* drawing = std::get_if<Drawing>(&case_)) {
    return drawing->failure;
  }
  return std::nullopt;
}

std::optional<ExportError::Mesh> ExportError::meshProblem() const noexcept {
  if (const Mesh* mesh = std::get_if<Mesh>(&case_)) {
    return *mesh;
  }
  return std::nullopt;
}

// Names are literals, so what() needs no allocation.
const char* ExportError::what() const noexcept {
  if (const Drawing* drawing = std::get_if<Drawing>(&case_)) {
    return TechnicalDrawing::name(drawing->failure).data();
  }
  switch (std::get<Mesh>(case_).problem) {
    case Mesh::Problem::indexOutOfRange:
      return "indexOutOfRange";
    case Mesh::Problem::tooManyTriangles:
      return "tooManyTriangles";
    case Mesh::Problem::coordinateOutOfRange:
      break;
  }
  return "coordinateOutOfRange";
}

}  // namespace zelto

std::size_t std::hash<zelto::ExportError>::operator()(const zelto::ExportError& error) const noexcept {
  if (const auto mesh = error.meshProblem()) {
    return zelto::hashCombine(error.errorCase().index(), zelto::hashCombine(static_cast<std::size_t>(mesh->problem),
                                                                            static_cast<std::size_t>(mesh->detail)));
  }
  return zelto::hashCombine(
      error.errorCase().index(),
      static_cast<std::size_t>(error.drawingFailure().value_or(zelto::TechnicalDrawing::Failure::emptyMesh)));
}
