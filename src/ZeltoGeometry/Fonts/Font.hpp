#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "ZeltoGeometry/Fonts/FontLibrary.hpp"

namespace zelto {

// An opened scalable font face whose em is `size` millimetres. Copies share one face; a font and
// its copies are used by one thread at a time (every text operation opens its own).
class Font {
 public:
  // The FreeType face and the HarfBuzz font over it; only the font layer's own code sees them.
  struct Face;

  // The face that FontLibrary locates for `postScriptName`; nothing when no installed face
  // carries that name or the file cannot be read as a scalable face.
  static std::optional<Font> named(std::string_view postScriptName, double size);
  // The face in `file`; nothing when it cannot be read as a scalable face.
  static std::optional<Font> opening(const FontFile& file, double size);

  const FontFile& file() const noexcept;
  double size() const noexcept;
  // Millimetres per design unit of the face.
  double millimetersPerUnit() const noexcept;
  // True when the face maps the code point to a glyph of its own.
  bool covers(char32_t codePoint) const;

  Face& face() const noexcept { return *face_; }

  // Same face file and size.
  friend bool operator==(const Font& a, const Font& b);

 private:
  explicit Font(std::shared_ptr<Face> face) : face_(std::move(face)) {}

  std::shared_ptr<Face> face_;
};

}  // namespace zelto
