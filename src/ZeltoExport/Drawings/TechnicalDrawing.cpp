#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

namespace zelto::TechnicalDrawing {

std::string_view name(Failure failure) {
  switch (failure) {
    case Failure::emptyMesh:
      return "emptyMesh";
    case Failure::pdfContext:
      return "pdfContext";
  }
  return "unknown";
}

}  // namespace zelto::TechnicalDrawing
