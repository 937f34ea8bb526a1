#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

#include "ZeltoExport/Drawings/CairoCanvas.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/SheetDrawing.hpp"
#include "ZeltoExport/ExportError.hpp"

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

namespace {

void requireVertices(const Mesh& mesh) {
  if (!mesh.boundingBox()) {
    throw ExportError::drawing(Failure::emptyMesh);
  }
}

}  // namespace

std::string pdf(const Mesh& mesh, const DrawingInfo& info) {
  requireVertices(mesh);
  return CairoCanvas::pdf(DraftingStandard::Sheet::width, DraftingStandard::Sheet::height,
                          [&](DrawingCanvas& canvas) { drawSheet(mesh, info, canvas, 0); },
                          {info.title, info.generator});
}

RgbaImage image(const Mesh& mesh, const DrawingInfo& info, double pixelsPerMillimeter) {
  requireVertices(mesh);
  return CairoCanvas::image(DraftingStandard::Sheet::width, DraftingStandard::Sheet::height, pixelsPerMillimeter,
                            [&](DrawingCanvas& canvas) { drawSheet(mesh, info, canvas, 1 / pixelsPerMillimeter); });
}

}  // namespace zelto::TechnicalDrawing
