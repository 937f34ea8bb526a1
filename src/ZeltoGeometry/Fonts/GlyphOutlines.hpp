#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Point2D.hpp"

namespace zelto {

// The outline of one glyph as path elements, in millimetres of layout space.
class GlyphOutlines {
 public:
  enum class Kind { moveTo, lineTo, quadCurveTo, curveTo, closeSubpath };

  // The points an element uses, in order: moveTo and lineTo one (the end point), quadCurveTo two
  // (control, end), curveTo three (control, control, end), closeSubpath none.
  struct Element {
    Kind kind;
    std::array<Point2D, 3> points{};
  };

  // The glyph's outline moved by `position`, every contour closed; nothing for a glyph without
  // outline (a space) or one the face cannot load.
  static std::optional<std::vector<Element>> path(const Font& font, std::uint32_t glyph, Point2D position);
};

}  // namespace zelto
