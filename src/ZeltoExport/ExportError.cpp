#include "ZeltoExport/ExportError.hpp"

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

ExportError ExportError::drawing(TechnicalDrawing::Failure failure) { return ExportError(Drawing{failure}); }

std::optional<TechnicalDrawing::Failure> ExportError::drawingFailure() const noexcept {
  if (const Drawing* drawing = std::get_if<Drawing>(&case_)) {
    return drawing->failure;
  }
  return std::nullopt;
}

// The failure's name is a literal, so what() needs no allocation.
const char* ExportError::what() const noexcept {
  return TechnicalDrawing::name(std::get<Drawing>(case_).failure).data();
}

}  // namespace zelto

std::size_t std::hash<zelto::ExportError>::operator()(const zelto::ExportError& error) const noexcept {
  return zelto::hashCombine(
      error.errorCase().index(),
      static_cast<std::size_t>(error.drawingFailure().value_or(zelto::TechnicalDrawing::Failure::emptyMesh)));
}
