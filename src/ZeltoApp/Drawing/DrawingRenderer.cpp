#include "ZeltoApp/Drawing/DrawingRenderer.hpp"

#include "ZeltoExport/Drawings/TechnicalDrawing.hpp"

namespace zelto {

std::optional<RenderedDrawing> renderDrawing(const ExportSource& source) {
  try {
    const PlacedMesh placed = orientForExport(source.mesh, source.report, ExportOrientation::suggested);
    const DrawingInfo info = drawingInfo(source, placed.transform);
    RgbaImage image = TechnicalDrawing::image(placed.mesh, info, drawingPixelsPerMillimeter);
    std::string pdf = TechnicalDrawing::pdf(placed.mesh, info);
    return RenderedDrawing{std::move(image), std::move(pdf)};
  } catch (const std::exception&) {
    // The inset shows blank paper; the window shows no drawing rather than an error.
    return std::nullopt;
  }
}

}  // namespace zelto
