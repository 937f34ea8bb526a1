#include "ZeltoExport/Drawings/DrawingText.hpp"

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {
namespace {

std::optional<Font> openDrawingFont(bool bold, double size) {
  if (std::optional<Font> font = Font::named(bold ? ".AppleSystemUIFontEmphasized" : ".AppleSystemUIFont", size)) {
    return font;
  }
  return Font::named(bold ? "Helvetica-Bold" : "Helvetica", size);
}

// Locating and opening a face costs far more than shaping a label, and a sheet uses a handful of
// sizes. A font serves one thread at a time, so each thread keeps its own.
std::optional<Font> drawingFont(bool bold, double size) {
  thread_local std::map<std::pair<bool, double>, std::optional<Font>> opened;
  constexpr std::size_t sizesKept = 16;
  const auto key = std::make_pair(bold, size);
  if (const auto found = opened.find(key); found != opened.end()) {
    return found->second;
  }
  if (opened.size() >= sizesKept) {
    opened.clear();
  }
  return opened.emplace(key, openDrawingFont(bold, size)).first->second;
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
