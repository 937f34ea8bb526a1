#include "ZeltoApp/Drawing/DrawingRenderer.hpp"

#include <utility>

#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

namespace zelto {

std::optional<RenderedDrawing> renderDrawing(const ExportSource& source) {
  try {
    const PlacedMesh placed = orientForExport(source.mesh, source.report, ExportOrientation::suggested);
    const DrawingInfo info = drawingInfo(source, placed.transform);
    TechnicalDrawing::ImageAndPdf drawn = TechnicalDrawing::imageAndPdf(placed.mesh, info, drawingPixelsPerMillimeter);
    return RenderedDrawing{std::move(drawn.image), std::move(drawn.pdf)};
  } catch (const std::exception&) {
    // The inset shows blank paper; the window shows no drawing rather than an error.
    return std::nullopt;
  }
}

}  // namespace zelto
