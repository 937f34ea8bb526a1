#include "ZeltoGeometry/Fonts/Font.hpp"

#include <hb-ft.h>

#include <cmath>
#include <string>

#include "ZeltoGeometry/Fonts/FontFace.hpp"

namespace zelto {

Font::Face::~Face() {
  if (shaper != nullptr) {
    hb_font_destroy(shaper);
  }
  if (face != nullptr) {
    FT_Done_Face(face);
  }
  if (library != nullptr) {
    FT_Done_FreeType(library);
  }
}

std::optional<Font> Font::named(std::string_view postScriptName, double size) {
  std::optional<FontFile> file = FontLibrary::locate(postScriptName);
  if (!file) {
    return std::nullopt;
  }
  return opening(*file, size);
}

std::optional<Font> Font::opening(const FontFile& file, double size) {
  if (!(std::isfinite(size) && size > 0.0)) {
    return std::nullopt;
  }
  auto face = std::make_shared<Face>();
  face->file = file;
  face->size = size;
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    return std::nullopt;
  }
  if (FT_New_Face(face->library, file.path.c_str(), file.faceIndex, &face->face) != 0) {
    face->face = nullptr;
    return std::nullopt;
  }
  const FT_UShort unitsPerEm = face->face->units_per_EM;
  if (!FT_IS_SCALABLE(face->face) || unitsPerEm == 0) {
    return std::nullopt;
  }
  // One pixel per design unit keeps the shaper's scaled metrics exact (in 26.6 fixed point).
  if (FT_Set_Pixel_Sizes(face->face, unitsPerEm, unitsPerEm) != 0) {
    return std::nullopt;
  }
  face->shaper = hb_ft_font_create_referenced(face->face);
  if (face->shaper == nullptr) {
    return std::nullopt;
  }
  hb_ft_font_set_load_flags(face->shaper, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  face->millimetersPerUnit = size / static_cast<double>(unitsPerEm);
  return Font(std::move(face));
}

const FontFile& Font::file() const noexcept { return face_->file; }

double Font::size() const noexcept { return face_->size; }

double Font::millimetersPerUnit() const noexcept { return face_->millimetersPerUnit; }

bool Font::covers(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

bool operator==(const Font& a, const Font& b) {
  return a.face_ == b.face_ || (a.file() == b.file() && a.size() == b.size());
}

}  // namespace zelto
