#pragma once

// The library objects behind a Font. Included only by the font layer's sources, which link
// FreeType and HarfBuzz privately.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "ZeltoGeometry/Fonts/Font.hpp"

namespace zelto {

struct Font::Face {
  FontFile file;
  double size = 0.0;
  double millimetersPerUnit = 0.0;
  // Every face has its own FreeType library instance, so that faces on different threads share
  // nothing.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Positions come back in 1/64 design unit: the face is sized to one pixel per design unit.
  hb_font_t* shaper = nullptr;

  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face();
};

}  // namespace zelto
