#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

#include <optional>
#include <utility>

#include "ZeltoExport/Drawings/CairoCanvas.hpp"
#include "ZeltoExport/Drawings/DraftingStandard.hpp"
#include "ZeltoExport/Drawings/DrawingSheet.hpp"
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

ImageAndPdf imageAndPdf(const Mesh& mesh, const DrawingInfo& info, double pixelsPerMillimeter) {
  requireVertices(mesh);
  // Text widths come from the fonts, not from the surface, so the bitmap's composition is the
  // PDF's too.
  std::optional<Sheet> sheet;
  RgbaImage image = CairoCanvas::image(
      DraftingStandard::Sheet::width, DraftingStandard::Sheet::height, pixelsPerMillimeter, [&](DrawingCanvas& canvas) {
        const TextMeasurer measure = [&canvas](std::string_view text, bool bold, double height) {
          return canvas.textWidth(text, bold, height);
        };
        sheet.emplace(mesh, info, measure);
        drawComposedSheet(*sheet, info, canvas, 1 / pixelsPerMillimeter);
      });
  std::string document = CairoCanvas::pdf(
      DraftingStandard::Sheet::width, DraftingStandard::Sheet::height,
      [&](DrawingCanvas& canvas) { drawComposedSheet(*sheet, info, canvas, 0); }, {info.title, info.generator});
  return {std::move(image), std::move(document)};
}

}  // namespace zelto::TechnicalDrawing
