#include "ZeltoGeometry/Fonts/GlyphOutlines.hpp"

#include "ZeltoGeometry/Fonts/FontFace.hpp"

#include FT_OUTLINE_H

namespace zelto {

namespace {

struct Walk {
  std::vector<GlyphOutlines::Element> elements;
  double scale = 0.0;
  Point2D origin;

  Point2D point(const FT_Vector* vector) const {
    return Point2D{origin.x.value + static_cast<double>(vector->x) * scale,
                   origin.y.value + static_cast<double>(vector->y) * scale};
  }
  void closeIfOpen() {
    if (!elements.empty() && elements.back().kind != GlyphOutlines::Kind::closeSubpath) {
      elements.push_back({GlyphOutlines::Kind::closeSubpath, {}});
    }
  }
};

// FreeType closes each contour with a final segment back to its start but reports no close of
// its own; a new contour or the end of the outline closes the previous one.
int moveTo(const FT_Vector* to, void* user) {
  auto& walk = *static_cast<Walk*>(user);
  walk.closeIfOpen();
  walk.elements.push_back({GlyphOutlines::Kind::moveTo, {walk.point(to)}});
  return 0;
}

int lineTo(const FT_Vector* to, void* user) {
  auto& walk = *static_cast<Walk*>(user);
  walk.elements.push_back({GlyphOutlines::Kind::lineTo, {walk.point(to)}});
  return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& walk = *static_cast<Walk*>(user);
  walk.elements.push_back({GlyphOutlines::Kind::quadCurveTo, {walk.point(control), walk.point(to)}});
  return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  auto& walk = *static_cast<Walk*>(user);
  walk.elements.push_back({GlyphOutlines::Kind::curveTo, {walk.point(control1), walk.point(control2), walk.point(to)}});
  return 0;
}

}  // namespace

std::optional<std::vector<GlyphOutlines::Element>> GlyphOutlines::path(const Font& font, std::uint32_t glyph,
                                                                       Point2D position) {
  FT_Face face = font.face().face;
  if (glyph >= static_cast<std::uint32_t>(face->num_glyphs)) {
    return std::nullopt;
  }
  // Unscaled outlines are in design units, free of hinting.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
      face->glyph->outline.n_contours <= 0) {
    return std::nullopt;
  }
  Walk walk;
  walk.scale = font.millimetersPerUnit();
  walk.origin = position;
  const FT_Outline_Funcs functions{moveTo, lineTo, conicTo, cubicTo, 0, 0};
  if (FT_Outline_Decompose(&face->glyph->outline, &functions, &walk) != 0) {
    return std::nullopt;
  }
  walk.closeIfOpen();
  if (walk.elements.empty()) {
    return std::nullopt;
  }
  return std::move(walk.elements);
}

}  // namespace zelto
