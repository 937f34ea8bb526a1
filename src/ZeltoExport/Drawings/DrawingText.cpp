#include "ZeltoExport/Drawings/DrawingText.hpp"

#include <cmath>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {
namespace {

std::optional<Font> drawingFont(bool bold, double size) {
  if (std::optional<Font> font = Font::named(bold ? ".AppleSystemUIFontEmphasized" : ".AppleSystemUIFont", size)) {
    return font;
  }
  return Font::named(bold ? "Helvetica-Bold" : "Helvetica", size);
}

}  // namespace

DrawingTextLine makeTextLine(std::string_view text, bool bold, double height) {
  // Capitals of the user-interface faces are about 0.7 em high.
  constexpr double capitalsPerEm = 0.7;
  const double size = height / capitalsPerEm;
  if (!(size > 0) || !std::isfinite(size)) {
    return {};
  }
  std::optional<Font> font = drawingFont(bold, size);
  if (!font) {
    return {};
  }
  try {
    DrawingTextLine result{TextLine(text, *font), 0};
    result.width = result.line->advance();
    return result;
  } catch (const GeometryError&) {
    // A text beyond what the shaper takes is left out rather than stopping the drawing.
    return {};
  }
}

double fontTextWidth(std::string_view text, bool bold, double height) { return makeTextLine(text, bold, height).width; }

}  // namespace zelto
