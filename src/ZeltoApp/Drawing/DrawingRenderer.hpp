#pragma once

#include <optional>
#include <string>

#include "ZeltoApp/Export/ExportModel.hpp"
#include "ZeltoTemplates/Model/RgbaImage.hpp"

namespace zelto {

// One part's technical drawing, as a bitmap of the whole sheet and as its PDF.
struct RenderedDrawing {
  RgbaImage image;
  std::string pdf;
};

// The density of the drawing's bitmap: the 297 × 210 mm sheet as 1782 × 1260 pixels.
inline constexpr double drawingPixelsPerMillimeter = 6;

// Draws the part turned onto the face its print report suggests and placed on the bed, with the
// dimensions following the turn: the bitmap first, the PDF only once the bitmap succeeded. Nothing
// when any step fails. Takes as long as the geometry needs: run it away from the user's thread.
std::optional<RenderedDrawing> renderDrawing(const ExportSource& source);

}  // namespace zelto
