#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ZeltoGeometry/Fonts/Font.hpp"
#include "ZeltoGeometry/Point2D.hpp"

namespace zelto {

// One line of text shaped into positioned glyphs, kerned by the font's own tables. Layout space:
// x along the baseline from the line's origin, y upwards, in millimetres.
class TextLine {
 public:
  // Consecutive glyphs drawn with one face.
  struct Run {
    Font font;
    std::vector<std::uint32_t> glyphs;
    std::vector<Point2D> positions;
    // The bytes of the text these glyphs draw, so that drawn text stays searchable.
    std::size_t textStart = 0;
    std::size_t textLength = 0;
  };

  // Characters that `font` cannot draw are shaped, cluster by cluster, with a fallback face that
  // can; glyphs that no installed face draws are left out. Throws GeometryError ("string") when
  // the text is longer than the shaper accepts.
  TextLine(std::string_view text, const Font& font);

  const std::vector<Run>& runs() const noexcept { return runs_; }
  // The typographic width: the sum of the advances of every shaped glyph, millimetres.
  double advance() const noexcept { return advance_; }

 private:
  std::vector<Run> runs_;
  double advance_ = 0.0;
};

}  // namespace zelto
